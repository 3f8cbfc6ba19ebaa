/*
 * Turns the flag and two environment variables into one existing folder: the sources are gathered
 * first, the path is picked from them alone, and only then is the disk touched, with failures
 * returned as a DataError.
 */
#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace skid {
namespace {

namespace fs = std::filesystem;

// An unset variable becomes empty text, since building a std::string from null is undefined.
const char* envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path chooseFolder(const DataFolderSources& s) {
    if (!s.dataDirFlag.empty()) return fs::path(s.dataDirFlag);
    // A relative value falls through to HOME: "data" with home "/home/u" gives
    // /home/u/.local/share/skidline.
    if (!s.xdgDataHome.empty() && fs::path(s.xdgDataHome).is_absolute()) return fs::path(s.xdgDataHome) / "skidline";
    if (!s.home.empty()) return fs::path(s.home) / ".local" / "share" / "skidline";
    return {};
}

} // namespace

DataFolderSources dataFolderSourcesFromEnvironment(std::string_view dataDirFlag) {
    return {std::string(dataDirFlag), envOrEmpty("XDG_DATA_HOME"), envOrEmpty("HOME")};
}

LoadResult<fs::path> resolveDataFolder(const DataFolderSources& sources) {
    const fs::path folder = chooseFolder(sources);
    if (folder.empty()) return DataError{{}, {}, "no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set"};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return DataError{folder.string(), {}, "cannot create the data folder: " + ec.message()};
    if (!fs::is_directory(folder, ec)) return DataError{folder.string(), {}, "the data folder is not a folder"};
    return folder;
}

} // namespace skid
