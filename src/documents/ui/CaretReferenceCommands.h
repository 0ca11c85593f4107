// Open file "..." and Copy "..." To...: the menu items that name the file at the caret, and their work.
#pragma once

#include <filesystem>

class wxDocument;
class wxStyledTextCtrl;
class wxUpdateUIEvent;

namespace nw::documents::ui
{

// Renews the remembered reference and the item's text; disables the item when there is none.
void UpdateCaretReferenceItem(wxStyledTextCtrl& editor, wxDocument* doc, wxUpdateUIEvent& event, bool copy);
// Opens the remembered reference: text in the editor (going to its bookmark), documents on the
// desktop, anything else refused with a status message.
void OpenCaretReference();
// Copies the remembered (relative) reference into a folder the user chooses.
void CopyCaretReference(wxDocument* doc);

// The decision and the editor part of Open file, for tests: opens `path`, then selects the bookmark.
bool OpenReferencedFile(const std::filesystem::path& path, const std::u16string& bookmark);

} // namespace nw::documents::ui
