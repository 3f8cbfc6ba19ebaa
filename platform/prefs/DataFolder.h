#pragma once
// Where the saved record lives: the --data-dir folder when given, else
// $XDG_DATA_HOME/skidline, else ~/.local/share/skidline. The folder is created if needed.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/LoadResult.h"

namespace skid {

// The inputs, passed in so that the rule can be tested without touching the environment.
struct DataFolderSources {
    std::string dataDirFlag;  // --data-dir, empty when not given
    std::string xdgDataHome;  // $XDG_DATA_HOME (ignored unless absolute, as XDG asks)
    std::string home;         // $HOME
};

DataFolderSources dataFolderSourcesFromEnvironment(std::string_view dataDirFlag);
// The folder, created; or why none can be had (naming the folder when one was chosen).
LoadResult<std::filesystem::path> resolveDataFolder(const DataFolderSources& sources);

} // namespace skid
