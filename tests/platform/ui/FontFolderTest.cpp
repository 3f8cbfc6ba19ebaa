// Where the UI fonts are found: a game that ships its own wins, else the first system data
// folder that has the DejaVu package's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/FontFolder.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

fs::path withFont(const fs::path& folder) {
    fs::create_directories(folder);
    test::writeBytes(folder / kRegularFontFile, "font");
    return folder;
}

TEST(FontFolder, PrefersTheAssetsFontsThenTheFirstSystemFolderThatHasThem) {
    const test::TempFolder tmp;
    const fs::path assets = tmp / "assets";
    fs::create_directories(assets);
    fs::create_directories(tmp / "bare");
    const fs::path system = withFont(tmp / "sys/fonts/truetype/dejavu");
    const std::string dirs = "relative/share:" + (tmp / "bare").string() + ":" + (tmp / "sys").string();

    EXPECT_EQ(findFontFolder(assets, dirs), system);
    EXPECT_TRUE(findFontFolder(assets, (tmp / "bare").string()).empty());
    const fs::path shipped = withFont(assets / "fonts");
    EXPECT_EQ(findFontFolder(assets, dirs), shipped);
}

} // namespace
} // namespace skid
