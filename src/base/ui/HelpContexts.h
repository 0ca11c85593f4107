// Windows that have a help topic of their own: F1 while the focus is inside one opens its topic.
#pragma once

#include <wx/window.h>

#include <cstdint>
#include <optional>

namespace nw::ui
{

// A window's help context is this base plus its control id.
inline constexpr std::int32_t kWindowHelpBase = 0x50000;

class IHelpContextSource
{
public:
    virtual ~IHelpContextSource() = default;
    [[nodiscard]] virtual std::int32_t HelpContext() const = 0;
};

// The help context of the innermost window at or around `window` that has one.
[[nodiscard]] inline std::optional<std::int32_t> HelpContextAt(const wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (const auto* source = dynamic_cast<const IHelpContextSource*>(window))
            return source->HelpContext();
    return std::nullopt;
}

} // namespace nw::ui
