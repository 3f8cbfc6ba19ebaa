/*
 * Keeps achievement progress in a map mirrored to a JSON file, and turns reports into delayed
 * answers and toasts. The constructor loads the file; reportProgress() raises a stored value,
 * saves it, and queues an answer and, on completion, a title. beginFrame() then delivers the
 * answers and moves the toast queue on. A non-empty showing_ is the mark that a toast is up, even
 * when nothing can be drawn.
 */
#include "platform/services/DesktopAchievements.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {
constexpr double kComplete = 100.0;
constexpr int kToastSortOrder = 1000;  // above every screen of the game
} // namespace

DesktopAchievements::DesktopAchievements(Settings settings, Log& log) : settings_(std::move(settings)), log_(log) {
    load();
}

// ---- The kept state ------------------------------------------------------------------------

void DesktopAchievements::load() {
    const std::filesystem::path& file = settings_.stateFile;
    std::error_code ec;
    // A missing file is an ordinary first start, so it is not logged. The error code overload
    // keeps a failed lookup from throwing.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // The false turns off parse exceptions; bad text gives a discarded value, which is tested
    // first below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const bool usable = !doc.is_discarded() && doc.is_object() && doc.contains("progress") && doc["progress"].is_object();
    if (usable) {
        // Entries that are not finite numbers are dropped one by one, and the rest still load.
        for (const auto& [id, value] : doc["progress"].items())
            if (value.is_number() && std::isfinite(value.get<double>())) progress_[id] = value.get<double>();
        return;
    }
    // Never overwritten silently: the unreadable file is kept beside the fresh one.
    std::filesystem::path aside = file;
    aside += ".broken";
    std::filesystem::rename(file, aside, ec);
    log_.warning("Achievements: " + file.string() + " is not an achievements file; it was moved to " + aside.string() +
                 " and the achievements start empty");
}

bool DesktopAchievements::save() {
    const std::filesystem::path& file = settings_.stateFile;
    // Without a file the map is the whole store, so there is nothing that could fail.
    if (file.empty()) return true;
    nlohmann::json doc;
    doc["progress"] = nlohmann::json::object();
    for (const auto& [id, value] : progress_) doc["progress"][id] = value;
    // Written beside and renamed over, so a killed process leaves the old file or the new one.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, since some systems refuse to rename
        // an open file.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Pushes buffered text out now, so that a write error shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            log_.warning("Achievements: cannot write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log_.warning("Achievements: cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

double DesktopAchievements::progress(const std::string& id) const {
    auto it = progress_.find(id);
    return it == progress_.end() ? 0.0 : it->second;
}

// ---- Reports -------------------------------------------------------------------------------

void DesktopAchievements::reportProgress(const std::string& id, double value, Done done) {
    if (id.empty() || !std::isfinite(value)) {
        // A rejected report is still answered, with false, so the caller is not left waiting.
        answers_.push_back({std::move(done), false});
        return;
    }
    const double before = progress(id);
    bool success = true;
    // Progress only rises: after 60, a report of 40 changes nothing, writes nothing and answers
    // true.
    if (value > before) {
        progress_[id] = value;
        success = save();
        // Tests the crossing, not the value: 80 to 100 queues a toast, but 100 to 120 does not,
        // nor does an achievement loaded as complete.
        if (before < kComplete && value >= kComplete) {
            auto title = settings_.titles.find(id);
            // An empty string stands for an identifier without a title; showToasts() replaces it
            // with a general text.
            toasts_.push_back(title == settings_.titles.end() ? std::string() : title->second);
        }
    }
    answers_.push_back({std::move(done), success});
}

void DesktopAchievements::beginFrame(Engine& engine, float realDt) {
    // A callback may report again; its answer waits for the next frame.
    std::deque<Answer> now;
    // The callbacks run over a local queue, so a report made inside one cannot disturb the loop.
    now.swap(answers_);
    for (Answer& a : now)
        if (a.done) a.done(a.success);
    showToasts(engine, realDt);
}

// ---- The toast -----------------------------------------------------------------------------

void DesktopAchievements::showToasts(Engine& engine, float realDt) {
    if (showing_.empty() && toasts_.empty()) return;
    if (!showing_.empty()) {
        // A NaN added here would fail the comparison below and close the toast at once, so a
        // non-finite frame time counts as zero.
        shownFor_ += std::isfinite(realDt) ? realDt : 0.0f;
        if (shownFor_ < settings_.toastSeconds) return;
        // Falls through on purpose: the next waiting title opens in the same frame as the old one
        // closes.
        closeToast(engine);
    }
    if (toasts_.empty()) return;
    // Must not end up empty, or the next frame would take it that no toast is up.
    showing_ = toasts_.front().empty() ? std::string("Achievement unlocked") : toasts_.front();
    toasts_.pop_front();
    shownFor_ = 0.0f;
    openToast(engine);
}

void DesktopAchievements::openToast(Engine& engine) {
    const UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return;  // headless: the state is kept, nothing is drawn
    GameObject& root = engine.createObject("AchievementToast");
    // Lets the toast live out its time when a scene load falls in between.
    engine.keepAcrossLoads(root);
    root.addComponent<Canvas>().sortOrder = kToastSortOrder;
    GameObject& panel = engine.createObject("Panel", &root.transform());
    UiRect& rect = panel.addComponent<UiRect>();
    // Equal anchors pin the panel to the top centre at a fixed size; the negative y offset moves
    // it down from the edge.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -60.0f};
    rect.sizeDelta = {560.0f, 76.0f};
    UiImage& back = panel.addComponent<UiImage>();
    back.sprite = ui->sprites().bar;
    back.color = {0.05f, 0.05f, 0.08f, 0.8f};
    back.raycastTarget = false;
    GameObject& label = engine.createObject("Title", &panel.transform());
    UiRect& fill = label.addComponent<UiRect>();
    // Anchors at opposite corners with no extra size make the label fill the panel.
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    UiText& text = label.addComponent<UiText>();
    text.text = "ACHIEVEMENT  " + showing_;
    text.fontSize = 32.0f;
    text.bold = true;
    text.color = {1.0f, 0.85f, 0.25f, 1.0f};
    toast_ = &root;
}

void DesktopAchievements::closeToast(Engine& engine) {
    // The pointer is null when nothing was drawn, and the object may already have been destroyed
    // elsewhere.
    if (toast_ && !toast_->destroyed()) engine.destroy(*toast_);
    toast_ = nullptr;
    showing_.clear();
}

} // namespace skid
