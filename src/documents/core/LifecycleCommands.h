// The document's lifecycle commands (templates, pair file, HTML Tidy, outline, upload, types) and their
// texts.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StandardCommands.h"
#include "base/core/StringTable.h"

#include <string_view>

namespace nw::documents
{

namespace cmd
{
// Its row is the document selector's (the application's table); the document handles it.
inline constexpr const auto& ReloadNow = nw::stdcmd::ReloadNow;
inline constexpr CmdId SaveAsTemplate { 30098 };
inline constexpr CmdId HtmlTidy { 30245 };
inline constexpr CmdId RecompileLexerTemplates { 30257 };
inline constexpr CmdId UpdateOutline { 27020 };
inline constexpr CmdId OpenPairFile { 27030 };
inline constexpr CmdId UploadCurrentFile { 27039 };
inline constexpr CmdId Upload { 30699 };
inline constexpr CmdId BrowseFileFolder { 30698 };
inline constexpr CmdId DisplayCssList { 30016 };
// One command per document type, built when the type list drops down; see DocumentTypes.h.
inline constexpr CmdId DocumentTypeFirst { 30421 };
inline constexpr CmdId DocumentTypeLast { 30499 }; // the "no type" entry
} // namespace cmd

// The commands a document answers for itself (besides the type list DocumentTypeFirst..Last): from a
// tab's menu as from the main menus, each is for the document it reaches.
inline constexpr CmdId kDocumentLevelCommands[] = { cmd::ReloadNow, cmd::HtmlTidy, cmd::OpenPairFile,
    cmd::SaveAsTemplate, cmd::UpdateOutline, cmd::UploadCurrentFile, cmd::Upload, cmd::BrowseFileFolder };

namespace str
{
inline constexpr StrId OutsideChange { 30538 };
inline constexpr StrId TemplateExists { 30566 };
inline constexpr StrId DefaultTemplateName { 30516 };
inline constexpr StrId NoPairFile { 354 };
inline constexpr StrId TidyInitFailed { 30546 };
inline constexpr StrId TidyOutputTitle { 317 };
inline constexpr StrId AbsolutelyPlainText { 358 };
// Its text is in the application's table (the document selector uses it too).
inline constexpr StrId DocumentNotSaved { 30518 };
} // namespace str

// Rows for the commands above that have menu items; the document-type commands are made per list.
[[nodiscard]] CommandTableView LifecycleCommands();
// Their prompts and the messages of the lifecycle, to be registered with the string table.
[[nodiscard]] StringTableView LifecycleStrings();
// A text of LifecycleStrings(), found without the shared table.
[[nodiscard]] std::u16string_view LifecycleText(StrId id) noexcept;

} // namespace nw::documents
