// Installing the shipped desktop entry and MIME package, and quoting a program path for an Exec line.
#include "app/core/DesktopFiles.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using namespace nw::app;
using nw::app::test::ReadFile;
using nw::app::test::TempFolder;
namespace fs = std::filesystem;

// The shipped files, found from the test data folder that the build names.
fs::path ShippedResources()
{
    // The build's test data folder sits two levels below the folder that holds "resources", so
    // going up twice reaches the files that are actually shipped rather than test copies.
    return fs::path(NW_TEST_DATA_DIR).parent_path().parent_path() / "resources";
}

// The desktop entry and the MIME package are read from this folder; the icon comes from the
// sibling "icons" folder, as the install test shows.
fs::path ShippedDesktopFolder()
{
    return ShippedResources() / "desktop";
}

// Checks the shipped sources themselves rather than what installing writes. Each search includes
// the surrounding newlines, so a key only counts as a whole line: "Name=" followed by a longer
// value would not match.
TEST(DesktopFiles, ShippedEntryDeclaresTheProgramAndItsTypes)
{
    const auto entry = ReadFile(ShippedDesktopFolder() / kDesktopFileName);
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    EXPECT_NE(entry.find("\nName=Nimbra Writer\n"), std::string::npos);
    // %F is the desktop entry field code for a list of files, so launching with several selected
    // files passes all of them to the program.
    EXPECT_NE(entry.find("\nExec=nimbra-writer %F\n"), std::string::npos);
    EXPECT_NE(entry.find("\nCategories=Development;TextEditor;\n"), std::string::npos);
    // The icon theme finds the installed icon by its file name without the extension.
    EXPECT_NE(entry.find("\nIcon=nimbra-writer\n"), std::string::npos);
    // stem() drops only the extension, so the icon file's base name must equal the Icon= value for
    // the theme lookup to find it.
    EXPECT_EQ(fs::path(kIconFileName).stem(), "nimbra-writer");
    // Each type keeps its trailing semicolon from the MimeType list, so the type has to end at
    // that point in the list rather than just begin with the same text.
    for (const char* type : { "text/html;", "text/css;", "application/javascript;", "text/javascript;",
             "application/xml;", "text/xml;", "application/x-php;", "text/x-php;", "text/plain;",
             "application/x-nimbra-workspace;", "application/x-nimbra-project;" })
        EXPECT_NE(entry.find(type), std::string::npos) << type;

    // The package must declare the workspace and project types with their globs, matching the last
    // two types the entry claims.
    const auto mime = ReadFile(ShippedDesktopFolder() / kMimeFileName);
    EXPECT_NE(mime.find("<mime-type type=\"application/x-nimbra-workspace\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.nbw\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<mime-type type=\"application/x-nimbra-project\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.nbpt\"/>"), std::string::npos);
}

