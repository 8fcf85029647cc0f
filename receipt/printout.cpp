#include "receipt/printout.h"

#include <array>
#include <utility>

#include "common/capitals.h"

namespace velmora {
namespace {

// What a piece of a printed line adds after its fixed text.
enum class Source {
    none,
    issuer_line1,
    issuer_line2,
    issuer_line3,
    receipt_title,
    vat_rate,
    payer,
    purpose,
    place,
    receipt_date,
    net_amount,
    vat_amount,
    gross_amount,
    amount_words,
    currency,  // the amounts' suffix: " DM"
};

struct Piece {
    std::string text;
    Source source = Source::none;
};
using Item = std::vector<Piece>;  // pieces joined into one item
using Line = std::vector<Item>;

constexpr char condensed_on = '\x0F';
constexpr char condensed_off = '\x12';
constexpr char single_rule = '\xC4';  // "─"
constexpr char double_rule = '\xCD';  // "═"

const std::string sixteen_spaces(16, ' ');
const std::string rule_line = std::string(8, ' ') + std::string(61, single_rule);
const std::string head_rule_a = ' ' + std::string(23, single_rule);
const std::string head_rule_b(23, single_rule);

Item text(std::string bytes) { return {{std::move(bytes), Source::none}}; }
Item value(Source source) { return {{"", source}}; }
Item control(char byte) { return text(std::string(1, byte)); }

// An item in condensed print between two plain ones.
Line condensed_label(const std::string& indent, Item label) {
    return {text(indent), control(condensed_on), std::move(label), control(condensed_off)};
}

std::vector<Line> layout_a() {
    const Line empty;
    const Line rule{text(rule_line)};
    const auto amount = [](std::string before, Source source) {
        return Item{{std::move(before), source}, {"", Source::currency}};
    };
    const auto indented = [](Source source) { return Line{text(sixteen_spaces), value(source)}; };
    const auto head_line = [](Source source) {
        return Line{text(sixteen_spaces), control(condensed_on), value(source),
                    control(condensed_off), text(head_rule_a)};
    };
    // clang-format off
    return {
        /*  1 */ empty,
        /*  2 */ rule,
        /*  3 */ head_line(Source::issuer_line1),
        /*  4 */ {text(sixteen_spaces), control(condensed_on), value(Source::issuer_line2),
                  {{std::string(1, condensed_off) + "      ", Source::receipt_title}}},
        /*  5 */ head_line(Source::issuer_line3),
        /*  6 */ rule,
        /*  7 */ empty,
        /*  8 */ {amount(std::string(33, ' ') + "NETTOBETRAG   ", Source::net_amount)},
        /*  9 */ {{{std::string(36, ' '), Source::vat_rate}},
                  amount("% MWST   ", Source::vat_amount)},
        /* 10 */ {text(std::string(47, ' ') + std::string(11, single_rule))},
        /* 11 */ {amount(std::string(35, ' ') + "ENDBETRAG   ", Source::gross_amount)},
        /* 12 */ {text(std::string(47, ' ') + std::string(11, double_rule))},
        /* 13 */ rule,
        /* 14 */ condensed_label(sixteen_spaces, text("Betrag in Worten")),
        /* 15 */ {text(sixteen_spaces), {{"", Source::amount_words}, {"-----", Source::none}}},
        /* 16 */ rule,
        /* 17 */ condensed_label(sixteen_spaces, text("Erhalten von:")),
        /* 18 */ indented(Source::payer),
        /* 19 */ rule,
        /* 20 */ condensed_label(sixteen_spaces, text("Erhalten f\x81r:")),
        /* 21 */ indented(Source::purpose),
        /* 22 */ rule,
        /* 23 */ empty,
        /* 24 */ condensed_label(sixteen_spaces, text("Ort/Datum:")),
        /* 25 */ indented(Source::place),
        /* 26 */ {text(sixteen_spaces), value(Source::receipt_date),
                  text(std::string(20, ' ') + std::string(21, '_'))},
        /* 27 */ condensed_label(std::string(47, ' '), text("Stempel/Unterschrift")),
        /* 28 */ rule,
        /* 29 */ empty,
        /* 30 */ empty,
        /* 31 */ empty,
    };
    // clang-format on
}

// Layout B: normal print throughout, the letterhead nearer the margin.
std::vector<Line> layout_b() {
    const std::string eight_spaces(8, ' ');
    std::vector<Line> lines = layout_a();
    const std::array<std::pair<std::size_t, Line>, 8> differences{{
        {3, {{{eight_spaces, Source::issuer_line1}, {head_rule_b, Source::none}}}},
        {4, {{{eight_spaces, Source::issuer_line2}, {"", Source::receipt_title}}}},
        {5, {{{eight_spaces, Source::issuer_line3}, {head_rule_b, Source::none}}}},
        {14, {text(sixteen_spaces + "Betrag in Worten")}},
        {17, {text(sixteen_spaces + "Erhalten von:")}},
        {20, {text(sixteen_spaces + "Erhalten f\x81r:")}},
        {24, {text(sixteen_spaces + "Ort/Datum:")}},
        {27, {text(std::string(47, ' ') + "Stempel/Unterschrift")}},
    }};
    for (const auto& [number, line] : differences) lines[number - 1] = line;
    return lines;
}

const std::vector<Line>& layout_lines(Layout layout) {
    static const std::vector<Line> a = layout_a();
    static const std::vector<Line> b = layout_b();
    return layout == Layout::a ? a : b;
}

std::string source_text(Source source, const ReceiptState& state) {
    switch (source) {
        case Source::none: return "";
        case Source::issuer_line1: return state.field(issuer_line1);
        case Source::issuer_line2: return state.field(issuer_line2);
        case Source::issuer_line3: return state.field(issuer_line3);
        case Source::receipt_title: return state.field(receipt_title);
        case Source::vat_rate: return state.field(vat_rate);
        case Source::payer: return state.field(payer);
        case Source::purpose: return state.field(purpose);
        case Source::place: return state.field(place);
        case Source::receipt_date: return state.field(receipt_date);
        case Source::net_amount: return amount_picture(state.amounts.net);
        case Source::vat_amount: return amount_picture(state.amounts.vat);
        case Source::gross_amount: return amount_picture(state.amounts.gross);
        case Source::amount_words: return capitals(state.amount_words);
        case Source::currency: return std::string(state.amounts.gross.currency.amount_suffix);
    }
    return "";
}

}  // namespace

std::vector<PrintedLine> receipt_lines(const ReceiptState& state, Layout layout) {
    std::vector<PrintedLine> printed;
    for (const Line& line : layout_lines(layout)) {
        PrintedLine& items = printed.emplace_back();
        for (const Item& item : line) {
            std::string& bytes = items.emplace_back();
            for (const Piece& piece : item) {
                bytes += piece.text;
                bytes += source_text(piece.source, state);
            }
        }
    }
    return printed;
}

}  // namespace velmora
