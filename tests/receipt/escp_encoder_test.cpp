// The ESC/P encoder: the items a styled line is sent as, every byte
// written out here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receipt/escp_encoder.h"

namespace velmora {
namespace {

using Items = std::vector<std::string>;

struct EncoderCase {
    const char* name;
    StyledLine line;
    Items items;
};

const Style bold{.bold = true};
const Style condensed_bold{.condensed = true, .bold = true};

TEST(EscpEncoder, SendsEachRunAndEachSwitchOfStyleAsAnItem) {
    const EncoderCase cases[] = {
        {"an empty line", {}, {}},
        {"plain text", {{{"Morvex"}}}, {"Morvex"}},
        {"spans of a run are one item", {{{"  ", "Morvex", "-----"}}}, {"  Morvex-----"}},
        {"a condensed run between plain ones",
         {{{"  "}}, {{"klein"}, condensed_style}, {{"normal"}}},
         {"  ", "\x0F", "klein", "\x12", "normal"}},
        {"a run that takes its switch",
         {{{"klein"}, condensed_style}, {{"  Titel"}, plain_style, true}},
         {"\x0F", "klein", "\x12  Titel"}},
        {"a line that ends condensed switches back",
         {{{"  "}}, {{"klein"}, condensed_style}},
         {"  ", "\x0F", "klein", "\x12"}},
        {"double width", {{{"breit"}, {.double_width = true}}}, {"\033W1", "breit", "\033W0"}},
        {"bold", {{{"fett"}, bold}}, {"\033E", "fett", "\033F"}},
        {"underline", {{{"unten"}, {.underline = true}}}, {"\033-1", "unten", "\033-0"}},
        {"features switch off before others switch on",
         {{{"a"}, condensed_bold}, {{"b"}, {.double_width = true}}},
         {"\x0F\033E", "a", "\x12\033F\033W1", "b", "\033W0"}},
        {"only what changes is switched",
         {{{"a"}, condensed_bold}, {{"b"}, bold}},
         {"\x0F\033E", "a", "\x12", "b", "\033F"}},
        {"rules are line-drawing characters",
         {{{"  ", Rule{RuleKind::single, 3}, Rule{RuleKind::double_line, 2}}}},
         {"  \xC4\xC4\xC4\xCD\xCD"}},
    };
    for (const EncoderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escp_items(c.line), c.items);
    }
}

TEST(EscpEncoder, EndsAJobByResetOrFormFeed) {
    EXPECT_EQ(escp_job_end(JobEnd::reset_printer), "\x1B@");
    EXPECT_EQ(escp_job_end(JobEnd::form_feed), "\x0C");
}

}  // namespace
}  // namespace velmora
