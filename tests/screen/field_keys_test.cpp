// What typing and the editing keys make of one field's text. Each case
// edits a single field from its start, then Esc ends the form.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "common/numbers.h"
#include "screen/field_editor.h"
#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::key_script;
using test::text_at;

struct FieldCase {
    std::string_view value;     // the text before editing
    std::string_view keys;      // see key_script
    std::string_view expected;  // the text afterwards
};

constexpr int field_row = 5;
constexpr int field_col = 10;

// One field edited alone: what it holds, what the screen showed last while
// it was edited, and how often the bell rang.
struct Edited {
    std::string value;
    std::string shown_while_editing;
    int bells = 0;
};

Edited edit_alone(std::string_view mask, std::string_view value, std::string_view keys_typed) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    for (const Key& key : key_script(keys_typed)) presenter.add_keys({key});
    presenter.add_keys({Key::character(keys::esc)});

    std::vector<FormField> form{{field_row, field_col, std::string(mask), std::string(value)}};
    toolkit.edit_form(form, 1, {.edit_attr = 0x1F});
    const std::string& edited = form[0].value;
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(text_at(console.cells(), field_row, field_col, edited.size()), edited);
    return {edited, text_at(presenter.last_presented(), field_row, field_col, mask.size()),
            presenter.bells()};
}

void run_cases(std::string_view mask, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask \"" << mask << "\", value \"" << c.value
                                          << "\", keys \"" << c.keys << "\"");
        EXPECT_EQ(edit_alone(mask, c.value, c.keys).value, c.expected);
    }
}

constexpr std::string_view text8 = "llllllll";

TEST(TextMask, TypingAndInsertMode) {
    run_cases(text8, {
                         {"", "abc", "abc     "},
                         {"", "  ab", "  ab    "},  // blanks typed in front stay
                         {"", "a{Tab}b", "ab      "},
                         {"", "\x84\xE1", "\x84\xE1      "},  // äß as typed
                         {"", "Hallo, \"Welt\"", "Hallo, \""},
                         {"", "abcdefghi", "abcdefgh"},
                         {"Morvex", "", "Morvex  "},
                         {"Morvex", "X", "X       "},  // typing replaces the text entered
                         {"Morvex", "{Home}X", "XMorvex "},
                         {"abcdefg", "{Home}XY", "Xabcdefg"},  // full: Y would push h out
                         {"abcdefgh", "{Home}X", "abcdefgh"},
                         {"Morvex", "{Ins}XY", "XYrvex  "},
                         {"", "{Ins}abcdefghi", "abcdefgh"},  // nothing replaced when full
                         {"", "abcdefg X", "abcdefg "},       // the blank typed last stays
                         {"", "{Ins}abcdefg X", "abcdefg "},
                         {"Morvex", "{Ins}{Ins}X", "XMorvex "},
                     });
}

TEST(TextMask, CursorAndDeleteKeys) {
    run_cases(text8, {
                         {"Morvex", "{Right}{Right}X", "MoXrvex "},
                         {"Morvex", "{Right}{Left}X", "XMorvex "},
                         {"Morvex", "{Left}X", "XMorvex "},
                         {"Morvex", "{End}!", "Morvex! "},
                         {"Morvex", "{End}{Home}X", "XMorvex "},
                         {"Morvex", "{End}{Right}{Right}{Right}X", "Morvex X"},
                         {"abcdefgh", "{End}X", "abcdefgh"},  // after the last cell
                         {"abcdefgh", "{End}{Ins}X", "abcdefgh"},
                         {"abcdefgh", "{End}{BS}X", "abcdefgX"},
                         {"abcdefgh", "{End}{Del}", "abcdefgh"},
                         {"abcdefgh", "{End}{Left}{Ins}X", "abcdefgX"},
                         {"Morvex", "{Del}", "orvex   "},
                         {"Morvex", "{Right}{Right}{Del}{Del}", "Moex    "},
                         {"Morvex", "{End}{BS}{BS}", "Morv    "},
                         {"Morvex", "{BS}", "Morvex  "},
                         {"Morvex", "{Right}{BS}", "orvex   "},
                         {"Morvex", "{CtrlY}", "        "},
                         {"Morvex", "{CtrlY}ab", "ab      "},
                         {"Morvex", "xy{CtrlR}", "Morvex  "},
                         {"Morvex", "{CtrlY}{CtrlR}", "Morvex  "},
                         {"Morvex", "{End}xy{CtrlR}Z", "Z       "},  // as entered again
                         {"Morvex", "{F2}{F5}X", "X       "},
                     });
}

