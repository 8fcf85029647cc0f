/*
 * Checks the lines that size_notice builds for a window that is too small, given its rows, its
 * columns and whether UTF-8 can be shown. The expected texts fix the wording, the wrapping and
 * what is cut off when space runs out.
 */
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Lines = std::vector<std::wstring>;

TEST(SizeNotice, NamesTheNeededAndTheActualSize) {
    // The call takes rows first, the text names columns first. The first line is 72 wide; a blank
    // and "80 × 24." would make it 81, so the size moves down whole.
    EXPECT_EQ(size_notice(24, 80, true),
              (Lines{L"Das Fenster ist zu klein: VELMORA braucht 80 \u00D7 25 Zeichen, "
                     L"jetzt sind es",
                     L"80 \u00D7 24.", L"Strg+C beendet das Programm."}));
}

TEST(SizeNotice, WrapsAtBlanksAndKeepsSizesTogether) {
    // The third line has 22 characters. "30" alone would still fit into 30 columns, but the whole
    // size would need 31, so it is not split.
    EXPECT_EQ(size_notice(20, 30, true), (Lines{
                                             L"Das Fenster ist zu klein:",
                                             L"VELMORA braucht 80 \u00D7 25",
                                             L"Zeichen, jetzt sind es",
                                             L"30 \u00D7 20.",
                                             L"Strg+C beendet das Programm.",
                                         }));
}

TEST(SizeNotice, WithoutUtf8TheTimesSignIsAnX) {
    EXPECT_EQ(size_notice(20, 30, false), (Lines{
                                              L"Das Fenster ist zu klein:",
                                              L"VELMORA braucht 80 x 25",
                                              L"Zeichen, jetzt sind es",
                                              L"30 x 20.",
                                              L"Strg+C beendet das Programm.",
                                          }));
}

TEST(SizeNotice, ATinyWindowShowsWhatFits) {
    // "Fenster" is wider than five columns and is cut, not wrapped; the two rows then leave out
    // the rest.
    EXPECT_EQ(size_notice(2, 5, true), (Lines{L"Das", L"Fenst"}));
    EXPECT_EQ(size_notice(1, 200, true).size(), 1u);
    // Without any row or column the result is an empty list, not a list of empty lines.
    EXPECT_TRUE(size_notice(0, 80, true).empty());
    EXPECT_TRUE(size_notice(10, 0, true).empty());
}

TEST(SizeNotice, NoLineIsWiderThanTheWindow) {
    for (int cols = 1; cols <= 90; ++cols) {
        SCOPED_TRACE(cols);
        for (const std::wstring& line : size_notice(100, cols, true)) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(cols));
            // Narrow windows must not produce blank lines where a word is cut or a break falls.
            EXPECT_FALSE(line.empty());
        }
    }
}

}  // namespace
}  // namespace velmora
