// The internet library's own texts, numbered as the library has always numbered them. They live in a
// table of their own (not the program's): the numbers overlap the program's string ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nw::inet
{

namespace str
{
// Ids in this group follow the library's old numbering and have gaps, for example no 140, 141 or
// 154. InetStr finds a text by its number alone, so an id added in any group must differ from
// every id already used in all three groups.
inline constexpr std::int32_t HeaderDownload = 122; // "%1 from %2"
// The *Failed texts in this group take the error as %1.
inline constexpr std::int32_t OpenRemoteFailed = 136;
inline constexpr std::int32_t GettingFileInfo = 137;
inline constexpr std::int32_t HeaderUpload = 138; // "%1 to %2"
inline constexpr std::int32_t TransferFailed = 139;
inline constexpr std::int32_t DownloadFailed = 142;
inline constexpr std::int32_t PercentCaption = 143;
inline constexpr std::int32_t Retrieving = 144;
// CountOfCount takes two values: %1 for the current count and %2 for the total.
inline constexpr std::int32_t CountOfCount = 145;
inline constexpr std::int32_t Seconds = 146;
inline constexpr std::int32_t Minutes = 147;
// MinutesSeconds needs both arguments of FormatInet: minutes as %1 and seconds as %2.
inline constexpr std::int32_t MinutesSeconds = 148;
inline constexpr std::int32_t Bytes = 149;
inline constexpr std::int32_t Uploading = 150;
inline constexpr std::int32_t KiloBytes = 151;
inline constexpr std::int32_t UploadFailed = 152;
inline constexpr std::int32_t MegaBytes = 153;
// TimeLeft takes the remaining time as %1 and the amount already copied as %2.
inline constexpr std::int32_t TimeLeft = 155;
inline constexpr std::int32_t BytesPerSecond = 156;
inline constexpr std::int32_t KiloBytesPerSecond = 157;
inline constexpr std::int32_t ReplaceFile = 158;
inline constexpr std::int32_t OpenDownloadFailed = 159;
inline constexpr std::int32_t Aborting = 160;
inline constexpr std::int32_t OpenUploadFailed = 161;
inline constexpr std::int32_t UploadCaption = 162;
inline constexpr std::int32_t SeekDownloadFailed = 167;
// AccountMissing sits in the old range although NoAccount (20014) reports a missing account in
// other words. Both take the account name as %1.
inline constexpr std::int32_t AccountMissing = 169; // "The FTP account "%1" does not exist."
inline constexpr std::int32_t LocalFolderTitle = 502;
inline constexpr std::int32_t DownloadCaption = 6001;
inline constexpr std::int32_t TimeLeftLabel = 6015;
inline constexpr std::int32_t RateLabel = 6016;
inline constexpr std::int32_t AccountsCaption = 8300;
// NameSymbols takes the list of forbidden symbols as %1.
inline constexpr std::int32_t NameSymbols = 61522;
// Texts of our own, for what the library adds: numbered far from the library's old range.
inline constexpr std::int32_t PasswordCaption = 20001;
// The library's own texts run from 20001 to 20029, with 20024 left unused between
// SaveLocalCopyButton and SaveToServerCaption.
inline constexpr std::int32_t PasswordPrompt = 20002;
inline constexpr std::int32_t TlsOption = 20003;
inline constexpr std::int32_t TlsCertificateFailed = 20004;
inline constexpr std::int32_t DuplicateName = 20005;
inline constexpr std::int32_t EmptyName = 20006;
inline constexpr std::int32_t BadPort = 20007;
inline constexpr std::int32_t BadBlockSize = 20008;
inline constexpr std::int32_t ConnectionDropped = 20009;
inline constexpr std::int32_t BadRemotePath = 20010;
inline constexpr std::int32_t LoginFailed = 20011;
inline constexpr std::int32_t TimedOut = 20012;
inline constexpr std::int32_t UnreadableKept = 20013;
inline constexpr std::int32_t NoAccount = 20014;
inline constexpr std::int32_t NoLocalCopy = 20015;
inline constexpr std::int32_t CannotCreateDirectory = 20016;
inline constexpr std::int32_t MissingAccountCaption = 20017;
// MissingAccountText uses %1 twice for the account and %2 for the document name.
inline constexpr std::int32_t MissingAccountText = 20018;
inline constexpr std::int32_t CreateMissingAccount = 20019;
inline constexpr std::int32_t ContinueButton = 20020;
// ServerCopyChanged takes the file as %1 and the time of the last transfer as %2.
inline constexpr std::int32_t ServerCopyChanged = 20021;
inline constexpr std::int32_t OverwriteButton = 20022;
inline constexpr std::int32_t SaveLocalCopyButton = 20023;
inline constexpr std::int32_t SaveToServerCaption = 20025;
inline constexpr std::int32_t UploadToServerCaption = 20026;
inline constexpr std::int32_t AddressLabel = 20027;
inline constexpr std::int32_t NotAnFtpAddress = 20028;
// ReadOnlyUploadSource takes the local file as %1 and the target address as %2.
inline constexpr std::int32_t ReadOnlyUploadSource = 20029;
// HTTP download and multiple upload.
inline constexpr std::int32_t HttpHeader = 102; // "%1 from %2"
// The HTTP ids 102 to 133 interleave with the FTP group, which starts at 122 and continues from
// 136. 130 to 133 fall in the gap between them. Check both groups before taking a number in this
// range.
inline constexpr std::int32_t HttpConnected = 103;
inline constexpr std::int32_t HttpResolving = 104;
inline constexpr std::int32_t HttpResolved = 105;
inline constexpr std::int32_t HttpConnecting = 106;
inline constexpr std::int32_t HttpRedirecting = 107;
inline constexpr std::int32_t HttpGettingInfo = 108;
inline constexpr std::int32_t HttpSessionFailed = 110;
inline constexpr std::int32_t HttpConnectFailed = 111;
inline constexpr std::int32_t HttpNoResponse = 112;
inline constexpr std::int32_t HttpBadStatus = 113;
inline constexpr std::int32_t HttpDownloadFailed = 114;
inline constexpr std::int32_t HttpRetrieving = 116;
inline constexpr std::int32_t HttpReplaceFile = 130;
inline constexpr std::int32_t HttpOpenFailed = 131;
inline constexpr std::int32_t HttpAborting = 132;
inline constexpr std::int32_t HttpSeekFailed = 133;
// HttpBadUrl and HttpSuggestedFile take no placeholder, so InetStr alone is enough for them.
inline constexpr std::int32_t HttpBadUrl = 375;
inline constexpr std::int32_t HttpSuggestedFile = 376;
// The HTTP texts added by the library start at 20101, which leaves the numbers 20030 to 20100 for
// the FTP group to grow into.
inline constexpr std::int32_t HttpCredentialsCaption = 20101;
inline constexpr std::int32_t HttpUserPrompt = 20102;
inline constexpr std::int32_t HttpPasswordPrompt = 20103;
inline constexpr std::int32_t HttpProxyCredentialsCaption = 20104;
inline constexpr std::int32_t UploadNothingSelected = 20105;
} // namespace str

// The text of `id`; empty for an unknown id.
[[nodiscard]] std::u16string_view InetStr(std::int32_t id) noexcept;

// "%1"/"%2" replaced; a '%' not followed by a digit stays as it is ("%1% of %2 Completed").
[[nodiscard]] std::u16string FormatInet(std::int32_t id, std::u16string_view a, std::u16string_view b = {});

} // namespace nw::inet
