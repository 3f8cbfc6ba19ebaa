#pragma once
// Where the saved record lives: the --data-dir folder when given, else
// $XDG_DATA_HOME/skidline, else ~/.local/share/skidline. The folder is created if needed.
#include <filesystem>
#include <string>
#include <string_view>

namespace skid {

// The inputs, passed in so that the rule can be tested without touching the environment.
struct DataFolderSources {
    std::string dataDirFlag;  // --data-dir, empty when not given
    std::string xdgDataHome;  // $XDG_DATA_HOME (ignored unless absolute, as XDG asks)
    std::string home;         // $HOME
};

struct DataFolderResult {
    std::filesystem::path folder;  // set even on failure, when a folder was chosen
    std::string error;             // empty on success, else the folder and the reason
    bool ok() const { return error.empty(); }
};

DataFolderSources dataFolderSourcesFromEnvironment(std::string_view dataDirFlag);
DataFolderResult resolveDataFolder(const DataFolderSources& sources);

} // namespace skid
