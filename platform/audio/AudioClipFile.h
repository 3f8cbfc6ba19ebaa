#pragma once
// Reading clips from WAV and OGG files and writing them to WAV. Every failure names the
// file, the field and the reason, so a broken asset is found from the log line alone.
#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace skid {

enum class WavSampleFormat { Pcm16, Float32 };

// By extension: ".wav" or ".ogg" (any case).
ClipResult loadAudioClip(const std::filesystem::path& path);
// PCM 8/16/24/32-bit or 32-bit float, plain or extensible header, mono or stereo.
ClipResult loadWav(const std::filesystem::path& path);
ClipResult loadOgg(const std::filesystem::path& path);
// Returns an empty string on success, else the reason naming the file.
std::string writeWav(const AudioClip& clip, const std::filesystem::path& path,
                     WavSampleFormat format = WavSampleFormat::Pcm16);

} // namespace skid