TEST(TextMask, WordKeys) {
    run_cases("llllllllllllllll",
              {
                  {"one two three", "{CtrlRight}X", "one Xtwo three  "},
                  {"one two three", "{CtrlRight}{CtrlRight}X", "one two Xthree  "},
                  {"one two three", "{CtrlRight}{CtrlRight}{CtrlRight}X", "one two threeX  "},
                  {"one two three", "{End}{CtrlLeft}X", "one two Xthree  "},
                  {"one two three", "{End}{CtrlLeft}{CtrlLeft}X", "one Xtwo three  "},
                  {"one two three", "{Right}{Right}{CtrlLeft}X", "Xone two three  "},
                  {"one two three", "{CtrlLeft}X", "Xone two three  "},
              });
}

TEST(CapitalsMask, TypedLettersBecomeCapitals) {
    run_cases("LLLLLL", {
                            {"", "abc", "ABC   "},
                            {"", "\x84\x94\x81", "\x8E\x99\x9A   "},         // äöü -> ÄÖÜ
                            {"", "\x82\xA4\x86\x87", "\x90\xA5\x8F\x80  "},  // éñåç -> ÉÑÅÇ
                            {"", "\xE1", "\xE1     "},                       // ß stays
                            {"", "a1-", "A1-   "},
                            {"quit", "{End}x", "quitX "},  // only what is typed
                        });
}

TEST(NumberMask, RightAlignedDigits) {
    run_cases("#####", {
                           {"", "125", "  125"},
                           {"", "12a3", "  123"},
                           {"", "-12", "  -12"},
                           {"", " 1", "    1"},
                           {"", "123456", "12345"},
                           {"", "12.3", "   12"},  // one part: no decimals
                           {"125", "", "  125"},
                           {"  125", "", "  125"},
                           {"  125", "7", "    7"},         // a new number replaces the old one
                           {"  125", "{Right}7", " 7125"},  // in front of the digits
                           {"12345", "{Right}7", "12345"},  // no room to insert
                           {"  125", "{End}9", " 1259"},
                           {"  125", "{Ins}{Right}{Right}9", "  925"},
                           {"  125", "{End}{BS}", "   12"},
                           {"  125", "{End}{Del}", "  125"},
                           {"  125", "{Right}{Right}{Del}", "   25"},
                           {"  125", "{CtrlY}", "     "},
                           {"  125", "{CtrlY}8", "    8"},
                           {"  125", "1{CtrlR}", "  125"},
                           {"  125", "1{CtrlR}7", "    7"},
                       });
}

// The VAT rate: whole per cent from 0 to 99, digits only.
TEST(NumberMask, VatRate) {
    run_cases("99", {
                        {"15", "7", " 7"},
                        {"15", "16", "16"},
                        {"15", "{End}{BS}", " 1"},
                        {"15", "{Ins}{Right}6", "16"},
                        {"15", "x", "15"},
                        {"15", "-7", " 7"},   // no negative rate
                        {"15", "7,5", " 7"},  // no decimals: the 5 is refused too
                        {"15", "7.5", " 7"},
                        {"15", "7,{Left}5", "57"},  // a cursor key takes the digits again
                        {"15", ",5", "15"},
                        {"15", "123", "12"},
                    });
}

