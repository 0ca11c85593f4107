// The FTP Accounts editor without its window: a working copy of the accounts, the selection, and the
// insert, rename, delete and move rules. Nothing reaches the program's list before Apply.
#pragma once

#include "inet/core/AccountRules.h"

namespace nw::inet
{

class AccountEditorModel
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A deep copy of `source`; the account named `select` exactly (letter case counts) is selected,
    // else the first one.
    AccountEditorModel(const CFTPServerColl& source, std::u16string_view select, EditorMode mode);

    [[nodiscard]] const CFTPServerColl& Accounts() const noexcept { return m_working; }
    [[nodiscard]] std::size_t Selection() const noexcept { return m_selection; }
    [[nodiscard]] CFTPServer* Selected() const;
    // The fields are enabled only while there is a selection.
    [[nodiscard]] bool FieldsEnabled() const noexcept { return m_selection != npos; }
    [[nodiscard]] EditorMode Mode() const noexcept { return m_mode; }

    void Select(std::size_t index);
    // A new account with the default values, after the selection (at the end when none); selected.
    NameProblem Insert(std::u16string_view name);
    // An empty name keeps the old one (NameProblem::Empty, nothing changes).
    NameProblem Rename(std::size_t index, std::u16string_view name);
    // The entry at the same place, or the last one, is selected afterwards.
    void Delete(std::size_t index);
    // Moves the selected account one place up (-1) or down (+1); the selection follows it.
    bool Move(int direction);

    // Replaces `target`'s accounts with copies of the working list and saves them.
    void ApplyTo(CFTPServerColl& target) const;
    // Starts over from `source` with the first entry selected (the options sheet was cancelled).
    void Reset(const CFTPServerColl& source);

private:
    CFTPServerColl m_working;
    std::size_t m_selection = npos;
    EditorMode m_mode;
};

} // namespace nw::inet
