// Rebuilds a document's outline on a worker thread, so typing never waits for the parser.
#pragma once

#include "documents/core/DocumentOutline.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace nw::documents::ui
{

// What a parse needs besides the text; taken on the user-interface thread when the request is made.
struct OutlineJob {
    std::string parser; // the registry's name; empty for a type without an outline
    std::u16string languageName; // decides the parser's "xml" option
    std::u16string fileName;
    std::uint32_t paneFlags = 0;
};

class OutlineRunner
{
public:
    enum class Outcome {
        Cleared, // the type has no parser: the tree is gone
        Unchanged, // a tree is there and nothing forced a rebuild
        Parsing, // a parse runs; `done` is called on the user-interface thread when the tree is in
        Rebuilt, // the text was empty: the (empty) result is already in
    };
    using Done = std::function<void(const DocumentOutline::Result&)>;

    OutlineRunner();
    ~OutlineRunner();
    OutlineRunner(const OutlineRunner&) = delete;
    OutlineRunner& operator=(const OutlineRunner&) = delete;

    // `utf8Text` is called only when a parse is due; it returns the document's whole text. A parse still
    // running is cancelled: only the newest request delivers a tree. `recordPaneState` is called with the
    // current tree when the pane is to store its expanded states first.
    Outcome Request(const OutlineJob& job, bool forced, bool shownInPane,
        const std::function<std::string()>& utf8Text,
        const std::function<void(OutlineTree&)>& recordPaneState, Done done);

    // Stops a running parse and waits for the worker; its result is dropped.
    void Cancel();
    [[nodiscard]] bool Busy() const noexcept { return m_busy; }
    [[nodiscard]] const std::optional<OutlineTree>& Tree() const noexcept { return m_outline.Tree(); }
    void Free();

private:
    struct Work;
    void Deliver(std::uint64_t generation, OutlineTree tree);

    DocumentOutline m_outline;
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<OutlineRunner*> m_self; // cleared when this runner goes; results posted late see nullptr
    std::uint64_t m_generation = 0;
    bool m_busy = false;
    bool m_recorded = false;
    Done m_done;
};

} // namespace nw::documents::ui
