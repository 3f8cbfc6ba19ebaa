/*
 * Looks up the assets and font folders on first use and keeps the answers for the rest of the
 * process.
 */
#include "tests/support/TestAssets.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/AssetFolder.h"
#include "platform/ui/FontFolder.h"

namespace skid::test {

const std::string& assetsDir() {
    // A function-local static runs the lookup once, even with several threads.
    static const std::string folder = [] {
        const LoadResult<std::filesystem::path> found = findAssetFolder(assetFolderSourcesFromEnvironment(""));
        if (!found.ok()) {
            std::fprintf(stderr, "%s\n", found.error().message().c_str());
            std::exit(3);
        }
        return found.value().string();
    }();
    return folder;
}

std::string assetPath(const std::string& relative) { return assetsDir() + "/" + relative; }

const std::string& fontDir() {
    // Calls assetsDir first, so missing assets end the process here too.
    static const std::string folder = findFontFolderFromEnvironment(assetsDir()).string();
    return folder;
}

} // namespace skid::test