// The temp folder plays the user's data home; the targets follow the applications, mime/packages
// and hicolor scalable apps layout beneath it.
TEST(DesktopFiles, InstallCopiesIntoTheUsersFoldersAndReplacesOldCopies)
{
    TempFolder home;
    const auto applications = home.Path() / "applications" / kDesktopFileName;
    const auto packages = home.Path() / "mime" / "packages" / kInstalledMimeFileName;
    const auto icon = home.Path() / "icons" / "hicolor" / "scalable" / "apps" / kIconFileName;
    fs::create_directories(applications.parent_path());
    // A stale entry is planted first to prove that installing overwrites an existing target
    // instead of failing or keeping it.
    nw::app::test::WriteFile(applications, "stale");

    const auto result = InstallDesktopFiles(ShippedResources(), home.Path());
    ASSERT_TRUE(result.Ok()) << result.error.message() << " " << result.failedPath;
    // written lists the targets in install order (entry, package, icon); the failure test relies
    // on this order to show where writing stopped.
    EXPECT_EQ(result.written, (std::vector<fs::path> { applications, packages, icon }));
    EXPECT_EQ(ReadFile(applications), ReadFile(ShippedDesktopFolder() / kDesktopFileName));
    EXPECT_EQ(ReadFile(packages), ReadFile(ShippedDesktopFolder() / kMimeFileName));
    EXPECT_EQ(ReadFile(icon), ReadFile(ShippedResources() / "icons" / kIconFileName));
    EXPECT_NE(ReadFile(icon).find("<svg"), std::string::npos);
    struct stat st {
    };
    ASSERT_EQ(::stat(applications.c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits; 0644 is owner read and write, everyone
    // else read only.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // No temporary file is left beside the targets.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(applications.parent_path()), fs::directory_iterator {}), 1);
}

// A given program path replaces the bare name on the Exec line; the blank in "/opt/my nw" is what
// forces the quotes.
TEST(DesktopFiles, InstallNamesTheRunningProgramWhenAsked)
{
    TempFolder home;
    const auto result
        = InstallDesktopFiles(ShippedResources(), home.Path(), fs::path("/opt/my nw/nimbra-writer"));
    ASSERT_TRUE(result.Ok());
    const auto entry = ReadFile(home.Path() / "applications" / kDesktopFileName);
    EXPECT_NE(entry.find("\nExec=\"/opt/my nw/nimbra-writer\" %F\n"), std::string::npos) << entry;
}

TEST(DesktopFiles, FailuresSayWhereAndWriteNothingAfter)
{
    TempFolder temp;
    // With no resources folder, the first source read fails, so failedPath names that source entry
    // file and nothing was written.
    auto result = InstallDesktopFiles(temp.Path() / "no-such-folder", temp.Path() / "home");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.failedPath, temp.Path() / "no-such-folder" / "desktop" / kDesktopFileName);
    EXPECT_TRUE(result.written.empty());

    // A file where the "mime" folder belongs: the entry is written, the package is not.
    fs::create_directories(temp.Path() / "home");
    // A plain file named "mime" makes creating mime/packages fail after the applications entry has
    // already been written. failedPath then names the target rather than a source, and writing
    // stops before the icon.
    nw::app::test::WriteFile(temp.Path() / "home" / "mime", "x");
    result = InstallDesktopFiles(ShippedResources(), temp.Path() / "home");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(
        result.written, std::vector<fs::path> { temp.Path() / "home" / "applications" / kDesktopFileName });
    EXPECT_EQ(result.failedPath, temp.Path() / "home" / "mime" / "packages" / kInstalledMimeFileName);
}

TEST(DesktopFiles, DataHomeFollowsXdgDataHome)
{
    TempFolder temp;
    // When XDG_DATA_HOME is set, its value is returned unchanged.
    nw::app::test::ScopedEnv data("XDG_DATA_HOME", temp.Path().string());
    EXPECT_EQ(XdgDataHome(), temp.Path());
    // Unsetting the variable with std::nullopt makes the HOME fallback apply, with ".local/share"
    // appended.
    nw::app::test::ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
    nw::app::test::ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(XdgDataHome(), fs::path("/home/someone/.local/share"));
}

TEST(DesktopFiles, ExecArgumentsAreQuotedByTheEntryRules)
{
    struct Case {
        const char* argument;
        const char* written;
    };
    const Case cases[] = {
        { "/usr/bin/nimbra-writer", "/usr/bin/nimbra-writer" },
        { "/opt/a b/nw", "\"/opt/a b/nw\"" },
        { "/opt/say\"hi\"/nw",
            "\"/opt/say\\\\\"hi\\\\\"/nw\"" }, // \" after quoting, its backslash escaped again
        { "/opt/$HOME/nw", "\"/opt/\\\\$HOME/nw\"" },
        { "/opt/back\\slash/nw", "\"/opt/back\\\\\\\\slash/nw\"" }, // four backslashes for one
        { "/opt/100%/nw", "/opt/100%%/nw" }, // '%' alone needs no quotes, only doubling
        { "/opt/it's/nw", "\"/opt/it's/nw\"" },
        { "", "\"\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.argument), c.written) << c.argument;
}

} // namespace
