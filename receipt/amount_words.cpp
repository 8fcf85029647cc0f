#include "receipt/amount_words.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "common/cp437.h"

namespace velmora {
namespace {

// Index 0 to 9.
using Words = std::array<std::string_view, 10>;
constexpr Words ones{"null", "ein",   "zwei",   "drei", "vier",
                     "fünf", "sechs", "sieben", "acht", "neun"};
constexpr Words teens{"zehn",     "elf",      "zwölf",    "dreizehn", "vierzehn",
                      "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
constexpr Words tens{"null",    "zehn",    "zwanzig", "dreißig", "vierzig",
                     "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};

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

constexpr std::uint64_t first_beyond_range = 1'000'000'000'000'000;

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

std::string spell_amount(std::int64_t whole_units) {
    if (whole_units == 0) return std::string(zero_amount_words);
    const std::uint64_t value = whole_units < 0 ? 0 - static_cast<std::uint64_t>(whole_units)
                                                : static_cast<std::uint64_t>(whole_units);
    if (value >= first_beyond_range) throw std::out_of_range("spell_amount: more than 15 digits");
    std::string words;
    for (const Scale& scale : scales) {
        const auto group = static_cast<int>(value / scale.unit % 1000);
        const std::string group_words = spell_group(group);
        if (group_words.empty()) continue;
        words += group_words;
        words += group % 100 == 1 ? scale.singular : scale.plural;
    }
    return utf8_to_cp437(words);
}

}  // namespace velmora
