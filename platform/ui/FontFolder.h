#pragma once
// Where the UI's DejaVu fonts are: the assets folder's fonts/ when the game ships its own,
// else the system's (package fonts-dejavu-core) under the first $XDG_DATA_DIRS folder that
// has them, as the desktop finds shared data (default /usr/local/share:/usr/share).
#include <filesystem>
#include <string_view>

namespace skid {

inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

// The first folder that holds the regular font, or empty when none does.
std::filesystem::path findFontFolder(const std::filesystem::path& assets, std::string_view xdgDataDirs);
std::filesystem::path findFontFolderFromEnvironment(const std::filesystem::path& assets);

} // namespace skid
