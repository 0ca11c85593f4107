// Round trips between the core's UTF-16 and wxString, including characters outside the BMP.
#include "base/ui/WxString.h"

#include <gtest/gtest.h>

namespace
{

TEST(WxString, RoundTripsEveryPlane)
{
    const std::u16string cases[] = { u"", u"plain", u"Gr\u00fc\u00dfe \u0416", u"smile \U0001F600 end" };
    for (const auto& text : cases)
        EXPECT_EQ(nw::ui::FromWx(nw::ui::ToWx(text)), text);
    EXPECT_EQ(nw::ui::ToWx(u"\U0001F600").length(), wxString(wxUniChar(0x1F600)).length());
}

} // namespace
