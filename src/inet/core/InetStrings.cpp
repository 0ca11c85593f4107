// The internet library's texts, kept exactly as users have always seen them, misspellings included.
#include "inet/core/InetStrings.h"

#include "base/core/StringTable.h"

namespace nw::inet
{
namespace
{

// Each entry pairs an id from InetStrings.h with its text, and InetStr finds an entry only through
// that id. FormatInet fills the %1 and %2 placeholders. A '%' followed by anything else stays as
// written, as in PercentCaption. The FTP and HTTP groups are numbered separately, so the same
// wording can appear under two ids, for example HeaderDownload and HttpHeader, or ReplaceFile and
// HttpReplaceFile.
constexpr StringEntry kStrings[] = {
    { str::HeaderDownload, u"%1 from %2" },
    { str::OpenRemoteFailed,
        u"An error occurred while attempting to open the specified remote file, Error:%1" },
    { str::GettingFileInfo, u"Getting file information" },
    { str::HeaderUpload, u"%1 to %2" },
    { str::TransferFailed, u"An error occurred while attempting to transfer the file, Error:%1" },
    { str::DownloadFailed, u"An error occurred while downloading the file, Error:%1" },
    { str::PercentCaption, u"%1% of %2 Completed" },
    { str::Retrieving, u"Retrieving the file" },
    { str::CountOfCount, u"%1 of %2" },
    { str::Seconds, u"%1 sec" },
    { str::Minutes, u"%1 min" },
    { str::MinutesSeconds, u"%1 min %2 sec" },
    { str::Bytes, u"%1 Bytes" },
    { str::Uploading, u"Uploading the file" },
    { str::KiloBytes, u"%1 KB" },
    { str::UploadFailed, u"An error occurred while uploading the file, Error:%1" },
    { str::MegaBytes, u"%1 MB" },
    { str::TimeLeft, u"%1 (%2 copied)" },
    { str::BytesPerSecond, u"%1 Bytes/Sec" },
    { str::KiloBytesPerSecond, u"%1 KB/Sec" },
    { str::ReplaceFile, u"The file '%1' already exists.\nDo you want to replace it?" },
    { str::OpenDownloadFailed, u"An error occured while opening the file to be downloaded, Error:%1" },
    { str::Aborting, u"Aborting transfer" },
    { str::OpenUploadFailed, u"An error occured while opening the file to be uploaded, Error:%1" },
    { str::UploadCaption, u"File Upload" },
    { str::SeekDownloadFailed,
        u"An error occurred while seeking to the end of the file to be downloaded, Error:%1" },
    { str::LocalFolderTitle, u"Local storage folder for FTP account " },
    { str::DownloadCaption, u"FTP File Download" },
    { str::TimeLeftLabel, u"Estimated time left:" },
    { str::RateLabel, u"Transfer rate:" },
    { str::AccountsCaption, u"FTP Accounts" },
    { str::NameSymbols, u"The server name must not contain the following symbols:\n\n%1" },
    { str::PasswordCaption, u"FTP Password" },
    { str::PasswordPrompt, u"Password for %1 on %2:" },
    { str::TlsOption, u"Secure connection (explicit TLS, passive)" },
    { str::TlsCertificateFailed,
        u"The server's certificate could not be verified, so no secure connection was made:\r\n%1" },
    { str::DuplicateName, u"oops!" },
    { str::EmptyName, u"An account needs a name." },
    { str::BadPort, u"Please enter a port number between 1 and 65535." },
    { str::BadBlockSize, u"Please enter an integer between 256 and 32768." },
    { str::ConnectionDropped, u"\r\nThe connection was closed before the whole file was transferred." },
    { str::BadRemotePath, u"The remote path contains a line break or a NUL character." },
    { str::NoLocalCopy,
        u"The remote path \"%1\" has no place in the account's local folder: it leaves the folder with "
        u"\"..\" or holds a control character." },
    { str::CannotCreateDirectory, u"Cannot create directory %1 in %2" },
    { str::LoginFailed, u"The server refused the login." },
    { str::TimedOut, u"The server did not answer in time." },
    { str::UnreadableKept,
        u"The stored FTP accounts could not be read. Their data is kept under \"FTP "
        u"Client\\AccountsUnreadable\" "
        u"and will not be overwritten." },
    { str::NoAccount, u"There is no FTP account named \"%1\"." },
    { str::AccountMissing, u"The FTP account \"%1\" does not exist." },
    { str::MissingAccountCaption, u"Missing FTP Account" },
    { str::MissingAccountText,
        u"The FTP account \"%1\" to which the document \"%2\" refers does not exist.\r\nPlease select an "
        u"existing FTP account to use instead of \"%1\", or create the missing account." },
    { str::CreateMissingAccount, u"Create Missing Account..." },
    { str::ContinueButton, u"Continue" },
    { str::ServerCopyChanged,
        u"The file \"%1\" has changed on the server since it was last downloaded or uploaded (%2).\n\n"
        u"Overwrite it with your version, save your version to the local copy only, or cancel the save?" },
    { str::OverwriteButton, u"Overwrite" },
    { str::SaveLocalCopyButton, u"Save Local Copy" },
    { str::SaveToServerCaption, u"Save To FTP Server" },
    { str::UploadToServerCaption, u"Upload To FTP Server" },
    { str::AddressLabel, u"FTP address (ftp://<account>/folder/file):" },
    { str::NotAnFtpAddress, u"\"%1\" is not an FTP address of the form ftp://<account>/folder/file." },
    { str::ReadOnlyUploadSource,
        u"\"%1\" is read-only, so it was neither saved nor uploaded to \"%2\". The changes are still in the "
        u"editor: save them under another name." },
    { str::HttpHeader, u"%1 from %2" },
    { str::HttpConnected, u"Connected to %1" },
    { str::HttpResolving, u"Resolving name: %1" },
    { str::HttpResolved, u"Resolved name to %1" },
    { str::HttpConnecting, u"Connecting to %1" },
    { str::HttpRedirecting, u"Redirecting to %1" },
    { str::HttpGettingInfo, u"Getting file information" },
    { str::HttpSessionFailed, u"An error occurred while attempting to download the file, Error:%1" },
    { str::HttpConnectFailed, u"An error occurred connecting to the server, Error:%1" },
    { str::HttpNoResponse, u"Failed to receive a valid response from the server, Error:%1" },
    { str::HttpBadStatus, u"Failed to receive a valid HTTP response from the server, Response Code:%1" },
    { str::HttpDownloadFailed, u"An error occurred while downloading the file, Error:%1" },
    { str::HttpRetrieving, u"Retrieving the file" },
    { str::HttpReplaceFile, u"The file '%1' already exists.\nDo you want to replace it?" },
    { str::HttpOpenFailed, u"An error occured while opening the file to be downloaded, Error:%1" },
    { str::HttpAborting, u"Aborting transfer" },
    { str::HttpSeekFailed, u"An error occurred while seeking in the file to be downloaded, Error:%1" },
    { str::HttpBadUrl, u"The URL to download must be non-empty and valid." },
    { str::HttpSuggestedFile,
        u"You did not provide the local file to download into. A temporary local file path has been "
        u"created. Please review it and confirm by clicking \"Download\" again." },
    { str::HttpCredentialsCaption, u"HTTP Login" },
    { str::HttpUserPrompt, u"User name for %1:" },
    { str::HttpPasswordPrompt, u"Password for %1 on %2:" },
    { str::HttpProxyCredentialsCaption, u"Proxy Login" },
    { str::UploadNothingSelected, u"Select an FTP account to upload to." },
};

} // namespace

// The plain integer is wrapped in StrId because the table is keyed by StrId. A caller that passes
// an id found in no entry gets an empty view.
std::u16string_view InetStr(std::int32_t id) noexcept
{
    return TextIn(kStrings, StrId { id });
}

// Works in a single left-to-right pass, so text taken from `a` or `b` is never scanned again. An
// argument that itself contains "%2" is therefore copied literally. An unknown id gives an empty
// format and so an empty result.
std::u16string FormatInet(std::int32_t id, std::u16string_view a, std::u16string_view b)
{
    const auto format = InetStr(id);
    std::u16string out;
    // Example with PercentCaption, a = "40" and b = "2 MB". "%1" becomes "40". The next '%' is
    // followed by a blank, so it is kept. " of " is copied, and "%2" becomes "2 MB". The result is
    // "40% of 2 MB Completed".
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The i + 1 < size test keeps a '%' at the very end from reading past the format; such a
        // '%' is copied as it is. Only the digits 1 and 2 count, so "%3" stays literal.
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u'1' || format[i + 1] == u'2')) {
            // A placeholder can occur more than once. MissingAccountText has "%1" twice, and both
            // become `a`. With the default empty `b`, every "%2" simply disappears.
            out += format[i + 1] == u'1' ? a : b;
            // Steps over the digit just used; the loop's own ++i then moves past it.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace nw::inet