// Amounts typed as people type them: a point or comma leads to the pfennigs,
// unless the cursor got there by itself; a point followed by three digits
// groups thousands; one pfennig digit means tens.
TEST(AmountMask, TypedAsPeopleType) {
    run_cases("#####.##",
              {
                  {"", "", "     .  "},
                  {"", "125", "  125.  "},
                  {"", "99999.99", "99999.99"},
                  {"", "12345,67", "12345.67"},
                  {"", "125.5", "  125.50"},
                  {"", "0,5", "    0.50"},
                  {"", "1.234,56", " 1234.56"},
                  {"", "1.234", " 1234.  "},
                  {"", "12.345", "12345.  "},
                  {"", "12.345,67", "12345.67"},
                  {"", "1.23", "    1.23"},
                  {"", "1.2", "    1.20"},
                  {"", "1,234", "    1.23"},    // a comma never groups
                  {"", "123.456", "  123.45"},  // too many DM digits to group
                  {"", "125,50", "  125.50"},
                  {"", "125.50", "  125.50"},
                  {"", "3/4", "    3.40"},
                  {"", "3(4", "    3.40"},
                  {"", "3)4", "    3.40"},
                  {"", "-5", "   -5.  "},
                  {"", "1a2b", "   12.  "},
                  {"", "123456", "12345.  "},    // no sixth DM digit
                  {"", "12345..6", "12345.60"},  // one separator per gap
                  {"", "125,5,7", "  125.57"},
                  {"  125.50", "80", "   80.  "},
                  {"  125.50", ".75", "  125.75"},
                  {"  125.50", ",7", "  125.70"},
                  {"  125.50", ",75,3", "  125.75"},
                  {"  125.50", "{Ins}{Right}{Right}{Right}9", "  195.50"},
                  {"  125.50", "{Ins}{Right}{Right}{Right}{Right}{Right}{Right}9", "  125.59"},
              });
}

// What a clerk types, what the field holds once it is left, what the paper
// shows for it (the amount as the printout reads it, the rate and the date
// as they stand) and how often the bell rang.
struct PrintedCase {
    std::string_view mask, value, keys, held, printed;
    int bells;
};

std::string printed_from(std::string_view mask, const std::string& held) {
    return mask == "#####.##" ? format_minor_units(read_minor_units(held, 2), 2) : held;
}

TEST(WhatIsPrinted, IsWhatTheFieldShows) {
    constexpr std::string_view amount = "#####.##";
    constexpr std::string_view rate = "99";
    constexpr std::string_view date = "@@.@@.@@@@";
    for (const PrintedCase& c : std::vector<PrintedCase>{
             // A DM part that does not fit refuses the digit, in either mode.
             {amount, "", "100000", "10000.  ", "10000.00", 1},
             {amount, "", "1234567", "12345.  ", "12345.00", 2},
             {amount, "", "{Ins}1234567", "12345.  ", "12345.00", 2},
             {amount, "", "12345,67", "12345.67", "12345.67", 0},
             {amount, "", "12345.67", "12345.67", "12345.67", 0},
             {amount, "", "12345{Left}{Right}67", "12345.67", "12345.67", 0},
             {amount, "", "123.456", "  123.45", "  123.45", 1},
             {amount, "", "12.3456", "12345.  ", "12345.00", 1},
             {amount, "", "12.345,67", "12345.67", "12345.67", 0},
             // One separator per gap.
             {amount, "", "12,,50", "   12.50", "   12.50", 1},
             {amount, "", "12,5,0", "   12.50", "   12.50", 1},
             {amount, "  125.50", ",75,", "  125.75", "  125.75", 1},
             {amount, "  125.50", ",7{Left}{Left},", "  125.70", "  125.70", 0},
             // The sign only in front.
             {amount, "", "1-2,50", "   12.50", "   12.50", 1},
             {amount, "", "-12,50", "  -12.50", "  -12.50", 0},
             {amount, "", "--1", "   -1.  ", "   -1.00", 1},
             {amount, "", "1,-5", "    1.50", "    1.50", 1},
             {amount, "", "-1.234,56", "-1234.56", "-1234.56", 0},
             {amount, "  -12.00", "{Home}5", "  -12.00", "  -12.00", 1},
             {amount, "  -12.00", "{Right}{Right}{Right}5", " -512.00", " -512.00", 0},
             // One printed form on leaving, whatever the mode.
             {amount, "  125.50", "{Home}{Ins}1", " 1125.50", " 1125.50", 0},
             {amount, "  125.50", "{Home}1", " 1125.50", " 1125.50", 0},
             {amount, "  125.50", "{Home}98", "98125.50", "98125.50", 0},
             {amount, "  125.50", "{Home}987", "98125.50", "98125.50", 1},
             {amount, "  125.50", "{Right}{Right}{Right}{Ins}{Del}", "   15.50", "   15.50", 0},
             {amount, "  125.50", "{End}{Left}{Ins}{Del}", "  125.50", "  125.50", 0},
             {amount, "  125.50", "{End}{Left}{Left}{Del}", "  125.00", "  125.00", 0},
             {amount, "  125.50", "{Home}{Ins}1{Right}{Del}", "  125.50", "  125.50", 0},
             {amount, "  125.50", "{End}{BS}{BS}75", "  125.75", "  125.75", 0},
             {amount, "  125.50", "{End}{BS}{BS}{BS}", "   12.  ", "   12.00", 0},
             {amount, "  125.50", "{End}1", "  125.50", "  125.50", 1},
             {amount, "  125.  ", "{End}{BS}9", "  129.  ", "  129.00", 0},
             // The rate: whole per cent, digits only.
             {rate, "15", "7,5", " 7", " 7", 2},
             {rate, "15", "7.5", " 7", " 7", 2},
             {rate, "15", "-7", " 7", " 7", 1},
             {rate, "15", "{End}{BS}{BS}9", " 9", " 9", 0},
             {rate, "15", "{Home}9", "15", "15", 1},
             {rate, " 7", "{Home}1", "17", "17", 0},
             // The date flows from part to part; the year takes no separator.
             {date, "26.12.2026", "07031995", "07.03.1995", "07.03.1995", 0},
             {date, "26.12.2026", "7.3.995", "07.03.0995", "07.03.0995", 0},
             {date, "26.12.2026", "7.3.1995.", "07.03.1995", "07.03.1995", 1},
             {date, "26.12.2026", "7.3.19.95", "07.03.1995", "07.03.1995", 1},
             {date, "26.12.2026", "{End}{BS}{BS}98", "26.12.2098", "26.12.2098", 0},
             // A text field entered with the keyboard is replaced by what is typed.
             {"llllllll", "Meier", "Schulz", "Schulz  ", "Schulz  ", 0},
             {"llllllll", "Meier", "{End}in", "Meierin ", "Meierin ", 0},
         }) {
        SCOPED_TRACE(::testing::Message() << "mask \"" << c.mask << "\", value \"" << c.value
                                          << "\", keys \"" << c.keys << "\"");
        const Edited edited = edit_alone(c.mask, c.value, c.keys);
        EXPECT_EQ(edited.value, c.held);
        EXPECT_EQ(printed_from(c.mask, edited.value), c.printed);
        EXPECT_EQ(edited.bells, c.bells);
    }
}

