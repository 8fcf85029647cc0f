// The currency setting as a user gives it: on the command line, in the
// environment or both, and a value the programs do not know.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

// One of the two programs the tests below run on. path is a function, called when a session is set
// up, and PrintTo makes GoogleTest show the name and not the raw bytes of the struct.
struct Program {
    const char* name;
    std::string (*path)();
    friend void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }
};

class CurrencySetting : public ::testing::TestWithParam<Program> {
protected:
    SessionOptions started(const TempFolder& dir, std::vector<std::string> args,
                           std::map<std::string, std::string> env) {
        SessionOptions o = program_in(dir, GetParam().path(), std::move(args));
        // insert leaves existing entries alone, so a variable that program_in has already set
        // would win over the one in env. The printer on the next line is assigned and replaces
        // whatever was there.
        o.env.insert(env.begin(), env.end());
        o.env["VELMORA_PRINTER"] = "receipts.prn";
        return o;
    }
};

// A setting that must be refused. args and env can both be filled, to show which of the two the
// message blames.
struct Refused {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string message;  // on standard error, after "PROGRAM: "
};

TEST_P(CurrencySetting, AnUnknownValueIsRefusedBeforeTheTerminalIsTouched) {
    const std::string allowed = ": unbekannte Währung, erlaubt sind EUR und DM";
    const std::vector<Refused> cases{
        {{"--currency", "USD"}, {}, "--currency \"USD\"" + allowed},
        {{"--currency=eur"}, {}, "--currency \"eur\"" + allowed},
        {{}, {{"VELMORA_CURRENCY", "Euro"}}, "VELMORA_CURRENCY=\"Euro\"" + allowed},
        {{"--currency", "ATS"}, {{"VELMORA_CURRENCY", "EUR"}}, "--currency \"ATS\"" + allowed},
        {{"--currency"}, {}, "--currency braucht eine Währung: EUR oder DM"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.message);
        TempFolder dir;
        PtySession s(started(dir, c.args, c.env));
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << s.screen().dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 2);
        EXPECT_EQ(s.output(), "") << "the terminal was written to";
        const termios now = s.terminal_modes();
        EXPECT_EQ(now.c_lflag, s.initial_modes().c_lflag);
        const std::string said = s.stderr_text();
        EXPECT_EQ(said.substr(0, said.find('\n')), std::string(GetParam().name) + ": " + c.message);
        EXPECT_FALSE(dir.exists("quittung.dat")) << "started anyway";
    }
}

struct Chosen {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string vat_label;  // row 14 from column 62, the starting rate in it
};

// An option naming the default counts too: --currency=DM against VELMORA_CURRENCY=EUR must give DM
// and 15%, not EUR and 19%.
TEST_P(CurrencySetting, TheOptionWinsOverTheEnvironmentAndDmIsTheDefault) {
    const std::vector<Chosen> cases{
        {{}, {}, "DM 15% MwSt"},
        {{"--currency", "EUR"}, {}, "EUR 19% MwSt"},
        {{}, {{"VELMORA_CURRENCY", "EUR"}}, "EUR 19% MwSt"},
        {{"--currency=DM"}, {{"VELMORA_CURRENCY", "EUR"}}, "DM 15% MwSt"},
        {{"--currency", "EUR"}, {{"VELMORA_CURRENCY", "DM"}}, "EUR 19% MwSt"},
    };
    for (const Chosen& c : cases) {
        SCOPED_TRACE(c.vat_label + " with " + std::to_string(c.args.size()) + " arguments");
        TempFolder dir;
        dir.write("quittung.dat", default_settings);
        PtySession s(started(dir, c.args, c.env));
        ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
            << s.screen().dump();
        // size() counts bytes, which equals the number of columns here because the labels are
        // plain ASCII.
        EXPECT_EQ(s.screen().text(14, 62, static_cast<int>(c.vat_label.size())), c.vat_label);
        expect_esc_ends(s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CurrencySetting,
    ::testing::Values(Program{"velmora", velmora_program}, Program{"velmora-b", velmora_b_program}),
    [](const testing::TestParamInfo<Program>& param_info) {
        // GoogleTest takes only letters, digits and underscores in the name of a test, hence
        // velmora_b and not velmora-b.
        return std::string(param_info.param.path == velmora_program ? "velmora" : "velmora_b");
    });

// The euro form on a real terminal: the labels, the rate field one column
// further right in the edit colour, F1 naming the currency, and a receipt
// printed in euro.
TEST(EuroReceipt, TheFormAndThePrintout) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    SessionOptions o =
        at_time(program_in(dir, velmora_b_program(), {"--currency", "EUR"}), "2026-03-07 10:00:00");
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(13, 62, 9), "EUR Netto");
    EXPECT_EQ(s.screen().text(14, 62, 12), "EUR 19% MwSt");
    EXPECT_EQ(s.screen().text(15, 62, 10), "EUR BRUTTO");
    EXPECT_EQ(s.screen().text(13, 71, 5), "    │");
    for (int col = 62; col <= 73; ++col) EXPECT_EQ(pc_attribute(s.screen(), 14, col), 0x74) << col;

    s.press(Key::f1);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(3, 5, 18) == "Tasten im Formular";
    })) << s.screen().dump();
    EXPECT_NE(
        flat_text(s.screen()).find("Währung EUR; umstellen mit --currency DM oder in velmora.conf"),
        std::string::npos)
        << s.screen().dump();
    s.send("x");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();

    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.cursor().visible && v.cursor().row == 14 && pc_attribute(v, 14, 66) == 0x1F;
    })) << s.screen().dump();
    EXPECT_EQ(pc_attribute(s.screen(), 14, 65), 0x74);
    EXPECT_EQ(pc_attribute(s.screen(), 14, 67), 0x1F);
    EXPECT_EQ(pc_attribute(s.screen(), 14, 68), 0x74);
    s.press(Key::up);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();

    type_receipt(s);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for_text(19, 46, "Wieviele Quittungen")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(13, 53, 8), "  105.46");
    EXPECT_EQ(s.screen().text(14, 53, 8), "   20.04");
    s.send("1");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 5) && v.text(19, 46, 19) != "Wieviele Quittungen";
    })) << s.screen().dump();

    const std::string printed = dir.read("receipts.prn");
    for (const char* line :
         {"\r\n                                 NETTOBETRAG     105.46 EUR\r\n",
          "\r\n                                    19% MWST      20.04 EUR\r\n",
          "\r\n                                   ENDBETRAG     125.50 EUR\r\n"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line << readable_bytes(printed);
    }
    EXPECT_EQ(printed.find(" DM\r\n"), std::string::npos) << readable_bytes(printed);
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")),
              readable_bytes(fixture_bytes("07.03.2026{4* }Müller & Söhne, \"Bau\"{17* }{4* }"
                                           "{2* }125.50 EUR{CRLF}")));
    EXPECT_EQ(s.screen().text(14, 66, 2), "19") << "the rate starts afresh";
    expect_esc_ends(s);
}

}  // namespace
}  // namespace velmora::e2e
