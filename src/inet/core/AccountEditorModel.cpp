// The FTP Accounts editor's rules.
#include "inet/core/AccountEditorModel.h"

#include <algorithm>

namespace nw::inet
{

// The working list is a deep copy made by the collection's copy constructor, so no edit touches
// `source` until ApplyTo.
AccountEditorModel::AccountEditorModel(
    const CFTPServerColl& source, std::u16string_view select, EditorMode mode)
    : m_working(source)
    , m_mode(mode)
{
    // An empty list starts with no selection; otherwise the first entry is selected, unless the
    // loop finds an exact, case-sensitive name match and stops there.
    m_selection = m_working.IsEmpty() ? npos : 0;
    for (std::size_t i = 0; i < m_working.GetSize(); ++i)
        if (m_working.At(i)->m_strName == select) {
            m_selection = i;
            break;
        }
}

CFTPServer* AccountEditorModel::Selected() const
{
    return m_selection == npos ? nullptr : m_working.At(m_selection).get();
}

void AccountEditorModel::Select(std::size_t index)
{
    m_selection = index < m_working.GetSize() ? index : npos;
}

NameProblem AccountEditorModel::Insert(std::u16string_view name)
{
    // Passing npos as the index makes every existing name count in the duplicate check.
    const auto problem = CheckAccountName(m_working, npos, name, m_mode);
    if (problem != NameProblem::None) return problem;
    auto accounts = m_working.Accounts();
    // With the second of three accounts selected, at is 2 and the new account lands between the
    // old second and third; with none selected it is appended.
    const auto at = m_selection == npos ? accounts.size() : m_selection + 1;
    auto account = std::make_shared<CFTPServer>();
    account->m_strName = std::u16string(name);
    accounts.insert(accounts.begin() + static_cast<std::ptrdiff_t>(at), std::move(account));
    m_working.RemoveAll();
    for (auto& a : accounts)
        m_working.Append(std::move(a));
    m_selection = at;
    return NameProblem::None;
}

NameProblem AccountEditorModel::Rename(std::size_t index, std::u16string_view name)
{
    // An index past the end reports Empty and changes nothing.
    if (index >= m_working.GetSize()) return NameProblem::Empty;
    const auto problem = CheckAccountName(m_working, index, name, m_mode);
    if (problem == NameProblem::None) m_working.At(index)->m_strName = std::u16string(name);
    return problem;
}

void AccountEditorModel::Delete(std::size_t index)
{
    if (index >= m_working.GetSize()) return;
    auto accounts = m_working.Accounts();
    accounts.erase(accounts.begin() + static_cast<std::ptrdiff_t>(index));
    m_working.RemoveAll();
    for (auto& a : accounts)
        m_working.Append(std::move(a));
    // Deleting index 2 of three leaves two, so the selection becomes min(2, 1) = 1; deleting index
    // 0 selects the account that moved into place 0.
    if (m_working.IsEmpty())
        m_selection = npos;
    else
        m_selection = std::min(index, m_working.GetSize() - 1);
}

bool AccountEditorModel::Move(int direction)
{
    if (m_selection == npos) return false;
    // Signed, so moving the first entry up gives -1 and is refused rather than wrapping around.
    const auto target = static_cast<std::ptrdiff_t>(m_selection) + direction;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(m_working.GetSize())) return false;
    auto accounts = m_working.Accounts();
    std::swap(accounts[m_selection], accounts[static_cast<std::size_t>(target)]);
    m_working.RemoveAll();
    for (auto& a : accounts)
        m_working.Append(std::move(a));
    m_selection = static_cast<std::size_t>(target);
    return true;
}

void AccountEditorModel::ApplyTo(CFTPServerColl& target) const
{
    // Connections of the old accounts are closed before they are replaced by deep copies of the
    // working list.
    target.CloseAllConnections();
    target = m_working;
}

void AccountEditorModel::Reset(const CFTPServerColl& source)
{
    m_working = source;
    m_selection = m_working.IsEmpty() ? npos : 0;
}

} // namespace nw::inet