// Every short run of editing keys over filled amounts: once the field is
// left, its text is in the one printed form, and reads back as the number
// it shows.
TEST(WhatIsPrinted, EveryEditingKeyLeavesAnAmountThatReadsAsShown) {
    const std::vector<Key> editing_keys{
        Key::scan(keys::left),
        Key::scan(keys::right),
        Key::scan(keys::home),
        Key::scan(keys::end),
        Key::scan(keys::insert),
        Key::scan(keys::del),
        Key::character(keys::backspace),
        Key::scan(keys::ctrl_left),
        Key::scan(keys::ctrl_right),
        Key::character(keys::ctrl_y),
        Key::character(keys::ctrl_r),
        Key::character('1'),
        Key::character('-'),
        Key::character('.'),
        Key::character(','),
        Key::character(' '),
    };
    const std::regex printed_form(R"( *(-?)([0-9]*)\.([0-9]{2}|  ))");
    const std::size_t count = editing_keys.size();
    for (const std::string_view value : {"  125.50", "-1234.05", "99999.99", "     .  "}) {
        for (std::size_t run = 0; run < count * count * count * count; ++run) {
            FieldEditor editor("#####.##", value, true);
            for (std::size_t k = run, i = 0; i < 4; ++i, k /= count) {
                editor.handle(editing_keys[k % count]);
            }
            const std::string held = editor.finish();
            std::smatch parts;
            const bool in_form = std::regex_match(held, parts, printed_form);
            std::int64_t shown = 0;
            if (in_form) {
                const std::string dm = parts[2].str();
                const std::string pf = parts[3].str();
                shown = (dm.empty() ? 0 : std::stoll(dm)) * 100 + (pf == "  " ? 0 : std::stoll(pf));
                if (parts[1].length() > 0) shown = -shown;
            }
            if (!in_form || read_minor_units(held, 2) != shown) {
                FAIL() << "from \"" << value << "\", run " << run << ": \"" << held << "\"";
            }
        }
    }
}

