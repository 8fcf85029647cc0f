#include "platform/terminal/readable_colors.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/terminal/cell_contrast.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora {
namespace {

// The ANSI colour a terminal shows for a foreground: bold as bright, as
// xterm and the Linux console do by default.
int shown_foreground(const CellColors& c) { return c.bold ? c.fg + 8 : c.fg; }

// The Linux console shows the VGA's colours, its ANSI colour 3 brown.
unsigned shown_rgb(int ansi, ShownColors shown) {
    return shown == ShownColors::linux_console ? harness::vga_rgb(swap_red_blue(ansi))
                                               : harness::xterm_palette_rgb(ansi);
}

struct Terminal {
    const char* name;
    bool eight_colours;
    ShownColors shown;
};
constexpr Terminal terminals[] = {
    {"eight colours", true, ShownColors::xterm},
    {"sixteen colours", false, ShownColors::xterm},
    {"Linux console, eight colours", true, ShownColors::linux_console},
    {"Linux console, sixteen colours", false, ShownColors::linux_console},
};

double shown_contrast(const CellColors& c, ShownColors shown) {
    return harness::contrast_ratio(shown_rgb(shown_foreground(c), shown), shown_rgb(c.bg, shown));
}

TEST(ReadableColors, EveryForegroundStandsOutAsOnTheVgaOrByThreeToOne) {
    for (const Terminal& t : terminals) {
        for (int attr = 1; attr < 256; ++attr) {
            SCOPED_TRACE(::testing::Message() << t.name << " " << std::hex << attr);
            const CellColors c =
                readable_colors(static_cast<std::uint8_t>(attr), t.eight_colours, t.shown);
            const double wanted = std::min(harness::vga_contrast(attr), 3.0);
            EXPECT_GE(shown_contrast(c, t.shown) + 1e-9, wanted);
            EXPECT_FALSE(c.hidden);
            EXPECT_FALSE(c.reverse);
        }
    }
}

// A window keeps one colour however its texts are coloured.
TEST(ReadableColors, EachBackgroundKeepsItsColourOnBrightOnesTheirDarkForm) {
    for (const Terminal& t : terminals) {
        for (int attr = 1; attr < 256; ++attr) {
            SCOPED_TRACE(::testing::Message() << t.name << " " << std::hex << attr);
            const int pc_bg = attr >> 4;
            const CellColors c =
                readable_colors(static_cast<std::uint8_t>(attr), t.eight_colours, t.shown);
            EXPECT_EQ(c.bg, swap_red_blue(t.eight_colours ? pc_bg & 7 : pc_bg));
            EXPECT_TRUE(t.eight_colours || !c.bold);
        }
    }
}

// Terminals that show bold black as black must not lose the glyph.
TEST(ReadableColors, BoldBlackOnlyWhereBlackStandsOutToo) {
    for (int attr = 1; attr < 256; ++attr) {
        SCOPED_TRACE(::testing::Message() << std::hex << attr);
        const CellColors c =
            readable_colors(static_cast<std::uint8_t>(attr), true, ShownColors::xterm);
        if (c.fg != 0 || !c.bold) continue;
        const double black = harness::contrast_ratio(harness::xterm_palette_rgb(0),
                                                     harness::xterm_palette_rgb(c.bg));
        EXPECT_GE(black, std::min(harness::vga_contrast(attr), 3.0));
    }
}

TEST(ReadableColors, BlackOnBlackIsABlankInLightGreyOnBlack) {
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.name);
        CellColors black = readable_colors(0x00, t.eight_colours, t.shown);
        EXPECT_TRUE(black.hidden);
        black.hidden = false;
        EXPECT_EQ(black, readable_colors(0x07, t.eight_colours, t.shown));
    }
}

struct Pick {
    std::uint8_t attr;
    const char* used_for;
    // Fields not named in an entry keep their defaults, so a bold or hidden result that is not
    // listed fails too.
    CellColors eight;    // ANSI colour numbers, bright as bold
    CellColors sixteen;  // ANSI colour numbers
};

// The programs' colours: a colour that stands out enough stays, one that
// does not becomes the nearest that does.
TEST(ReadableColors, TheProgramsColours) {
    const Pick picks[] = {
        {0xF7,
         "background pattern: grey on white",
         {.fg = 0, .bg = 7, .bold = true},
         {.fg = 8, .bg = 15}},
        {0x7E, "windows: yellow on grey", {.fg = 0, .bg = 7, .bold = true}, {.fg = 8, .bg = 7}},
        {0x74, "labels: red on grey", {.fg = 1, .bg = 7}, {.fg = 1, .bg = 7}},
        {0x4F, "menu line: white on red", {.fg = 7, .bg = 1, .bold = true}, {.fg = 15, .bg = 1}},
        {0x1F,
         "field being edited: white on blue",
         {.fg = 7, .bg = 4, .bold = true},
         {.fg = 15, .bg = 4}},
        {0x07, "shadow: grey on black", {.fg = 7, .bg = 0}, {.fg = 8, .bg = 0}},
        {0xE4, "printer error: red on yellow", {.fg = 1, .bg = 3}, {.fg = 1, .bg = 11}},
        {0x4E,
         "copies prompt: yellow on red",
         {.fg = 3, .bg = 1, .bold = true},
         {.fg = 11, .bg = 1}},
        {0x3E, "zeilex header: yellow on cyan", {.fg = 1, .bg = 6}, {.fg = 1, .bg = 6}},
        {0x7A,
         "zeilex current line: green on grey",
         {.fg = 0, .bg = 7, .bold = true},
         {.fg = 8, .bg = 7}},
        {0x17, "zeilex lines: grey on blue", {.fg = 7, .bg = 4}, {.fg = 7, .bg = 4}},
        {0x40, "zeilex marked line: black on red", {.fg = 0, .bg = 1}, {.fg = 0, .bg = 1}},
        {0x31, "zeilex status and question: blue on cyan", {.fg = 4, .bg = 6}, {.fg = 4, .bg = 6}},
        {0x5F,
         "zeilex notice: white on magenta",
         {.fg = 7, .bg = 5, .bold = true},
         {.fg = 15, .bg = 5}},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.used_for);
        EXPECT_EQ(readable_colors(p.attr, true, ShownColors::xterm), p.eight);
        EXPECT_EQ(readable_colors(p.attr, false, ShownColors::xterm), p.sixteen);
    }
}

// The Linux console shows the VGA's colours: a foreground keeps its own
// over a background the console has; over the dark form of a bright one it
// changes only where it would not stand out, as red on the console's brown.
TEST(ReadableColors, OnTheLinuxConsolesOwnColours) {
    const Pick picks[] = {
        {0xE4, "printer error: red on yellow", {.fg = 0, .bg = 3}, {.fg = 1, .bg = 11}},
        {0x7E, "windows: yellow on grey", {.fg = 3, .bg = 7, .bold = true}, {.fg = 11, .bg = 7}},
        {0x3E,
         "zeilex header: yellow on cyan",
         {.fg = 3, .bg = 6, .bold = true},
         {.fg = 11, .bg = 6}},
        {0x7A,
         "zeilex current line: green on grey",
         {.fg = 2, .bg = 7, .bold = true},
         {.fg = 10, .bg = 7}},
        {0x74, "labels: red on grey", {.fg = 1, .bg = 7}, {.fg = 1, .bg = 7}},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.used_for);
        EXPECT_EQ(readable_colors(p.attr, true, ShownColors::linux_console), p.eight);
        EXPECT_EQ(readable_colors(p.attr, false, ShownColors::linux_console), p.sixteen);
    }
}

}  // namespace
}  // namespace velmora
