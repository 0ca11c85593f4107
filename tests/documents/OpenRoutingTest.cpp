// The document-open routine's decisions: projects and workspaces by extension, and the blank document
// that the opened file replaces.
#include "documents/core/OpenRouting.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::documents;

TEST(OpenRouting, RolesByExtensionWithoutRegardToCase)
{
    struct Case {
        const char* path;
        PathRole role;
    };
    const Case cases[] = {
        { "/w/site.nbpt", PathRole::Project },
        { "/w/Site.NBPT", PathRole::Project },
        { "/w/all.nbw", PathRole::Workspace },
        { "/w/ALL.Nbw", PathRole::Workspace },
        { "/w/.nbw", PathRole::Workspace },
        { "/w/all.nbw.html", PathRole::Document },
        { "/w/all.nbwx", PathRole::Document },
        { "/w/nbw", PathRole::Document },
        { "/w.nbw/page.html", PathRole::Document },
        { "/w/page.", PathRole::Document },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoleOfPath(c.path), c.role) << c.path;
}

TEST(OpenRouting, ProjectsAndWorkspacesOpenNoDocument)
{
    // Opening a .nbw or .nbpt file opens the workspace or project and creates no document; during a
    // batch load nothing happens to it.
    struct Case {
        const char* path;
        bool batch;
        OpenAction action;
    };
    const Case cases[] = {
        { "/w/a.nbpt", false, OpenAction::OpenProject },
        { "/w/a.nbpt", true, OpenAction::Nothing },
        { "/w/a.nbw", false, OpenAction::OpenWorkspace },
        { "/w/a.nbw", true, OpenAction::Nothing },
        { "/w/a.html", false, OpenAction::OpenDocument },
        { "/w/a.html", true, OpenAction::OpenDocument },
    };
    const ActiveDocumentFacts blank { true, true, false, 1, true };
    for (const auto& c : cases) {
        const auto plan = PlanOpenDocument(c.path, c.batch, blank);
        EXPECT_EQ(plan.action, c.action) << c.path << " " << c.batch;
        EXPECT_EQ(plan.replaceActive, c.action == OpenAction::OpenDocument) << c.path;
        EXPECT_EQ(plan.addToRecentPool, c.action == OpenAction::OpenDocument && !c.batch) << c.path;
    }
}

TEST(OpenRouting, OnlyABlankUntitledDocumentIsReplaced)
{
    // Opening a file while only an empty untitled document is open replaces that document.
    struct Case {
        ActiveDocumentFacts facts;
        bool replaced;
    };
    const Case cases[] = {
        { { true, true, false, 1, true }, true },
        { { false, true, false, 1, true }, false }, // not an editor view
        { { true, false, false, 1, true }, false }, // has a file
        { { true, true, true, 1, true }, false }, // modified (an undone edit still counts)
        { { true, true, false, 2, true }, false }, // two lines, even if both are empty
        { { true, true, false, 1, false }, false }, // one line with text
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanOpenDocument("/w/a.html", false, c.facts).replaceActive, c.replaced);
    EXPECT_FALSE(PlanOpenDocument("/w/a.html", false, std::nullopt).replaceActive);
}

TEST(OpenRouting, BlankDocumentClosesOnlyAfterASuccessfulOpen)
{
    const auto plan
        = PlanOpenDocument("/w/a.html", false, ActiveDocumentFacts { true, true, false, 1, true });
    EXPECT_TRUE(ShouldCloseReplaced(plan, true, false));
    EXPECT_FALSE(ShouldCloseReplaced(plan, false, false)) << "a failed open keeps the window as it was";
    EXPECT_FALSE(ShouldCloseReplaced(plan, true, true)) << "never close the document that was opened";
    const auto project
        = PlanOpenDocument("/w/a.nbpt", false, ActiveDocumentFacts { true, true, false, 1, true });
    EXPECT_FALSE(ShouldCloseReplaced(project, true, false));
}

} // namespace