// Each part of the date is replaced by what is typed into it and keeps its
// value otherwise; a separator leads from the day to the month to the year
// and back.
TEST(ZeroFillMask, DateParts) {
    run_cases("@@.@@.@@@@", {
                                {"26.12.2026", "24.12.2026", "24.12.2026"},
                                {"26.12.2026", "7.3.1995", "07.03.1995"},
                                {"26.12.2026", "25{Enter}", "25.12.2026"},
                                {"26.12.2026", "7.3.", "07.03.2026"},
                                {"26.12.2026", "07031995", "07.03.1995"},
                                {"26.12.2026", "7.3.95", "07.03.1995"},
                                {"26.12.2026", "7.3.69", "07.03.1969"},
                                {"26.12.2026", "7.3.68", "07.03.2068"},
                                {"26.12.2026", "1.1.00", "01.01.2000"},
                                {"26.12.2026", "7.3.195", "07.03.0195"},
                                {"26.12.2026", "24/12,2026", "24.12.2026"},
                                {"26.12.2026", ".3", "26.03.2026"},
                                {"26.12.2026", "..2027", "26.12.2027"},
                                {"26.12.2026", "7.3.1995.8", "07.03.1995"},
                                {"26.12.2026", "", "26.12.2026"},
                                {"", "24121999", "24.12.1999"},
                                {"", "7", "07.00.0000"},
                                {"", "a1", "01.00.0000"},
                                {"", "-1", "-1.00.0000"},
                                {"", "1.5", "01.05.0000"},
                                {"07.03.1995", "{CtrlY}", "00.00.0000"},
                                {"07.03.1995", "{Ins}{Right}{Right}{Right}.9", "07.03.9995"},
                                {"07.03.1995", "{Ins}{Right}{Right}{Right}4", "07.04.1995"},
                                {"24.12.1999", "{Right}{Right}{BS}", "02.12.1999"},
                                {"07.03.1995", "{Ins}{CtrlRight}{CtrlRight}2", "07.03.2995"},
                            });
}

// A key the field refuses rings the bell once; every other key is silent.
TEST(RefusedKeys, RingTheBellOnce) {
    struct Case {
        std::string_view mask, value, keys;
        int bells;
    };
    for (const Case& c : std::vector<Case>{
             {"#####.##", "", "1x2", 1},        // a letter in a number
             {"#####.##", "", "123456789", 4},  // no sixth DM digit: 6 to 9
             {"#####.##", "", "99999.99", 0},   // the point is the move already made
             {"#####.##", "", "1.234,56", 0},
             {"#####.##", "", "123.456", 1},  // too many DM digits to group
             {"99", "15", "7.", 1},           // nowhere to go from the one part
             {"99", "15", "7,5", 2},
             {"99", "15", "-", 1},
             {"#####", "12345", "{Right}7", 1},        // no room to insert
             {"llllllll", "abcdefgh", "{Home}XY", 2},  // the full text part
             {"llllllll", "abcdefgh", "{Ins}XY", 0},   // overwriting
             {"llllllll", "", "abcdefghij", 2},        // typed past the end
             {"llllllll", "", "{Ins}abcdefg X", 1},    // the blank in the last cell stays
             {"llllllll", "", "a{Tab}{F2}{Left}{BS}{Del}", 0},
             {"@@.@@.@@@@", "26.12.2026", "24.12.2026", 0},
             {"@@.@@.@@@@", "26.12.2026", "7.3.1995x", 1},
         }) {
        SCOPED_TRACE(::testing::Message() << c.mask << " \"" << c.value << "\" " << c.keys);
        EXPECT_EQ(edit_alone(c.mask, c.value, c.keys).bells, c.bells);
    }
}

// A text that came at once, pasted or typed as one character, after the
// keys: what the field makes of it and how often the bell rang for it.
struct ArrivedCase {
    std::string_view mask, value, keys;
    ArrivedText text;
    std::string_view expected;
    int bells;
};

void PrintTo(const ArrivedCase& c, std::ostream* os) {
    *os << "mask \"" << c.mask << "\", value \"" << c.value << "\", keys \"" << c.keys << "\", "
        << (c.text.pasted ? "pasted" : "typed") << " \"" << c.text.cp437 << "\"";
}

