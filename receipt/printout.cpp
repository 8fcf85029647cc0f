#include "receipt/printout.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/capitals.h"
#include "common/cp437.h"
#include "receipt/money.h"

namespace velmora {
namespace {

constexpr std::size_t text_indent = 16;
constexpr std::size_t rule_indent = 8;
constexpr std::size_t rule_columns = 61;
constexpr std::size_t letterhead_indent_b = 8;
constexpr std::size_t head_rule_columns = 23;
constexpr std::size_t title_gap_a = 6;    // between the letterhead and the title
constexpr std::size_t total_indent = 47;  // the rules above and below the gross amount
constexpr std::size_t total_rule_columns = 11;

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// The program's own texts are UTF-8; the paper's are CP437.
std::string fixed(std::string_view text) { return utf8_to_cp437(text); }

Run run(std::vector<Span> spans, Style style = plain_style) { return {std::move(spans), style}; }

StyledLine rule_line() {
    return {run({blanks(rule_indent), Rule{RuleKind::single, rule_columns}})};
}

StyledLine total_rule(RuleKind kind) {
    return {run({blanks(total_indent), Rule{kind, total_rule_columns}})};
}

// A letterhead line and the rule after it: in layout A the text condensed
// from column 17, in B normal from column 9 with the rule straight after.
StyledLine head_rule_line(Layout layout, const std::string& issuer) {
    const Rule rule{RuleKind::single, head_rule_columns};
    if (layout == Layout::b) return {run({blanks(letterhead_indent_b), issuer, rule})};
    return {run({blanks(text_indent)}), run({issuer}, condensed_style), run({" ", rule})};
}

// The middle letterhead line and the title: in layout A the switch back to
// normal print goes with the title.
StyledLine title_line(Layout layout, const std::string& issuer, const std::string& title) {
    if (layout == Layout::b) return {run({blanks(letterhead_indent_b), issuer, title})};
    return {run({blanks(text_indent)}), run({issuer}, condensed_style),
            Run{{blanks(title_gap_a), title}, plain_style, true}};
}

// A label over what it names: condensed in layout A, normal in B.
StyledLine label_line(Layout layout, std::size_t indent, std::string_view label) {
    if (layout == Layout::b) return {run({blanks(indent) + fixed(label)})};
    return {run({blanks(indent)}), run({fixed(label)}, condensed_style)};
}

StyledLine indented(const std::string& text) { return {run({blanks(text_indent)}), run({text})}; }

// A line that goes with the letterhead: printed as the letterhead is.
StyledLine letterhead_text_line(Layout layout, const std::string& text) {
    if (layout == Layout::b) return {run({blanks(letterhead_indent_b), text})};
    return {run({blanks(text_indent)}), run({text}, condensed_style)};
}

// "Nr. 2027-00042  Prüfcode 3f9c0a17d2e4b581": the paper fixes its record.
StyledLine number_line(const PaperMarks& marks) {
    return indented("Nr. " + marks.number + "  " + fixed("Prüfcode ") + marks.check_code +
                    (marks.cancellation ? "  STORNO" : ""));
}

StyledLine small_business_note() {
    return {run({blanks(text_indent)}),
            run({fixed("Gemäß "), Symbol::section, " 19 UStG wird keine Umsatzsteuer berechnet."})};
}

// The text before the amount, its picture and the currency's suffix.
Run amount_run(std::string before, const Money& amount) {
    return run(
        {std::move(before), amount_picture(amount), std::string(amount.currency.amount_suffix)});
}

}  // namespace

std::vector<StyledLine> receipt_lines(const ReceiptState& state, Layout layout,
                                      const PaperMarks& marks) {
    const Amounts& amounts = state.amounts;
    const StyledLine empty;
    std::vector<StyledLine> head = {
        empty,
        rule_line(),
        head_rule_line(layout, state.field(issuer_line1)),
        title_line(layout, state.field(issuer_line2), state.field(receipt_title)),
    };
    if (!marks.number.empty()) head.push_back(number_line(marks));
    head.push_back(head_rule_line(layout, state.field(issuer_line3)));
    if (!marks.tax_number.empty()) {
        head.push_back(letterhead_text_line(layout, "Steuernummer: " + marks.tax_number));
    }
    head.push_back(rule_line());
    head.push_back(empty);
    if (marks.small_business) {
        // As many lines as the net and VAT lines it stands for.
        head.push_back(small_business_note());
        head.push_back(empty);
    } else {
        head.push_back({amount_run(blanks(33) + "NETTOBETRAG   ", amounts.net)});
        head.push_back(
            {run({blanks(36), state.field(vat_rate)}), amount_run("% MWST   ", amounts.vat)});
    }
    std::vector<StyledLine> rest = {
        total_rule(RuleKind::single),
        {amount_run(blanks(35) + "ENDBETRAG   ", amounts.gross)},
        total_rule(RuleKind::double_line),
        rule_line(),
        label_line(layout, text_indent, "Betrag in Worten"),
        {run({blanks(text_indent)}), run({capitals(state.amount_words), "-----"})},
        rule_line(),
        label_line(layout, text_indent, "Erhalten von:"),
        indented(state.field(payer)),
        rule_line(),
        label_line(layout, text_indent, "Erhalten für:"),
        indented(state.field(purpose)),
        rule_line(),
        empty,
        label_line(layout, text_indent, "Ort/Datum:"),
        indented(state.field(place)),
        {run({blanks(text_indent)}), run({state.field(receipt_date)}),
         run({blanks(20) + std::string(21, '_')})},
        label_line(layout, total_indent, "Stempel/Unterschrift"),
        rule_line(),
        empty,
        empty,
        empty,
    };
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
}

JobEnd job_end(Layout layout) {
    return layout == Layout::a ? JobEnd::reset_printer : JobEnd::form_feed;
}

}  // namespace velmora
