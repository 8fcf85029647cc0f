#include "receipt/amount_words.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "common/capitals.h"

namespace velmora {
namespace {

// Rows ones, teens, tens; index 0 to 9. CP437 text.
const std::array<std::array<std::string_view, 10>, 3> number_words{{
    {"null", "ein", "zwei", "drei", "vier", "f\x81nf", "sechs", "sieben", "acht", "neun"},
    // "zwölf", "fünfzehn"
    {"zehn", "elf", "zw\x94lf", "dreizehn", "vierzehn", "f\x81nfzehn", "sechzehn", "siebzehn",
     "achtzehn", "neunzehn"},
    // "dreißig", "fünfzig"
    {"null", "zehn", "zwanzig", "drei\xE1ig", "vierzig", "f\x81nfzig", "sechzig", "siebzig",
     "achtzig", "neunzig"},
}};

const auto& ones = number_words[0];
const auto& teens = number_words[1];
const auto& tens = number_words[2];

constexpr std::string_view zero_words = "**null**";

// A group of three digits and the words added to it when it is not empty.
struct Scale {
    std::uint64_t unit;
    std::string_view singular;  // the group's last two digits are 01
    std::string_view plural;
};

constexpr std::array<Scale, 5> scales{{
    {1'000'000'000'000, "e Billion ", " Billionen "},
    {1'000'000'000, "e Milliarde ", " Milliarden "},
    {1'000'000, "e Million ", " Millionen "},
    {1'000, "tausend", "tausend"},
    {1, "e", ""},
}};

constexpr double first_beyond_range = 1e15;

constexpr std::uint8_t words_attr = 0x7E;
constexpr int words_row = 13;
constexpr int words_col = 9;
// Columns 9 to 52: the net amount stands from column 53 on the same row.
constexpr std::size_t words_first_row_width = 44;

}  // namespace

std::string spell_group(int number) {
    const auto h = static_cast<std::size_t>(number / 100);
    const auto t = static_cast<std::size_t>(number / 10 % 10);
    const auto o = static_cast<std::size_t>(number % 10);
    std::string words;
    if (h != 0) {
        words += ones[h];
        words += "hundert";
    }
    if (t == 0) {
        if (o != 0) words += ones[o];
    } else if (t == 1) {
        words += teens[o];
    } else if (o == 0) {
        words += tens[t];
    } else {
        words += ones[o];
        words += "und";
        words += tens[t];
    }
    return words;
}

std::string amount_in_words(double whole_amount) {
    if (whole_amount == 0) return std::string(zero_words);
    const double magnitude = std::trunc(std::fabs(whole_amount));
    if (!(magnitude < first_beyond_range)) {
        throw std::out_of_range("amount_in_words: more than 15 digits");
    }
    const auto value = static_cast<std::uint64_t>(magnitude);
    std::string words;
    for (const Scale& scale : scales) {
        const auto group = static_cast<int>(value / scale.unit % 1000);
        const std::string group_words = spell_group(group);
        if (group_words.empty()) continue;
        words += group_words;
        words += group % 100 == 1 ? scale.singular : scale.plural;
    }
    return words;
}

void spell_amount(ReceiptState& state, Console& console) {
    state.amount_words = amount_in_words(static_cast<double>(state.amounts.whole_amount));
    const std::string shown =
        state.amount_words == zero_words ? state.amount_words : capitals(state.amount_words);
    // Words too long for the row before the net amount go on in the next
    // row, so that neither hides the other.
    const std::string_view text = shown;
    console.write(words_row, words_col, text.substr(0, words_first_row_width), words_attr);
    if (text.size() > words_first_row_width) {
        console.write(words_row + 1, words_col, text.substr(words_first_row_width), words_attr);
    }
}

}  // namespace velmora
