// Program and user-data file paths: the folder chain is created, and the fallback to the program folder.
#include "app/core/ProgramPaths.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using namespace nw::app;
using nw::app::test::ScopedEnv;
using nw::app::test::TempFolder;
namespace fs = std::filesystem;

TEST(ProgramPaths, ProgramFileParts)
{
    // Joins the program folder, an optional subfolder and an optional file name. Empty parts are
    // left out, so the folder alone comes back unchanged.
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin"), fs::path("/opt/nw/bin"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", {}, "AppHelp.htb"), fs::path("/opt/nw/bin/AppHelp.htb"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", "Lex", "html.lex"), fs::path("/opt/nw/bin/Lex/html.lex"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", "Lex"), fs::path("/opt/nw/bin/Lex"));
}

TEST(ProgramPaths, ExecutablePathIsThisTestProgram)
{
    // Checked against the running test binary: the path is non-empty, absolute and a regular file.
    ASSERT_FALSE(ExecutablePath().empty());
    EXPECT_TRUE(ExecutablePath().is_absolute());
    EXPECT_TRUE(fs::is_regular_file(ExecutablePath()));
}

// A fresh data root: <root>/BrunvaleSoftware/NimbraWriter/Lex/x.lex, and the folders exist.
TEST(ProgramPaths, UserDataFileCreatesTheFolderChain)
{
    TempFolder temp;
    // XDG_DATA_HOME is pointed at the temporary folder, so the user data root falls inside it.
    ScopedEnv data("XDG_DATA_HOME", temp.Path().string());
    const auto expectedFolder = temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Lex";
    EXPECT_EQ(GetUserDataFilePath("Lex", "x.lex"), expectedFolder / "x.lex");
    EXPECT_TRUE(fs::is_directory(expectedFolder));
    EXPECT_FALSE(fs::exists(expectedFolder / "x.lex")) << "only folders are made";
    // A subfolder given with a slash becomes nested folders, and every level is created.
    EXPECT_EQ(GetUserDataFilePath("Snippets/Web"),
        temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Snippets" / "Web");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Snippets" / "Web"));
}

// When the data folder can't be made, shipped files are looked for beside the program.
TEST(ProgramPaths, UserDataFileFallsBackToTheProgramFolder)
{
    TempFolder temp;
    // A regular file stands where the data root should be, so no folder can be created beneath it.
    nw::app::test::WriteFile(temp.Path() / "blocked", "a file where a folder is needed");
    ScopedEnv data("XDG_DATA_HOME", (temp.Path() / "blocked").string());
    // The fallback keeps only the file name and drops the "Lex" subfolder.
    EXPECT_EQ(GetUserDataFilePath("Lex", "x.lex"), ExecutablePath().parent_path() / "x.lex");

    // The explicit form takes the root and program folder as arguments. An empty root takes the
    // same fallback, and with no file name the result is the program folder itself.
    EXPECT_EQ(
        GetUserDataFilePathIn(temp.Path() / "blocked", "/opt/nw", "Lex", "x.lex"), fs::path("/opt/nw/x.lex"));
    EXPECT_EQ(GetUserDataFilePathIn({}, "/opt/nw", "Lex", "x.lex"), fs::path("/opt/nw/x.lex"));
    EXPECT_EQ(GetUserDataFilePathIn({}, "/opt/nw", "Lex", {}), fs::path("/opt/nw"));
}

// Only a program inside a build tree looks there for modules and shipped files; an installed one (no
// marker, or one another user could have planted) keeps to its installation folders.
TEST(BuildTree, FoundOnlyThroughATrustedMarkerNearTheProgram)
{
    TempFolder tree;
    const fs::path exeFolder = tree.Path() / "build" / "src" / "app";
    fs::create_directories(exeFolder);
    // The marker sits in "build", two levels above the program's folder build/src/app.
    const fs::path marker = tree.Path() / "build" / kBuildTreeMarker;
    const auto writeMarker = [&](const fs::path& at, fs::perms perms) {
        // key=value lines naming the resources and modules folders; the test expects both back
        // unchanged.
        std::ofstream(at) << "resources=/src/resources\nmodules=/build/src/app\n";
        // replace sets exactly these bits, so each case controls the whole permission set.
        fs::permissions(at, perms, fs::perm_options::replace);
    };
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;

    // With no marker there is no build tree. The shipped folders are then the program's resources
    // folder followed by the share folder beside the program's parent.
    EXPECT_EQ(FindBuildTree(exeFolder), std::nullopt);
    EXPECT_EQ(ShippedResourceFolders(exeFolder),
        (std::vector<fs::path> {
            exeFolder / "resources", exeFolder.parent_path() / "share" / "nimbra-writer" }));

    // Readable by everyone but writable only by the owner: this marker is accepted.
    writeMarker(marker, ownerOnly | fs::perms::group_read | fs::perms::others_read);
    const auto found = FindBuildTree(exeFolder);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->resources, fs::path("/src/resources"));
    EXPECT_EQ(found->modules, fs::path("/build/src/app"));
    // The build tree's resources folder is added as the last shipped folder.
    EXPECT_EQ(ShippedResourceFolders(exeFolder).back(), fs::path("/src/resources"));
    // Starting one folder deeper puts the same marker out of the search's reach.
    EXPECT_EQ(FindBuildTree(exeFolder / "deeper"), std::nullopt) << "three levels up at most";

    const struct {
        const char* label;
        fs::perms perms;
    } refused[] = {
        { "writable by others", ownerOnly | fs::perms::others_write },
        { "writable by the group", ownerOnly | fs::perms::group_write },
    };
    for (const auto& c : refused) {
        // Same content, but write permission for the group or for others makes the marker refused.
        fs::permissions(marker, c.perms, fs::perm_options::replace);
        EXPECT_EQ(FindBuildTree(exeFolder), std::nullopt) << c.label;
    }
    fs::remove(marker);
    writeMarker(tree.Path() / "elsewhere.txt", ownerOnly);
    // A symbolic link to an owner-only file is refused even though the file itself would pass.
    fs::create_symlink(tree.Path() / "elsewhere.txt", marker);
    EXPECT_EQ(FindBuildTree(exeFolder), std::nullopt) << "a link to a marker";
}

} // namespace
