/*
 * Tries the assets folder's fonts first, then each absolute data folder in list order, and stops
 * at the first one holding the regular font file. The bold file is not tested, so a folder found
 * here may lack it.
 */
#include "platform/ui/FontFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace skid {
namespace {

namespace fs = std::filesystem;

bool holdsFonts(const fs::path& folder) {
    // With an error code, a folder that cannot be read counts as one without fonts instead of
    // throwing.
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / kRegularFontFile, ec);
}

std::vector<fs::path> systemDataFolders(std::string_view xdgDataDirs) {
    if (xdgDataDirs.empty()) xdgDataDirs = "/usr/local/share:/usr/share";
    std::vector<fs::path> folders;
    size_t from = 0;
    // The <= also reads what follows a trailing colon: "/a:" gives "/a", then an empty entry,
    // which is not absolute and is dropped.
    while (from <= xdgDataDirs.size()) {
        const size_t to = std::min(xdgDataDirs.find(':', from), xdgDataDirs.size());
        const fs::path entry(xdgDataDirs.substr(from, to - from));
        // XDG asks for absolute entries; a relative one would depend on the working folder.
        if (entry.is_absolute()) folders.push_back(entry);
        from = to + 1;
    }
    return folders;
}

} // namespace

fs::path findFontFolder(const fs::path& assets, std::string_view xdgDataDirs) {
    if (holdsFonts(assets / "fonts")) return assets / "fonts";
    for (const fs::path& data : systemDataFolders(xdgDataDirs)) {
        const fs::path dejavu = data / "fonts" / "truetype" / "dejavu";
        if (holdsFonts(dejavu)) return dejavu;
    }
    return {};
}

fs::path findFontFolderFromEnvironment(const fs::path& assets) {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // getenv gives null for an unset variable, which a string_view must not be built from.
    return findFontFolder(assets, dirs ? dirs : "");
}

} // namespace skid
