// Keyboard bytes the locale has no character for, typed into velmora and
// zeilex: they are dropped, the keys after them act, and only the program's
// own end key ends it.
#include <gtest/gtest.h>

#include "common/launch_token.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/latin1_locale.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

constexpr std::string_view ctrl_y = "\x19";  // blanks the field

// Field n is being edited. Without UTF-8 the title line shows stand-ins
// for its glyphs, so only the field itself is looked at.
bool in_field(const VtermScreen& s, int n) {
    const Field& f = fields[n];
    return s.cursor().visible && s.cursor().row == f.row && s.cursor().col >= f.col &&
           s.cursor().col <= f.col + f.width && pc_attribute(s, f.row, f.col) == 0x1F &&
           pc_attribute(s, f.row, f.col + f.width - 1) == 0x1F;
}

// The end key ended the program, with status 0 and no message.
void expect_ended_well(PtySession& s, std::string_view end_key) {
    auto st = s.wait_exit(2s);
    ASSERT_TRUE(st) << end_key << " did not end the program\n" << s.screen().dump();
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 0);
    EXPECT_EQ(s.stderr_text(), "");
}

struct StrayBytes {
    const char* name;
    const char* lang;
    std::string bytes;  // typed between an A and a Z
    std::string kept;   // what the field holds of A, the bytes and Z
    friend void PrintTo(const StrayBytes& b, std::ostream* os) { *os << b.name; }
};

const StrayBytes stray_bytes[] = {
    {"Latin1AeUnderC", "C", "\xE4", "AZ"},
    {"Latin1AeUnderUtf8", "C.UTF-8", "\xE4", "AZ"},
    {"FFUnderUtf8", "C.UTF-8", "\xFF", "AZ"},
};

class VelmoraStrayBytes : public ::testing::TestWithParam<StrayBytes> {};

TEST_P(VelmoraStrayBytes, AreDroppedTheNextKeysActAndEscEnds) {
    TempFolder dir;
    SessionOptions o = program_in(dir, velmora_program());
    o.lang = GetParam().lang;
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return in_field(v, 1); }))
        << s.screen().dump();
    s.send(ctrl_y);
    s.send("A" + GetParam().bytes + "Z");
    ASSERT_TRUE(s.wait_for_text(8, 9, GetParam().kept + " ")) << s.screen().dump();

    // The bytes alone, then a cursor key: the key still moves on.
    s.send(GetParam().bytes);
    s.press(Key::down);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return in_field(v, 2); }))
        << s.stderr_text() << s.screen().dump();
    s.send(GetParam().bytes);
    s.press(Key::escape);
    expect_ended_well(s, "Esc");
    expect_terminal_handed_back(s);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, VelmoraStrayBytes, ::testing::ValuesIn(stray_bytes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class ZeilexStrayBytes : public ::testing::TestWithParam<StrayBytes> {};

TEST_P(ZeilexStrayBytes, AreDroppedTheNextKeysActAndF10Ends) {
    TempFolder dir;
    const std::string file = "erste Zeile\r\nzweite Zeile\r\n";
    dir.write("liste.txt", file);
    SessionOptions o = program_in(dir, zeilex_program(), {"liste.txt", std::string(launch_token)});
    o.lang = GetParam().lang;
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(2, 1, 12) == "erste Zeile ";
    })) << s.screen().dump();

    s.send(GetParam().bytes);
    s.press(Key::down);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(2, 1, 13) == "zweite Zeile ";
    })) << s.stderr_text()
        << s.screen().dump();
    s.send(GetParam().bytes);
    s.press(Key::up);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(2, 1, 12) == "erste Zeile ";
    })) << s.stderr_text()
        << s.screen().dump();
    s.send(GetParam().bytes);
    s.press(Key::f10);
    expect_ended_well(s, "F10");
    EXPECT_EQ(dir.read("liste.txt"), file);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, ZeilexStrayBytes, ::testing::ValuesIn(stray_bytes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A real end of input still ends either program: a closed terminal, with
// the hang-up signal ignored as under nohup, so that the reads end.
TEST(Keyboard, AClosedTerminalEndsEitherProgramWithAMessage) {
    struct Program {
        const char* name;
        std::string path;
        std::string args;
        bool (*ready)(const VtermScreen&);
    };
    const Program programs[] = {
        {"velmora", velmora_program(), "", [](const VtermScreen& v) { return in_field(v, 1); }},
        {"zeilex", zeilex_program(), " liste.txt " + std::string(launch_token),
         [](const VtermScreen& v) { return v.text(2, 1, 11) == "erste Zeile"; }},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        TempFolder dir;
        dir.write("liste.txt", "erste Zeile\r\n");
        SessionOptions o =
            program_in(dir, "/bin/sh", {"-c", "trap '' HUP; exec \"$PROGRAM\"" + p.args});
        o.env["PROGRAM"] = p.path;
        PtySession s(o);
        ASSERT_TRUE(s.wait_settled(p.ready)) << s.screen().dump();
        s.send("\xE4");  // half a character: the end must not wait for the rest
        s.hang_up();
        auto st = s.wait_exit(2s);
        ASSERT_TRUE(st) << "still running without a terminal";
        EXPECT_TRUE(st->exited);
        EXPECT_EQ(st->code, 1);
        EXPECT_EQ(s.stderr_text(),
                  std::string(p.name) + ": Das Terminal liefert keine Eingabe mehr.\n");
    }
}

// Letters typed under a locale that is not UTF-8 reach the payer list in
// code page 437: a Latin-1 locale's own bytes (ü is FC), and under the C
// locale, which has no letters above ASCII, the UTF-8 that terminals send.
struct TypedLetters {
    const char* name;
    const char* lang;
    std::string payer;
    friend void PrintTo(const TypedLetters& t, std::ostream* os) { *os << t.name; }
};

class LettersInLocale : public ::testing::TestWithParam<TypedLetters> {};

TEST_P(LettersInLocale, ReachThePayerList) {
    TempFolder locales;
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-03-07 10:00:00");
    o.lang = GetParam().lang;
    if (o.lang == test::latin1_locale_name) {
        test::build_latin1_locale(locales.path());
        o.env["LOCPATH"] = locales.path().string();
    }
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return in_field(v, 5); }))
        << s.screen().dump();
    s.send("10");
    s.press(Key::enter, 2);  // through the rate to the payer
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return in_field(v, 7); }))
        << s.screen().dump();
    s.send(GetParam().payer);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return flat_text(v).find("Wieviele Quittungen") != std::string::npos;
    })) << s.screen().dump();
    s.send("1");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return in_field(v, 5); }))
        << s.screen().dump();
    EXPECT_NE(dir.read("quittung.adr").find("M\x81ller \x8Erger"), std::string::npos)
        << readable_bytes(dir.read("quittung.adr"));
    s.press(Key::escape);
    expect_ended_well(s, "Esc");
}

const TypedLetters typed_letters[] = {
    {"Latin1", test::latin1_locale_name, "M\xFCller \xC4rger"},
    {"Utf8UnderC", "C", "M\xC3\xBCller \xC3\x84rger"},
};

INSTANTIATE_TEST_SUITE_P(Keyboard, LettersInLocale, ::testing::ValuesIn(typed_letters),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmora::e2e
