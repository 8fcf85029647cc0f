/*
 * Checks where PrinterChannel puts CR LF, against the bytes a RecordingPrinter receives. Each
 * LineRule case sends its items one by one, ends the line once and compares the whole byte stream.
 * Two rules meet in the cases: an item that would not fit goes to a new line first, and a line
 * that reaches 80 printable bytes is ended at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receipt/printer_channel.h"
#include "tests/receipt/receipt_harness.h"

namespace velmora {
namespace {

using test::RecordingPrinter;

struct LineRuleCase {
    std::string name;
    std::vector<std::string> items;  // one line
    std::string printed;
};

// Lets a failing case show its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LineRuleCase& c) { return out << c.name; }

class LineRule : public ::testing::TestWithParam<LineRuleCase> {};

TEST_P(LineRule, BreaksAsThePrinterDoes) {
    RecordingPrinter port;
    PrinterChannel channel(port);
    // With no items the loop sends nothing, so the CR LF of end_line stands alone.
    for (const std::string& item : GetParam().items) channel.send_item(item);
    channel.end_line();
    EXPECT_EQ(port.received, GetParam().printed);
}

const std::string x79(79, 'x');
const std::string x80(80, 'x');

// The fit test uses the item's full length: 79 + 1 = 80 stays, 79 + 2 = 81 moves, even if one of
// the two is a control byte. The "\x0F" "a" literals are split because the a would otherwise be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Edges, LineRule,
    ::testing::Values(LineRuleCase{"short_line", {"ab", "cd"}, "abcd\r\n"},
                      LineRuleCase{"empty_line", {}, "\r\n"},
                      // The 80th printable byte brings its own CR LF, then the line's own.
                      LineRuleCase{"exactly_80", {x80}, x80 + "\r\n\r\n"},
                      LineRuleCase{"80_in_two_items", {x79, "y"}, x79 + "y\r\n\r\n"},
                      LineRuleCase{"item_that_would_pass_80", {x79, "yz"}, x79 + "\r\nyz\r\n"},
                      LineRuleCase{"item_that_just_fits",
                                   {std::string(70, 'x'), std::string(10, 'y')},
                                   std::string(70, 'x') + std::string(10, 'y') + "\r\n\r\n"},
                      // Longer than a line: no CR LF first, broken at every 80th byte.
                      LineRuleCase{"item_longer_than_80",
                                   {"ab", std::string(81, 'y')},
                                   "ab" + std::string(78, 'y') + "\r\n" + "yyy\r\n"},
                      // Control bytes count in the item's length but not on the line.
                      LineRuleCase{"control_byte_fits", {x79, "\x0F"}, x79 + "\x0F\r\n"},
                      LineRuleCase{"control_bytes_push_an_item",
                                   {x79,
                                    "\x0F"
                                    "a"},
                                   x79 + "\r\n\x0F"
                                         "a\r\n"},
                      LineRuleCase{
                          "control_bytes_do_not_count",
                          {std::string(40, 'x'), "\x0F", std::string(39, 'y'), "\x12"},
                          std::string(40, 'x') + "\x0F" + std::string(39, 'y') + "\x12\r\n"},
                      LineRuleCase{"item_of_80_with_a_control_byte_after_one_printable",
                                   {"a", "\x0F" + x79},
                                   "a\r\n\x0F" + x79 + "\r\n"}));

// 60 + 60 is more than 80, so a column count carried over from the first line would put an extra
// CR LF before the y item.
TEST(PrinterChannel, StartsEveryLineAtColumnOne) {
    RecordingPrinter port;
    PrinterChannel channel(port);
    channel.send_item(std::string(60, 'x'));
    channel.end_line();
    channel.send_item(std::string(60, 'y'));
    channel.end_line();
    EXPECT_EQ(port.received, std::string(60, 'x') + "\r\n" + std::string(60, 'y') + "\r\n");
}

}  // namespace
}  // namespace velmora
