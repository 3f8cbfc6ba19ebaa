/*
 * Keeps the clips in a vector in the order they were added and finds them by a linear search on
 * the name, which add() keeps unique. renderAll() and writeWavFiles() walk the same list and make
 * each clip produce its samples.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>

#include "platform/audio/AudioClipFile.h"

namespace skid {

SoundBank::SoundBank(int sampleRate) : synth_(sampleRate) {}

void SoundBank::add(ClipPtr clip, bool loop) {
    if (!clip) return;
    const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == clip->name(); });
    if (same != entries_.end()) {
        // The entry keeps its place in names(); only the clip and its loop flag change.
        same->clip = std::move(clip);
        same->loop = loop;
        return;
    }
    // Braces evaluate left to right, so the name is copied before the clip is moved away.
    entries_.push_back(Entry{clip->name(), std::move(clip), loop});
}

ClipPtr SoundBank::clip(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : it->clip;
}

bool SoundBank::isLoop(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it != entries_.end() && it->loop;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

void SoundBank::renderAll() const {
    // The samples are thrown away: reading them is what makes the clip render.
    for (const Entry& e : entries_) (void)e.clip->samples();
}

std::string SoundBank::writeWavFiles(const std::filesystem::path& folder) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return folder.string() + ": folder: " + ec.message();
    for (const Entry& e : entries_) {
        const std::filesystem::path file = folder / (e.name + ".wav");
        if (std::string why = writeWav(*e.clip, file); !why.empty()) return why;
        // Asked only after writing, because writing is what runs a synthesis not done yet.
        if (!e.clip->problem().empty()) return file.string() + ": written silent: " + e.clip->problem();
    }
    return {};
}

} // namespace skid
