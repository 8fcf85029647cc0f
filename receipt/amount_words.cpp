#include "receipt/amount_words.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace velmora {
namespace {

// Index 0 to 9; CP437 text.
using Words = std::array<std::string_view, 10>;
constexpr Words ones{"null",    "ein",   "zwei",   "drei", "vier",
                     "f\x81nf", "sechs", "sieben", "acht", "neun"};  // "fünf"
// "zwölf", "fünfzehn"
constexpr Words teens{"zehn",        "elf",      "zw\x94lf", "dreizehn", "vierzehn",
                      "f\x81nfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
// "dreißig", "fünfzig"
constexpr Words tens{"null",       "zehn",    "zwanzig", "drei\xE1ig", "vierzig",
                     "f\x81nfzig", "sechzig", "siebzig", "achtzig",    "neunzig"};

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

std::string spell_amount(double whole_amount) {
    if (whole_amount == 0) return std::string(zero_amount_words);
    const double magnitude = std::trunc(std::fabs(whole_amount));
    if (!(magnitude < first_beyond_range)) {
        throw std::out_of_range("spell_amount: more than 15 digits");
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

}  // namespace velmora
