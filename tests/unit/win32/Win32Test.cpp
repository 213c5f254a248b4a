// The Windows build's own pieces that need no window: text for the Win32 API and the
// resources stored in the executable.
#include "forms/Resources.h"
#include "forms/win32/Utf16.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using forms::win32::Utf16Of;

TEST(Utf16, ConvertsEveryPlaneAndReplacesWhatIsNotUtf8) {
    struct TCase {
        std::string Utf8;
        std::wstring Utf16;
    };
    const TCase cases[] = {
        {"", L""},
        {"boom.", L"boom."},
        {"\xEF\xBC\xAD\xEF\xBC\xB3", L"\xFF2D\xFF33"}, // full-width letters, as in the form's font
        {"\xF0\x9F\x96\xA5", L"\xD83D\xDDA5"},         // beyond the first plane: a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)}, // an embedded NUL stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16Of(c.Utf8), c.Utf16) << "from \"" << c.Utf8 << "\"";
    }
    // What is not UTF-8 (a byte no UTF-8 has, a sequence cut short) shows as U+FFFD, and the
    // text around it is kept (how many U+FFFD a cut sequence gives is Windows' own choice).
    for (const char* bad : {"a\xFFz", "a\xE2\x82z"}) {
        const std::wstring wide = Utf16Of(bad);
        ASSERT_GE(wide.size(), 3U) << "from \"" << bad << "\"";
        EXPECT_EQ(wide.front(), L'a');
        EXPECT_EQ(wide.back(), L'z');
        EXPECT_NE(wide.find(L'\xFFFD'), std::wstring::npos);
    }
}

// The form description is a raw data resource of the executable, named by class; resource
// names are not case-sensitive.
TEST(ExecutableResources, FindTheFormDescriptionByClassName) {
    const auto text = forms::FindResource("TForm1");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->substr(0, 21), "object Form1: TForm1\n");
    EXPECT_EQ(forms::FindResource("tform1"), text);
    EXPECT_FALSE(forms::FindResource("TNoSuchForm").has_value());
}

} // namespace
