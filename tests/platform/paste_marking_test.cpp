#include "platform/terminal/paste_marking.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_name.h"

namespace velmora {
namespace {

struct MarkingCase {
    std::string be, bd;  // the terminfo entry's
    std::string term;
    bool marked;
};

void PrintTo(const MarkingCase& c, std::ostream* os) {
    *os << "TERM=" << c.term << (c.be.empty() ? " without BE" : " with BE");
}

class PasteMarkingFor : public ::testing::TestWithParam<MarkingCase> {};

TEST_P(PasteMarkingFor, ComesFromTerminfoOrTheTerminalsName) {
    const MarkingCase& c = GetParam();
    TerminalCaps caps;
    caps.be = c.be;
    caps.bd = c.bd;
    const PasteMarking marking = paste_marking(caps, c.term);
    if (!c.marked) {
        EXPECT_EQ(marking.on, "");
        EXPECT_EQ(marking.off, "");
        return;
    }
    EXPECT_EQ(marking.on, c.be.empty() ? "\x1b[?2004h" : c.be);
    EXPECT_EQ(marking.off, c.bd.empty() ? "\x1b[?2004l" : c.bd);
}

const std::string be = "\x1b[?2004h";
const std::string bd = "\x1b[?2004l";

INSTANTIATE_TEST_SUITE_P(Terminals, PasteMarkingFor,
                         ::testing::Values(MarkingCase{be, bd, "xterm-256color", true},
                                           MarkingCase{"\x1b[?9h", "\x1b[?9l", "foot", true},
                                           MarkingCase{"", "", "screen", true},
                                           MarkingCase{"", "", "screen.xterm-256color", true},
                                           MarkingCase{"", "", "tmux-256color", true},
                                           MarkingCase{"", "", "xterm", true},
                                           MarkingCase{"", "", "linux", false},
                                           MarkingCase{"", "", "vt100", false},
                                           MarkingCase{"", "", "xtermish", false},
                                           MarkingCase{"", "", "", false}),
                         [](const ::testing::TestParamInfo<MarkingCase>& param_info) {
                             const MarkingCase& c = param_info.param;
                             return test::test_name((c.term.empty() ? "no_TERM" : c.term) +
                                                    (c.be.empty() ? "" : "_terminfo"));
                         });

}  // namespace
}  // namespace velmora
