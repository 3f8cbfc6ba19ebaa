/*
 * Turns the flag, environment and build settings into an ordered candidate list, then returns the
 * first folder that passes the checks. Gathering the inputs is separate from choosing, so
 * findAssetFolder reads no environment variables itself. Rejected folders add to one message, used
 * only if none passes.
 */
#include "platform/core/AssetFolder.h"

#include <cstdlib>
#include <system_error>

namespace skid {
namespace {

namespace fs = std::filesystem;

struct Candidate {
    fs::path folder;
    const char* origin;
};

// Why a candidate cannot serve, or empty when it can.
std::string unusable(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) return "not found";
    if (!fs::is_directory(status)) return "not a folder";
    const fs::path data = folder / "data";
    if (!fs::is_directory(data, ec)) return "has no data/ folder";
    // Opening the listing tests read permission, which is_directory does not. An empty data/
    // folder still passes.
    fs::directory_iterator listing(data, ec);
    if (ec) return "data/ cannot be read: " + ec.message();
    return {};
}

std::vector<Candidate> candidates(const AssetFolderSources& s) {
    // An explicit choice returns alone, so a mistyped path is reported rather than replaced by
    // another folder. The flag beats the environment variable, and an empty value of either counts
    // as not given.
    if (!s.assetsFlag.empty()) return {{fs::absolute(s.assetsFlag), "--assets"}};
    if (!s.assetsEnvironment.empty()) return {{fs::absolute(s.assetsEnvironment), "SKIDLINE_ASSETS"}};
    std::vector<Candidate> found;
    // For /opt/game/bin/app and ../share/skidline, normalising gives /opt/game/share/skidline. It
    // works on the text alone, without resolving symlinks.
    if (!s.executable.empty() && !s.installedData.empty())
        found.push_back({(s.executable.parent_path() / s.installedData).lexically_normal(), "installed data"});
    if (!s.sourceTree.empty()) found.push_back({s.sourceTree.lexically_normal(), "source tree"});
    return found;
}

} // namespace

AssetFolderSources assetFolderSourcesFromEnvironment(std::string_view assetsFlag) {
    AssetFolderSources s;
    s.assetsFlag = std::string(assetsFlag);
    if (const char* env = std::getenv("SKIDLINE_ASSETS")) s.assetsEnvironment = env;
    std::error_code ec;
    s.executable = fs::read_symlink("/proc/self/exe", ec);
    // An empty path makes candidates() skip the installed data instead of failing the whole
    // search.
    if (ec) s.executable.clear();
    s.installedData = SKID_INSTALLED_DATA_FROM_BIN;
#ifdef SKID_SOURCE_ASSETS_DIR
    s.sourceTree = SKID_SOURCE_ASSETS_DIR;
#endif
    return s;
}

LoadResult<fs::path> findAssetFolder(const AssetFolderSources& sources) {
    const std::vector<Candidate> tried = candidates(sources);
    std::string reasons;
    for (const Candidate& c : tried) {
        const std::string why = unusable(c.folder);
        if (why.empty()) return c.folder;
        reasons += "\n  " + c.folder.string() + " (" + c.origin + "): " + why;
    }
    // Without this the error would end in an empty list.
    if (tried.empty()) reasons = "\n  none: the executable's folder is unknown and the build knows no source tree";
    return DataError{{}, {}, "no game data found. Folders tried:" + reasons +
                                 "\nGive the game's assets folder with --assets DIR or SKIDLINE_ASSETS."};
}

} // namespace skid
