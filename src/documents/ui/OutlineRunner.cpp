// The parse runs on its own thread over a copy of the text; the tree comes back through the event queue.
#include "documents/ui/OutlineRunner.h"

#include "base/core/Utf16.h"
#include "documents/core/OutlineParsers.h"

#include <wx/app.h>

namespace nw::documents::ui
{

// The worker lambdas hold only a weak_ptr to this shared slot, so a result posted after the runner
// is gone either fails to lock or finds nullptr.
OutlineRunner::OutlineRunner()
    : m_self(std::make_shared<OutlineRunner*>(this))
{
}

OutlineRunner::~OutlineRunner()
{
    // Cancel joins the worker first, so no thread outlives the runner; the slot is cleared
    // afterwards so a delivery already queued skips Deliver.
    Cancel();
    *m_self = nullptr;
}

void OutlineRunner::Cancel()
{
    // Setting the flag before joining lets the parser stop early instead of finishing a tree that
    // would be dropped.
    if (m_cancel) m_cancel->store(true);
    if (m_worker.joinable()) m_worker.join();
    m_cancel.reset();
    m_busy = false;
    ++m_generation; // a result already queued is stale now
}

void OutlineRunner::Free()
{
    Cancel();
    m_outline.Free();
}

OutlineRunner::Outcome OutlineRunner::Request(const OutlineJob& job, bool forced, bool shownInPane,
    const std::function<std::string()>& utf8Text, const std::function<void(OutlineTree&)>& recordPaneState,
    Done done)
{
    const bool hasParser = !job.parser.empty() && FindOutlineParser(job.parser) != nullptr;
    // A parse already running for an unforced request is as good as a new one.
    if (hasParser && m_busy && !forced) return Outcome::Parsing;
    // Begin decides between dropping the tree (no parser), keeping it, or rebuilding it.
    const auto plan = m_outline.Begin(hasParser, forced, shownInPane);
    if (plan.step == DocumentOutline::Step::Clear) {
        Cancel();
        return Outcome::Cleared;
    }
    if (plan.step == DocumentOutline::Step::Keep) return Outcome::Unchanged;

    Cancel();
    m_recorded = plan.recordState && recordPaneState;
    if (m_recorded) recordPaneState(*m_outline.MutableTree());
    std::string text = utf8Text ? utf8Text() : std::string();
    // Empty text is finished at once on this thread: no worker starts, and `done` runs before
    // Request returns.
    if (text.empty()) {
        const auto result = m_outline.Finish(OutlineTree(), m_recorded);
        if (done) done(result);
        return Outcome::Rebuilt;
    }

    m_done = std::move(done);
    m_busy = true;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The generation is captured now; Deliver drops the tree if a Cancel has bumped the counter
    // since.
    const auto generation = m_generation;
    std::weak_ptr<OutlineRunner*> self = m_self;
    m_worker = std::thread([job, text = std::move(text), cancel = m_cancel, generation, self]() mutable {
        // The UTF-8 copy is freed once it is converted, so only the UTF-16 text stays in memory
        // during the parse.
        const std::u16string wide = Utf8ToUtf16(text);
        text.clear();
        text.shrink_to_fit();
        auto tree = std::make_shared<OutlineTree>(RunOutlineParser(
            job.parser, wide, job.fileName, OutlineXmlOption(job.languageName), job.paneFlags, cancel.get()));
        // A cancelled parse, or one whose application is gone, posts nothing.
        if (cancel->load() || !wxTheApp) return;
        wxTheApp->CallAfter([self, generation, tree] {
            if (const auto owner = self.lock(); owner && *owner)
                (*owner)->Deliver(generation, std::move(*tree));
        });
    });
    return Outcome::Parsing;
}

void OutlineRunner::Deliver(std::uint64_t generation, OutlineTree tree)
{
    // Stale generations and results arriving after a Cancel are ignored.
    if (generation != m_generation || !m_busy) return;
    if (m_worker.joinable()) m_worker.join();
    m_busy = false;
    m_cancel.reset();
    const auto result = m_outline.Finish(std::move(tree), m_recorded);
    // `m_done` is emptied before the call, so a Request made from inside `done` can install its
    // own callback.
    if (auto done = std::move(m_done)) done(result);
}

} // namespace nw::documents::ui
