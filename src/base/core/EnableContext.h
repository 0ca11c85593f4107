// What the generic update handler knows about the active document, and the rules evaluated over it.
#pragma once

#include "base/core/CommandTable.h"

namespace nw
{

// A snapshot of the active document taken once per update pass. A field that needs a document is
// false when there is none.
struct EnableContext {
    bool hasDocument = false;
    bool hasSelection = false; // the active view has a non-empty selection
    bool modified = false;
    bool isHtml = false;
    bool hasPath = false;
    bool readOnly = false;
};

// True when a command of that rule is available. Custom rows belong to their handler's own update
// function: IsGenericRule says so, and IsEnabled answers true for them so that a caller that ignores
// the distinction never greys out a command it cannot judge.
[[nodiscard]] bool IsGenericRule(EnableRule rule) noexcept;
[[nodiscard]] bool IsEnabled(EnableRule rule, const EnableContext& context) noexcept;

} // namespace nw
