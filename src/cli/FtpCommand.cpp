// `nimbra-cli ftp`: the FTP accounts and engine of the editor without its window, for scripts.
#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"
#include "html/core/IniFile.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"
#include "inet/transfer/Keyring.h"
#include "inet/transfer/TransferJob.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace nw::cli
{
namespace
{
namespace inet = nw::inet;

// Lists, downloads, uploads or creates folders on a remote FTP account named on the command line,
// using the account settings and keyring the editor uses. Parse splits the arguments into Options,
// and LoadAccountSettings decodes the stored account values from an INI file into an in-memory
// store. RunFtp then loads the accounts from that store, opens one connection and runs the single
// verb. A password can come from standard input through a prompt callback. Run failures are
// written to standard error and end with kExitFailure, while command-line mistakes end with
// kExitUsage.
constexpr std::string_view kUsage
    = "usage: nimbra-cli ftp ls|get|put|mkdir ACCOUNT PATH [LOCAL] [options]\n"
      "  ls ACCOUNT PATH            list a remote folder: one line per entry, 'd' or '-', size, name\n"
      "  get ACCOUNT PATH [LOCAL]   download (LOCAL: the file's name in the current folder); an existing\n"
      "                             local file is replaced only when the whole file arrived\n"
      "  put ACCOUNT PATH LOCAL     upload LOCAL to PATH (replaces a remote file)\n"
      "  mkdir ACCOUNT PATH         create the remote folder path, part by part\n"
      "options:\n"
      "  --settings FILE     accounts from this settings file (default: the editor's own settings)\n"
      "  --password-stdin    read the password from the first line of standard input (when neither\n"
      "                      the keyring nor the settings hold it)\n"
      "  --ca-file FILE      also trust these certificates for TLS accounts\n";

// An empty problem prints only the usage text.
int Usage(const std::string& problem)
{
    if (!problem.empty()) std::fprintf(stderr, "nimbra-cli ftp: %s\n", problem.c_str());
    std::fputs(std::string(kUsage).c_str(), stderr);
    return kExitUsage;
}

int Fail(std::u16string_view message)
{
    std::fprintf(stderr, "nimbra-cli ftp: %s\n", Utf16ToUtf8(message).c_str());
    return kExitFailure;
}

// Collects 6 bits per base64 character and emits a byte whenever 8 or more are pending. '=', CR,
// LF and blanks are skipped wherever they appear, fewer than 8 leftover bits are dropped, and any
// other character rejects the whole text. For example 'TWE=' gives values 19, 22, 4: after W
// twelve bits are pending and 77 comes out with four left, and after E ten are pending and 97
// comes out with two dropped.
std::optional<Bytes> DecodeBase64(std::string_view text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Bytes out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=' || c == '\r' || c == '\n' || c == ' ') continue;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// The editor keeps binary values base64-encoded in its settings file.
std::string LoadAccountSettings(const std::filesystem::path& file, MemorySettingsStore& store)
{
    const auto read = html::IniFile::Read(file);
    if (read.status != html::IniFile::ReadStatus::Ok) return "cannot read settings '" + file.string() + "'";
    // The two keys are looked up independently; a key found in neither section is skipped, so a
    // file without accounts loads nothing and still succeeds.
    for (const auto& key : { inet::kAccountsKey, inet::kSecureKey }) {
        // The editor's settings file escapes the blank of a group name ("[FTP\ Client]").
        auto text = read.file.Find(u"FTP\\ Client", key.name, std::size_t(1) << 24);
        // Falls back to the key's own section name; whichever spelling is found, the decoded bytes
        // are stored under key.section.
        if (!text) text = read.file.Find(key.section, key.name, std::size_t(1) << 24);
        if (!text) continue;
        const auto bytes = DecodeBase64(Utf16ToUtf8(*text));
        if (!bytes) return "the settings hold a damaged '" + Utf16ToUtf8(key.name) + "' value";
        store.Set(key.section, key.name, *bytes);
    }
    // An empty string signals success to RunFtp.
    return "";
}

struct Options {
    std::string verb;
    std::string account;
    std::string path;
    std::string local;
    std::filesystem::path settings;
    std::string caFile;
    bool passwordStdin = false;
};

// Options may appear anywhere among the positional words, which are taken in order as verb,
// ACCOUNT, PATH and LOCAL. LOCAL is accepted with any verb, but only get and put read it. Returns
// an empty string on success, otherwise the message for Usage.
std::string Parse(Args args, Options& o)
{
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto a = args[i];
        if (a == "--password-stdin") {
            o.passwordStdin = true;
        } else if (a == "--settings" || a == "--ca-file") {
            if (i + 1 >= args.size()) return std::string(a) + " wants a value";
            const std::string value(args[++i]);
            if (a == "--settings")
                o.settings = value;
            else
                o.caFile = value;
        } else if (a.starts_with("--")) {
            return "unknown option '" + std::string(a) + "'";
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 3) return "give a command, an ACCOUNT and a PATH";
    o.verb = positional[0];
    o.account = positional[1];
    o.path = positional[2];
    if (positional.size() > 3) o.local = positional[3];
    if (positional.size() > 4) return "too many arguments";
    if (o.verb != "ls" && o.verb != "get" && o.verb != "put" && o.verb != "mkdir")
        return "unknown command '" + o.verb + "'";
    if (o.verb == "put" && o.local.empty()) return "put wants a LOCAL file";
    return "";
}

} // namespace

int RunFtp(Args args)
{
    // --help anywhere wins, even over arguments Parse would reject, because this scan runs before
    // parsing.
    for (const auto a : args)
        if (IsHelp(a)) {
            std::fputs(std::string(kUsage).c_str(), stdout);
            return kExitOk;
        }
    Options o;
    if (const auto problem = Parse(args, o); !problem.empty()) return Usage(problem);

    MemorySettingsStore settings;
    // Without --settings, the settings.ini in the user configuration folder is read.
    const auto file = o.settings.empty() ? UserConfigFolder() / "settings.ini" : o.settings;
    if (const auto problem = LoadAccountSettings(file, settings); !problem.empty())
        return Fail(Utf8ToUtf16(problem));
    const auto keyring = inet::MakeDesktopKeyring();
    inet::CFTPServerColl accounts;
    (void)accounts.Load(settings, *keyring, nullptr);
    auto account = accounts.FindByName(Utf8ToUtf16(o.account));
    if (!account) return Fail(inet::FormatInet(inet::str::NoAccount, Utf8ToUtf16(o.account)));

    // Passed to OpenConnection; without --password-stdin it answers nullopt, otherwise each call
    // reads one line from standard input and drops a trailing CR, so a CR LF line end does not
    // become part of the password.
    const inet::PasswordPrompt prompt = [&](const inet::CFTPServer&) -> std::optional<std::u16string> {
        if (!o.passwordStdin) return std::nullopt;
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Utf8ToUtf16(line);
    };
    inet::FtpResult result;
    auto connection = inet::OpenConnection(*account, keyring.get(), prompt, result, {}, o.caFile);
    if (!connection) return Fail(inet::ErrorText(inet::str::TransferFailed, result));

    const auto remote = Utf8ToUtf16(o.path);
    // PATH is checked once before any verb runs; ls and the default download name use the
    // converted server path, while mkdir and transfers pass the original text.
    const auto serverPath = inet::ServerPath(remote);
    if (!serverPath) return Fail(inet::InetStr(inet::str::BadRemotePath));
    if (o.verb == "ls") {
        std::vector<inet::RemoteEntry> entries;
        result = connection->List(*serverPath, entries);
        if (!result.Ok()) return Fail(inet::ErrorText(inet::str::OpenRemoteFailed, result));
        // Prints one line per entry, for example 'd 0 docs' or '- 1024 a.txt'; an entry with no
        // known size shows 0.
        for (const auto& e : entries)
            std::printf("%c %llu %s\n", e.folder ? 'd' : '-',
                static_cast<unsigned long long>(e.size.value_or(0)), e.name.c_str());
        return kExitOk;
    }
    if (o.verb == "mkdir") {
        result = connection->CreateDirectory(remote);
        if (!result.Ok()) return Fail(inet::ErrorText(inet::str::UploadFailed, result));
        return kExitOk;
    }
    inet::TransferRequest request;
    request.download = o.verb == "get";
    request.remotePath = remote;
    // The transfer mode follows the account's binary setting, not the file's type.
    request.binary = account->IsBinary();
    if (request.download) {
        // Without LOCAL, a download goes to the current folder under the remote file's last
        // component: '/pub/a.txt' becomes 'a.txt'.
        const auto name = std::filesystem::path(*serverPath).filename();
        request.localPath = o.local.empty() ? name : std::filesystem::path(o.local);
    } else {
        request.localPath = o.local;
    }
    inet::TransferMonitor monitor;
    const auto outcome = inet::RunTransfer(*connection, request, monitor);
    for (const auto& skipped : outcome.skipped)
        std::fprintf(stderr, "nimbra-cli ftp: %s\n", Utf16ToUtf8(skipped).c_str());
    // Any skipped item fails the command even when the transfer status is Ok; the skipped items
    // were listed just above.
    if (outcome.status != inet::TransferStatus::Ok || !outcome.skipped.empty()) return Fail(outcome.error);
    return kExitOk;
}

} // namespace nw::cli
