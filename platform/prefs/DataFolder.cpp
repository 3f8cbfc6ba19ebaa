#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace skid {
namespace {

namespace fs = std::filesystem;

const char* envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path chooseFolder(const DataFolderSources& s) {
    if (!s.dataDirFlag.empty()) return fs::path(s.dataDirFlag);
    if (!s.xdgDataHome.empty() && fs::path(s.xdgDataHome).is_absolute()) return fs::path(s.xdgDataHome) / "skidline";
    if (!s.home.empty()) return fs::path(s.home) / ".local" / "share" / "skidline";
    return {};
}

} // namespace

DataFolderSources dataFolderSourcesFromEnvironment(std::string_view dataDirFlag) {
    return {std::string(dataDirFlag), envOrEmpty("XDG_DATA_HOME"), envOrEmpty("HOME")};
}

DataFolderResult resolveDataFolder(const DataFolderSources& sources) {
    DataFolderResult result{chooseFolder(sources), {}};
    if (result.folder.empty()) {
        result.error = "no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set";
        return result;
    }
    std::error_code ec;
    fs::create_directories(result.folder, ec);
    if (ec) {
        result.error = "cannot create data folder \"" + result.folder.string() + "\": " + ec.message();
    } else if (!fs::is_directory(result.folder, ec)) {
        result.error = "data folder \"" + result.folder.string() + "\" is not a folder";
    }
    return result;
}

} // namespace skid
