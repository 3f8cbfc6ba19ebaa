// Where the game finds its data: the order of the candidates, that an explicit folder is
// never second-guessed, and that a failure names every folder tried and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/AssetFolder.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// An assets folder as the game ships it: a data/ folder with something in it.
fs::path makeAssets(const fs::path& folder) {
    // Creating data/ also creates every missing parent, so a nested path such as
    // prefix/share/skidline works in one call. It has to come before the write, which needs the
    // folder to exist.
    fs::create_directories(folder / "data");
    test::writeBytes(folder / "data" / "index.json", "{}");
    return folder;
}

// Gives each test its own tree with three usable asset folders (installed, source, chosen) and
// three broken ones: a folder without data/, a plain file, and a folder whose data is a file.
// Tests may delete or lock parts of the tree because SetUp builds it again for the next one.
class AssetFolderLookup : public testing::Test {
protected:
    void SetUp() override {
        installed = makeAssets(tmp / "prefix/share/skidline");
        source = makeAssets(tmp / "src/assets");
        chosen = makeAssets(tmp / "chosen");
        fs::create_directories(tmp / "empty");
        test::writeBytes(tmp / "file", "x");
        fs::create_directories(tmp / "dataIsAFile");
        test::writeBytes(tmp / "dataIsAFile/data", "x");
    }
    // Builds the input of one lookup. An empty flag or environment string stands for one that was
    // not given, so the lookup moves on to the next candidate.
    AssetFolderSources sources(std::string flag, std::string env, bool withInstalled, bool withSource) const {
        AssetFolderSources s;
        s.assetsFlag = std::move(flag);
        s.assetsEnvironment = std::move(env);
        // SetUp creates neither bin/ nor the executable; only the path counts. Taken from the
        // executable's folder, ../share/skidline turns tmp/prefix/bin into
        // tmp/prefix/share/skidline, which exists, and tmp/elsewhere/bin into
        // tmp/elsewhere/share/skidline, which does not.
        s.executable = (withInstalled ? tmp / "prefix" : tmp / "elsewhere") / "bin/skidline";
        s.installedData = "../share/skidline";
        if (withSource) s.sourceTree = source;
        return s;
    }
    TempFolder tmp;
    fs::path installed, source, chosen;
};

// Each case after the first takes away the winner of the one before, so together the four fix the
// whole order: flag, environment, installed data, source tree. In the first case the environment
// also names a usable folder, so the flag wins by rank and not for lack of a rival.
TEST_F(AssetFolderLookup, TakesTheFirstCandidateThatHoldsData) {
    const std::string root = tmp.path().string();
    struct Case {
        const char* what;
        AssetFolderSources sources;
        fs::path expected;
    };
    const std::vector<Case> cases{
        {"the flag wins over everything", sources(chosen.string(), root + "/src/assets", true, true), chosen},
        {"the environment wins over the installed data", sources("", chosen.string(), true, true), chosen},
        {"installed data beside bin/ wins over the source tree", sources("", "", true, true), installed},
        {"the source tree serves a build that is not installed", sources("", "", false, true), source},
    };
    for (const Case& c : cases) {
        const LoadResult<fs::path> r = findAssetFolder(c.sources);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message();
        // Paths compare by their text, so the installed folder has to come back with its ".."
        // already resolved to equal the expected path.
        EXPECT_EQ(r.value(), c.expected) << c.what;
    }
}

TEST_F(AssetFolderLookup, FailsNamingEveryFolderTriedAndWhy) {
    const std::string root = tmp.path().string();
    struct Case {
        const char* what;
        AssetFolderSources sources;
        std::vector<std::string> mentions;  // each must appear in the message
    };
    const std::vector<Case> cases{
        // An explicit folder is not second-guessed: the installed data is not tried instead.
        {"missing flag folder", sources(root + "/nope", "", true, true), {root + "/nope (--assets): not found"}},
        {"flag names a file", sources(root + "/file", "", true, true), {root + "/file (--assets): not a folder"}},
        {"flag folder without data", sources(root + "/empty", "", true, true), {"(--assets): has no data/ folder"}},
        {"data/ is a file", sources(root + "/dataIsAFile", "", true, true), {"has no data/ folder"}},
        {"missing environment folder", sources("", root + "/nope", true, true),
         {root + "/nope (SKIDLINE_ASSETS): not found"}},
        {"neither installed nor a source tree", sources("", "", false, false),
         {root + "/elsewhere/share/skidline (installed data): not found", "--assets DIR or SKIDLINE_ASSETS"}},
    };
    for (const Case& c : cases) {
        const LoadResult<fs::path> r = findAssetFolder(c.sources);
        ASSERT_FALSE(r.ok()) << c.what << " found " << r.value();
        const std::string message = r.error().message();
        for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
        // In the cases with an explicit folder the installed data is present and usable, so its
        // path in the message would mean that the lookup had gone on to it after the explicit
        // folder failed.
        EXPECT_EQ(message.find(installed.string()), std::string::npos) << c.what << ": " << message;
    }

    // Unlike the last case of the table, the source tree is set here but deleted from disk before
    // the lookup. Both remaining candidates then fail, and the message has to list the two of
    // them, not just the last one tried.
    AssetFolderSources both = sources("", "", false, true);
    fs::remove_all(source);
    const LoadResult<fs::path> none = findAssetFolder(both);
    ASSERT_FALSE(none.ok());
    const std::string message = none.error().message();
    EXPECT_NE(message.find("(installed data): not found"), std::string::npos) << message;
    EXPECT_NE(message.find(source.string() + " (source tree): not found"), std::string::npos) << message;
}

TEST_F(AssetFolderLookup, UnreadableDataFolderIsAnError) {
    // Root passes permission checks, so removing the permissions below would not make the folder
    // unreadable.
    if (::geteuid() == 0) GTEST_SKIP() << "this user reads folders without read permission (root)";
    fs::permissions(chosen / "data", fs::perms::none);
    // Installed data and a source tree are both available here, so the failure also shows that an
    // unreadable explicit folder does not fall back to them.
    const LoadResult<fs::path> r = findAssetFolder(sources(chosen.string(), "", true, true));
    // Restored before the assertions, since a failing ASSERT leaves the test at once and the
    // locked folder would stay behind in the temporary tree.
    fs::permissions(chosen / "data", fs::perms::owner_all);
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message().find("data/ cannot be read"), std::string::npos) << r.error().message();
}

} // namespace
} // namespace skid