class ArrivedTextInAField : public ::testing::TestWithParam<ArrivedCase> {};

TEST_P(ArrivedTextInAField, IsTypedIntoItWithOneBellAtMost) {
    const ArrivedCase& c = GetParam();
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    for (const Key& key : key_script(c.keys)) presenter.add_keys({key});
    c.text.pasted ? presenter.add_paste(c.text.cp437) : presenter.add_spelled(c.text.cp437);
    presenter.add_keys({Key::character(keys::esc)});

    std::vector<FormField> form{{field_row, field_col, std::string(c.mask), std::string(c.value)}};
    const FormEnd end = toolkit.edit_form(form, 1, {.edit_attr = 0x1F});
    EXPECT_EQ(end.key, Key::character(keys::esc)) << "no pasted byte ends the form";
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(form[0].value, c.expected);
    EXPECT_EQ(presenter.bells(), c.bells);
}

ArrivedText pasted(std::string_view text) { return {std::string(text), true}; }
ArrivedText typed(std::string_view text) { return {std::string(text), false}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ArrivedTextInAField, ::testing::Values(
    // Line ends and tabs become blanks; the text replaces a field just entered.
    ArrivedCase{"llllllll", "Morvex", "", pasted("ab\r\ncd"), "ab cd   ", 0},
    ArrivedCase{"llllllll", "", "", pasted("ab\ncd\te"), "ab cd e ", 0},
    ArrivedCase{"llllllll", "Morvex", "{End}", pasted(" A"), "Morvex A", 0},
    // What does not fit is refused, once.
    ArrivedCase{"llllllll", "", "", pasted("Hans\rMeier\rStr. 1"), "Hans Mei", 1},
    ArrivedCase{"llllllll", "abcdefgh", "{End}", pasted("xyz"), "abcdefgh", 1},
    // Control codes are text here: no Backspace, no Esc, no Enter.
    ArrivedCase{"llllllll", "", "", pasted("a\x08" "b\x1b" "c"), "abc     ", 1},
    ArrivedCase{"llllllll", "", "", pasted("a\x1a" "b"), "ab      ", 1},
    ArrivedCase{"LLLLLLLL", "", "", pasted("k\x94ln"), "K\x99LN    ", 0},
    // A number takes what its typing rules take.
    ArrivedCase{"#####.##", "", "", pasted("12,50"), "   12.50", 0},
    ArrivedCase{"#####.##", "", "", pasted("12,50 EUR"), "   12.50", 1},
    ArrivedCase{"#####.##", "", "", pasted("1.234,56"), " 1234.56", 0},
    ArrivedCase{"@@.@@.@@@@", "26.12.2026", "", pasted("7.3.1995"), "07.03.1995", 0},
    // A typed character the code page spells in several rings once.
    ArrivedCase{"#####.##", "", "12", typed("EUR"), "   12.  ", 1},
    ArrivedCase{"llllllll", "", "12", typed("EUR"), "12EUR   ", 0},
    ArrivedCase{"llllllll", "", "123456", typed("EUR"), "123456EU", 1}));
// clang-format on

// What the screen shows while the cursor is still in the field.
TEST(AlignOnLeavingAPart, OnlyThePartLeftIsAligned) {
    struct Case {
        std::string_view mask, keys, shown;
    };
    for (const Case& c : std::vector<Case>{
             {"#####.##", "125", "125  .  "},
             {"#####.##", "125.5", "  125.5 "},
             {"@@.@@.@@@@", "1{Right}", "01.  .    "},
             {"@@.@@.@@@@", "1{Right}{Right}{Right}", "01.00.    "},
             {"#####", "125", "125  "},
         }) {
        SCOPED_TRACE(::testing::Message() << c.mask << " " << c.keys);
        EXPECT_EQ(edit_alone(c.mask, "", c.keys).shown_while_editing, c.shown);
    }
}

TEST(FixedText, StaysInTheValue) {
    run_cases("ll-ll", {
                           {"", "abcd", "ab-cd"},
                           {"ab+cd", "", "ab-cd"},
                           {"", "ab{Right}", "ab-  "},
                       });
    run_cases("(##)", {
                          {"", "7", "( 7)"},
                          {"", "12", "(12)"},
                      });
}

}  // namespace
}  // namespace velmora
