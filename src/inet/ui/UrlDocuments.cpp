// Opening and saving documents by address.
#include "inet/ui/UrlDocuments.h"

#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"
#include "inet/core/UrlAddress.h"
#include "inet/ui/MissingAccountDialog.h"

#include <wx/docview.h>
#include <wx/utils.h>

#include <filesystem>

namespace nw::inet::ui
{
namespace fs = std::filesystem;
namespace docs = nw::documents;
using nw::ui::ToWx;

namespace
{

MissingAccountChooser& Chooser()
{
    static MissingAccountChooser chooser;
    return chooser;
}

std::optional<std::u16string> AskForAccount(std::u16string_view name, std::u16string_view address)
{
    if (Chooser()) return Chooser()(name, address);
    CMissingAccountDlg dialog(nw::ui::Shell().MainWindow(), std::u16string(name), std::u16string(address));
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Chosen();
}

std::u16string_view TrimBlanks(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

// The host and the raw path of an FTP address. A host in angle brackets may hold a slash.
std::pair<std::u16string_view, std::u16string_view> HostAndPath(std::u16string_view address)
{
    auto rest = address.substr(6); // "ftp://"
    std::size_t end = std::u16string_view::npos;
    const auto trimmed = rest.find_first_not_of(u" \t");
    if (trimmed != std::u16string_view::npos && rest[trimmed] == u'<') {
        const auto close = rest.find(u'>', trimmed);
        if (close != std::u16string_view::npos) end = rest.find(u'/', close);
    } else {
        end = rest.find(u'/');
    }
    if (end == std::u16string_view::npos) return { rest, {} };
    return { rest.substr(0, end), rest.substr(end) };
}

// The desktop opens addresses and documents; a program file is never handed to it to run.
bool OpenWithDesktop(std::u16string_view address)
{
    const auto kind = ClassifyAddress(address);
    if (kind == AddressKind::LocalPath || kind == AddressKind::File) {
        const auto local = kind == AddressKind::File ? FileAddressToLocalPath(address)
                                                     : std::optional<std::u16string>(address);
        if (!local) return false;
        std::error_code ec;
        const auto status = fs::status(fs::path(*local), ec);
        if (ec || !fs::is_regular_file(status)) return false;
        constexpr auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        if ((status.permissions() & exec) != fs::perms::none) return false;
        return wxLaunchDefaultApplication(ToWx(*local));
    }
    return wxLaunchDefaultBrowser(ToWx(address));
}

bool OpenAsDocument(const fs::path& path)
{
    return nw::ui::Shell().OpenDocument(path) != nullptr;
}

} // namespace

IAsk& LibraryAsk()
{
    auto* ask = GetAccountStorage().ask;
    return ask ? *ask : nw::ui::Shell().Ask();
}

void SetMissingAccountChooser(MissingAccountChooser chooser)
{
    Chooser() = std::move(chooser);
}

CFTPServerColl::Ptr GetURLServerObject(std::u16string_view address, std::u16string& remotePath, int& created)
{
    created = 0;
    if (ClassifyAddress(address) != AddressKind::Ftp) return nullptr;
    const auto [rawHost, rawPath] = HostAndPath(address);
    const auto decoded = PercentDecodeOnce(Utf16ToUtf8(rawPath));
    if (HasCommandBreak(decoded)) {
        Tell(LibraryAsk(), InetStr(str::BadRemotePath), AskIcon::Error);
        return nullptr;
    }
    remotePath = decoded.empty() ? std::u16string(u"/") : Utf8ToUtf16(decoded);
    const auto host = TrimBlanks(rawHost);
    if (host.empty()) return nullptr;
    if (host.front() != u'<' || host.size() < 2 || host.back() != u'>') {
        Tell(LibraryAsk(), FormatInet(str::AccountMissing, host), AskIcon::Error);
        return nullptr;
    }
    const auto name = host.substr(1, host.size() - 2);
    auto& accounts = ZELInetGetServerCollection();
    if (auto account = accounts.FindByName(name)) return account;
    const auto chosen = AskForAccount(name, address);
    return chosen ? accounts.FindByName(*chosen) : nullptr;
}

bool OpenURLDocument(std::u16string_view address, bool openWithShell)
{
    if (TrimBlanks(address).empty()) return false;
    if (openWithShell) return OpenWithDesktop(address);
    switch (ClassifyAddress(address)) {
    case AddressKind::Empty:
        return false;
    case AddressKind::LocalPath:
        return OpenAsDocument(docs::PathFromText(address));
    case AddressKind::File: {
        const auto local = FileAddressToLocalPath(address);
        return local && OpenAsDocument(docs::PathFromText(*local));
    }
    case AddressKind::Ftp: {
        std::u16string remotePath;
        int created = 0;
        const auto account = GetURLServerObject(address, remotePath, created);
        if (!account) return false;
        // The document's own open downloads it; the address names the account that was found, which
        // may be the one picked in place of a missing one.
        return OpenAsDocument(docs::PathFromText(BuildFtpAddress(account->m_strName, remotePath)));
    }
    case AddressKind::Other:
        break;
    }
    return OpenWithDesktop(address);
}

namespace
{

bool& AskBeforeReplacing()
{
    static bool ask = false;
    return ask;
}

// A file without any write permission bit. Permissions, not a write attempt: root may write anyway,
// and a save renames a new file over the old one, which read-only bits do not stop either.
bool IsReadOnlyFile(const fs::path& file)
{
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    constexpr auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & write) == fs::perms::none;
}

} // namespace

bool AskBeforeReplacingOnUpload() noexcept
{
    return AskBeforeReplacing();
}

bool SaveURLDocument(
    wxDocument* document, std::u16string_view address, std::u16string_view localPath, bool force, bool prompt)
{
    if (!document) return false;
    std::u16string local(localPath);
    if (const auto kind = ClassifyAddress(local); kind == AddressKind::File) {
        const auto path = FileAddressToLocalPath(local);
        if (!path) return false;
        local = *path;
    } else if (kind != AddressKind::LocalPath && kind != AddressKind::Empty) {
        return false;
    }
    if (address.empty()) {
        if (local.empty()) return document->Save();
        if (!document->IsModified() && !force) return true;
        return document->OnSaveDocument(ToWx(local));
    }
    if (ClassifyAddress(address) != AddressKind::Ftp) return false;
    // A remote document's path name carries its local copy after the address.
    const auto copy = local.empty()
        ? docs::SplitDocumentPath(docs::PathFromText(nw::ui::FromWx(document->GetFilename()))).localPath
        : docs::PathFromText(local);
    if (copy.empty()) return false;
    // A read-only copy is refused before anything is written: the save would replace it all the same,
    // and the user meant it to stay as it is.
    if (IsReadOnlyFile(copy)) {
        Tell(LibraryAsk(), FormatInet(str::ReadOnlyUploadSource, docs::PathToText(copy), address),
            AskIcon::Warning);
        return false;
    }
    // The document writes its local copy and uploads it through the remote-documents port, which
    // also checks the server's copy first; it then carries "address?local copy" as its path name.
    AskBeforeReplacing() = prompt;
    const bool saved
        = document->OnSaveDocument(ToWx(docs::PathToText(docs::JoinDocumentPath(address, copy))));
    AskBeforeReplacing() = false;
    return saved;
}

} // namespace nw::inet::ui
