// read_number, read_minor_units, the pictures and the copy count on any text:
// nothing crashes or reads past the text, and the reading rule's
// invariants hold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "fuzz/fuzz_support.h"
#include "receipt/copies_prompt.h"

namespace {

using velmora::fuzz::check;

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A picture of cents as the form, the paper and the payer list show it.
void check_amount_text(std::int64_t cents) {
    const std::string shown = velmora::format_minor_units(cents, 2);
    if (shown.starts_with('%')) {
        check(shown.size() > 1, "an overflowing amount shows its number");
        return;
    }
    check(shown.size() == 8, "an amount fills the eight places of its picture");
    check(shown[5] == '.', "the point stands in the sixth place");
    check(shown.find_first_not_of(' ') != std::string::npos, "an amount is never blank");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        check(c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9'),
              "an amount holds blanks, a sign, digits and the point only");
    }
    check(velmora::read_minor_units(shown, 2) == cents, "a picture reads back as its amount");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = velmora::read_number(text);
    check(!std::isnan(value), "a text never reads as NaN");

    // Leading blanks are skipped, and a comma always ends the number.
    check(same(velmora::read_number(" " + text), value), "a leading blank changes nothing");
    check(same(velmora::read_number(text + ",9"), value), "text after a comma is not read");
    const std::size_t start = text.find_first_not_of(" \t\n");
    if (start != std::string::npos && text[start] != '+' && text[start] != '-') {
        const double negative = velmora::read_number("-" + text.substr(start));
        check(same(negative, value == 0 ? 0.0 : -value), "a minus sign negates");
    }

    // In whole cents what read_number gives, wherever the number has no
    // exponent and at most two decimals.
    const std::int64_t cents = velmora::read_minor_units(text, 2);
    check(velmora::read_minor_units(" " + text, 2) == cents, "a leading blank changes no cent");
    check_amount_text(cents);
    if (size >= sizeof(std::int64_t)) {
        std::int64_t bits;
        std::memcpy(&bits, data, sizeof bits);
        check_amount_text(bits);
    }
    const std::size_t point = text.find('.');
    const bool short_fraction =
        point == std::string::npos ||
        std::min(text.find_first_not_of("0123456789", point + 1), text.size()) <= point + 3;
    if (std::fabs(value) < 1e9 && short_fraction &&
        text.find_first_of("eEdD") == std::string::npos) {
        check(static_cast<double>(cents) == std::round(value * 100), "cents are read_number's");
    }

    // The copies prompt's reading: whole copies, none below one.
    const std::uint64_t copies = velmora::copy_count(text);
    if (!(value >= 1)) {
        check(copies == 0, "no copy below one");
    } else if (value < 1e6) {
        check(copies == static_cast<std::uint64_t>(std::floor(value)), "the whole part counts");
    }
    return 0;
}
