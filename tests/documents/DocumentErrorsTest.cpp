// Failure kinds from system errors and the messages the user reads for them.
#include "documents/core/DocumentErrors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{

using namespace nw;
using namespace nw::documents;

TEST(DocumentErrors, ClassifySystemErrors)
{
    struct Case {
        int errnum;
        DocumentError error;
    };
    // errno 0 is no error; ENOTDIR counts as not found like ENOENT, EISDIR as a bad path, a
    // read-only file system as access denied and a file too big as a full disk, while an errno
    // without a kind of its own, such as EIO, falls to Other.
    const Case cases[] = { { 0, DocumentError::None }, { ENOENT, DocumentError::NotFound },
        { ENOTDIR, DocumentError::NotFound }, { EISDIR, DocumentError::BadPath },
        { EACCES, DocumentError::AccessDenied }, { EROFS, DocumentError::AccessDenied },
        { ENOSPC, DocumentError::DiskFull }, { EFBIG, DocumentError::DiskFull },
        { EIO, DocumentError::Other } };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.errnum), c.error) << c.errnum;
}

TEST(DocumentErrors, MessagesFollowThePlatformsDocumentReport)
{
    // A full path, so the cases show which messages use the bare file name and which the whole
    // path.
    const std::filesystem::path path = "/home/u/site/page.html";
    struct Case {
        DocumentError error;
        bool saving;
        std::u16string_view message;
    };
    // Cancelled and None give no text, NotFound and BadPath share one text, AccessDenied and Other
    // differ between open and save, and the not-text, too-large and not-a-file refusals lead with
    // the full path.
    const Case cases[] = {
        { DocumentError::Cancelled, false, u"" },
        { DocumentError::None, true, u"" },
        { DocumentError::InvalidFormat, false, u"Unexpected file format." },
        { DocumentError::NotFound, false,
            u"page.html\nCannot find this file.\nPlease verify that the correct path and file name are "
            u"given." },
        { DocumentError::BadPath, true,
            u"page.html\nCannot find this file.\nPlease verify that the correct path and file name are "
            u"given." },
        { DocumentError::AccessDenied, false,
            u"Unable to read from page.html, it is opened by someone else." },
        { DocumentError::AccessDenied, true,
            u"Unable to write to page.html, it is read-only or opened by someone else." },
        { DocumentError::DiskFull, true, u"Destination disk drive is full." },
        { DocumentError::Other, false, u"Failed to open document." },
        { DocumentError::Other, true, u"Failed to save document." },
        { DocumentError::NotText, false,
            u"/home/u/site/page.html\nThis is not a text file, so it cannot be opened as a document." },
        { DocumentError::TooLarge, false, u"/home/u/site/page.html\nThe file is too large to be opened." },
        { DocumentError::NotAFile, false,
            u"/home/u/site/page.html\nThis is not a regular file (it is a folder, a pipe, a device or a "
            u"socket), "
            u"so it cannot be opened as a document." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageFor(c.error, path, c.saving), c.message)
            << static_cast<int>(c.error) << " " << c.saving;
}

TEST(DocumentErrors, SystemTextWinsForFileErrors)
{
    const std::filesystem::path path = "/srv/a.txt";
    // With a system text, a file error reads as the full path, a line break and that text with a
    // full stop added.
    EXPECT_EQ(MessageFor(DocumentError::AccessDenied, path, true, SystemErrorText(EACCES)),
        u"/srv/a.txt\nPermission denied.");
    EXPECT_EQ(MessageFor(DocumentError::DiskFull, path, true, u"No space left on device"),
        u"/srv/a.txt\nNo space left on device.");
    // Not a file error: the system's text has nothing to add.
    EXPECT_EQ(MessageFor(DocumentError::InvalidFormat, path, false, u"whatever"), u"Unexpected file format.");
    EXPECT_EQ(MessageFor(DocumentError::Cancelled, path, false, u"whatever"), u"");
    // errno 0 has no system text.
    EXPECT_TRUE(SystemErrorText(0).empty());
}

TEST(DocumentErrors, UnrepresentableQuestionNamesCountEncodingAndPlace)
{
    EXPECT_EQ(UnrepresentableQuestion(3, { EncodingKind::Ansi, false }, CodePage::Windows1251, { 4, 0 }),
        u"3 character(s) cannot be saved as ANSI (Windows-1251); the first is at line 5, column 1.\n"
        u"Save anyway, with each of them replaced by \"?\"?");
}

} // namespace
