// The enable rules of the command tables as one pure function.
#include "base/core/EnableContext.h"

namespace nw
{

bool IsGenericRule(EnableRule rule) noexcept
{
    return rule != EnableRule::Custom;
}

bool IsEnabled(EnableRule rule, const EnableContext& context) noexcept
{
    switch (rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::HasDocument:
        return context.hasDocument;
    // Every rule about the document asks for one first: a stale selection flag of a closed view
    // must not enable Cut.
    case EnableRule::HasSelection:
        return context.hasDocument && context.hasSelection;
    case EnableRule::IsModified:
        return context.hasDocument && context.modified;
    case EnableRule::IsHtml:
        return context.hasDocument && context.isHtml;
    case EnableRule::HasPath:
        return context.hasDocument && context.hasPath;
    case EnableRule::Custom:
        return true;
    }
    return true;
}

} // namespace nw
