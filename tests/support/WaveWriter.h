#pragma once
// Recordings of what the game plays: OpenAL Soft's wave writer, set up through a
// configuration file. OpenAL Soft reads it once per process, when the first device opens, so
// a recording test has an executable of its own and calls this before any sound device opens.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace skid::test {

// Makes `folder`/recording and points the writer at `wavName` in it, at 44.1 kHz (the clips'
// own rate, so that a source at pitch 1 is copied sample for sample). Returns the file's path.
inline std::filesystem::path recordToWaveFile(const std::filesystem::path& folder, const std::string& wavName) {
    const std::filesystem::path dir = folder / "recording";
    std::filesystem::create_directories(dir);
    const std::filesystem::path wav = dir / wavName, conf = dir / "alsoft.conf";
    std::ofstream(conf) << "frequency=44100\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    return wav;
}

} // namespace skid::test
