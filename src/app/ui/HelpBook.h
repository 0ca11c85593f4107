// The program's help: our own help book shown by wx's HTML help viewer.
#pragma once

#include "app/core/HelpContext.h"

#include <filesystem>
#include <memory>
#include <string_view>

class wxHtmlHelpController;
class wxWindow;

namespace nw::app::ui
{

// The book's project file: resources/help beside the executable (a build tree), then
// ../share/nimbra-writer/help (an installation), then the source tree; empty when none exists.
[[nodiscard]] std::filesystem::path DefaultHelpProject();

// Loads the book on the first request. Owned by the main frame, so the help window closes with it.
class HelpBook
{
public:
    explicit HelpBook(wxWindow* parent = nullptr, std::filesystem::path project = DefaultHelpProject());
    ~HelpBook();
    HelpBook(const HelpBook&) = delete;
    HelpBook& operator=(const HelpBook&) = delete;

    // Shows the topic the request maps to (no request: the default topic) and brings the help window
    // to the front. When the topic can't be shown the default topic is shown instead. False only
    // when there is no help book at all.
    bool OpenHelp(const HelpRequest* request = nullptr);
    // Shows a named topic (an options page's `HelpTopic()`); false only when there is no help book.
    bool OpenTopic(std::u16string_view topic);
    // Binds Help Topics on `frame`: the topic of a document window while one is active, else the main
    // window's.
    void BindHelpCommand(wxWindow& frame);

    [[nodiscard]] const std::filesystem::path& Project() const noexcept { return m_project; }
    // The viewer, created on the first call; for tests.
    [[nodiscard]] wxHtmlHelpController* Controller() const noexcept { return m_controller.get(); }

private:
    bool EnsureLoaded();

    wxWindow* m_parent;
    std::filesystem::path m_project;
    std::unique_ptr<wxHtmlHelpController> m_controller;
    bool m_loaded = false;
};

} // namespace nw::app::ui
