// Program and user-data file paths: the folder chain is created, and the fallback to the program folder.
#include "app/core/ProgramPaths.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::app;
using nw::app::test::ScopedEnv;
using nw::app::test::TempFolder;
namespace fs = std::filesystem;

TEST(ProgramPaths, ProgramFileParts)
{
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin"), fs::path("/opt/nw/bin"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", {}, "AppHelp.htb"), fs::path("/opt/nw/bin/AppHelp.htb"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", "Lex", "html.lex"), fs::path("/opt/nw/bin/Lex/html.lex"));
    EXPECT_EQ(GetProgramFilePath("/opt/nw/bin", "Lex"), fs::path("/opt/nw/bin/Lex"));
}

TEST(ProgramPaths, ExecutablePathIsThisTestProgram)
{
    ASSERT_FALSE(ExecutablePath().empty());
    EXPECT_TRUE(ExecutablePath().is_absolute());
    EXPECT_TRUE(fs::is_regular_file(ExecutablePath()));
}

// A fresh data root: <root>/BrunvaleSoftware/NimbraWriter/Lex/x.lex, and the folders exist.
TEST(ProgramPaths, UserDataFileCreatesTheFolderChain)
{
    TempFolder temp;
    ScopedEnv data("XDG_DATA_HOME", temp.Path().string());
    const auto expectedFolder = temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Lex";
    EXPECT_EQ(GetUserDataFilePath("Lex", "x.lex"), expectedFolder / "x.lex");
    EXPECT_TRUE(fs::is_directory(expectedFolder));
    EXPECT_FALSE(fs::exists(expectedFolder / "x.lex")) << "only folders are made";
    EXPECT_EQ(GetUserDataFilePath("Snippets/Web"),
        temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Snippets" / "Web");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Snippets" / "Web"));
}

// When the data folder can't be made, shipped files are looked for beside the program.
TEST(ProgramPaths, UserDataFileFallsBackToTheProgramFolder)
{
    TempFolder temp;
    nw::app::test::WriteFile(temp.Path() / "blocked", "a file where a folder is needed");
    ScopedEnv data("XDG_DATA_HOME", (temp.Path() / "blocked").string());
    EXPECT_EQ(GetUserDataFilePath("Lex", "x.lex"), ExecutablePath().parent_path() / "x.lex");

    EXPECT_EQ(
        GetUserDataFilePathIn(temp.Path() / "blocked", "/opt/nw", "Lex", "x.lex"), fs::path("/opt/nw/x.lex"));
    EXPECT_EQ(GetUserDataFilePathIn({}, "/opt/nw", "Lex", "x.lex"), fs::path("/opt/nw/x.lex"));
    EXPECT_EQ(GetUserDataFilePathIn({}, "/opt/nw", "Lex", {}), fs::path("/opt/nw"));
}

} // namespace
