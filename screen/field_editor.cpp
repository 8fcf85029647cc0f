#include "screen/field_editor.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "common/capitals.h"

namespace velmora {
namespace {

constexpr char blank_cell = ' ';
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t line_feed = 10;
constexpr std::uint8_t carriage_return = 13;

bool is_number_kind(char kind) { return kind == '#' || kind == '9' || kind == '@'; }
bool is_mask_kind(char mask) { return mask == 'l' || mask == 'L' || is_number_kind(mask); }

// In a number part these move on to the next part.
bool is_separator(std::uint8_t ch) {
    return ch == '.' || ch == ',' || ch == '/' || ch == '(' || ch == ')';
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool is_blank(char ch) { return ch == blank_cell; }

// The character a part of this kind takes for a typed one, if any.
std::optional<char> admitted(char kind, std::uint8_t ch) {
    switch (kind) {
        case 'l': return static_cast<char>(ch);
        case 'L': return static_cast<char>(to_capital(ch));
        case '9':
            if (is_digit(static_cast<char>(ch))) return static_cast<char>(ch);
            return std::nullopt;
        default:
            if (is_digit(static_cast<char>(ch)) || ch == '-') return static_cast<char>(ch);
            return std::nullopt;
    }
}

// Control codes are keys, not text.
bool is_text_character(std::uint8_t ch) { return ch >= 0x20 && ch != 0x7F; }

}  // namespace

FieldEditor::FieldEditor(std::string_view mask, std::string_view value, bool insert_mode)
    : text_(mask.size(), blank_cell), part_of_(mask.size(), -1), insert_(insert_mode) {
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char kind = mask[i];
        if (!is_mask_kind(kind)) {
            text_[i] = kind;
            continue;
        }
        if (i < value.size()) text_[i] = value[i];
        const int offset = static_cast<int>(i);
        if (i == 0 || mask[i - 1] != kind) parts_.push_back({offset, offset, kind});
        parts_.back().end = offset + 1;
        part_of_[i] = static_cast<int>(parts_.size()) - 1;
    }
    text_at_start_ = text_;
    typed_into_.assign(parts_.size(), false);
    cursor_ = first_cell();
}

void FieldEditor::handle(const Key& key) {
    refused_ = false;
    const Lead lead = std::exchange(lead_, Lead{});
    if (parts_.empty()) return;
    if (key.kind == Key::Kind::character) {
        switch (key.code) {
            case keys::backspace: backspace(); break;
            case keys::ctrl_r: restore(); return;
            case keys::ctrl_y: blank(); break;
            default:
                if (is_text_character(key.code)) type(key.code, lead);
                return;
        }
    } else if (key.kind == Key::Kind::scan) {
        switch (key.code) {
            case keys::left: step_to(previous_cell(cursor_)); break;
            case keys::right: step_to(next_cell(cursor_)); break;
            case keys::home: go_to(first_cell()); break;
            case keys::end: go_to(end_cell()); break;
            case keys::insert: insert_ = !insert_; break;
            case keys::del: delete_at_cursor(); break;
            case keys::ctrl_left: word_left(); break;
            case keys::ctrl_right: word_right(); break;
            default: return;
        }
    } else {
        return;
    }
    fresh_ = false;
}

void FieldEditor::type_text(std::string_view cp437) {
    refused_ = false;
    if (parts_.empty()) return;
    bool any_refused = false;
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        std::uint8_t ch = static_cast<std::uint8_t>(cp437[i]);
        if (ch == carriage_return && i + 1 < cp437.size() && cp437[i + 1] == line_feed) ++i;
        if (ch == carriage_return || ch == line_feed || ch == tab) ch = blank_cell;
        refused_ = false;
        const Lead lead = std::exchange(lead_, Lead{});
        if (is_text_character(ch)) {
            type(ch, lead);
        } else {
            refuse(lead);
        }
        any_refused = any_refused || refused_;
    }
    refused_ = any_refused;
}

void FieldEditor::place_cursor(int offset) {
    if (parts_.empty()) return;
    int target = editable(offset) ? offset : next_cell(offset);
    if (target < 0) target = previous_cell(offset);
    // Behind the end of a text the cursor goes right after it.
    if (!is_number_kind(parts_[static_cast<std::size_t>(part_at(target))].kind)) {
        target = std::min(target, end_cell());
    }
    go_to(target);
    fresh_ = false;
    lead_ = Lead{};
}

const std::string& FieldEditor::finish() {
    for (std::size_t i = 0; i < parts_.size(); ++i) align(static_cast<int>(i));
    return text_;
}

bool FieldEditor::decimal_number() const {
    return parts_.size() == 2 && parts_[0].kind == '#' && parts_[1].kind == '#';
}

bool FieldEditor::editable(int offset) const {
    return offset >= 0 && offset < static_cast<int>(text_.size()) &&
           part_of_[static_cast<std::size_t>(offset)] >= 0;
}

int FieldEditor::part_at(int offset) const {
    if (offset >= parts_.back().end) return static_cast<int>(parts_.size()) - 1;
    return part_of_[static_cast<std::size_t>(offset)];
}

int FieldEditor::first_cell() const { return parts_.empty() ? 0 : parts_.front().begin; }

int FieldEditor::next_cell(int offset) const {
    for (int i = offset + 1; i < static_cast<int>(text_.size()); ++i) {
        if (editable(i)) return i;
    }
    return -1;
}

int FieldEditor::previous_cell(int offset) const {
    for (int i = offset - 1; i >= 0; --i) {
        if (editable(i)) return i;
    }
    return -1;
}

// The cell after the last character of the field; past the field when its
// last cell is taken, so that Backspace deletes that character.
int FieldEditor::end_cell() const {
    int last = -1;
    for (int i = 0; i < static_cast<int>(text_.size()); ++i) {
        if (editable(i) && text_[static_cast<std::size_t>(i)] != blank_cell) last = i;
    }
    if (last < 0) return first_cell();
    const int after = next_cell(last);
    return after >= 0 ? after : last + 1;
}

// Words are runs of characters between blanks and fixed text.
bool FieldEditor::word_starts_at(int offset) const {
    if (!editable(offset) || text_[static_cast<std::size_t>(offset)] == blank_cell) return false;
    return !editable(offset - 1) || text_[static_cast<std::size_t>(offset - 1)] == blank_cell;
}

void FieldEditor::step_to(int offset) {
    if (offset >= 0) go_to(offset);
}

void FieldEditor::go_to(int offset) {
    const int from = cursor_part();
    const int to = part_at(offset);
    if (to != from) {
        align(from);
        typed_into_[static_cast<std::size_t>(to)] = false;
    }
    cursor_ = offset;
}

// A number part left is put in its one printed form: its characters
// together, right-aligned (the fraction of a decimal number left-aligned
// and zero-filled after a digit). Text parts stand as typed.
void FieldEditor::align(int part) {
    const Part& p = parts_[static_cast<std::size_t>(part)];
    if (!is_number_kind(p.kind)) return;
    const auto begin = text_.begin() + p.begin;
    const auto end = text_.begin() + p.end;
    const auto kept = std::remove_if(begin, end, is_blank);
    std::fill(kept, end, blank_cell);
    if (decimal_number() && part == 1) {
        // Digits after the point count from the point: 125.5 is 125.50.
        if (kept != begin) std::fill(kept, end, '0');
        return;
    }
    std::rotate(begin, kept, end);
    if (p.kind != '@') return;
    // A year of two digits gets its century as strptime's %y gives it.
    if (end - begin == 4 && begin[0] == blank_cell && begin[1] == blank_cell &&
        is_digit(begin[2]) && is_digit(begin[3])) {
        const int year = (begin[2] - '0') * 10 + (begin[3] - '0');
        begin[0] = year >= 69 ? '1' : '2';
        begin[1] = year >= 69 ? '9' : '0';
    }
    std::replace(begin, end, blank_cell, '0');
}

void FieldEditor::type(std::uint8_t ch, const Lead& lead) {
    const int part = cursor_part();
    const char kind = parts_[static_cast<std::size_t>(part)].kind;
    if (is_number_kind(kind) && is_separator(ch)) {
        // Right after the cursor moved on by itself the separator is that move.
        if (!lead.moved_on) separate(ch, lead);
        return;
    }
    const std::optional<char> taken = admitted(kind, ch);
    if (!taken || (lead.digits_held && is_digit(*taken))) {
        refuse(lead);
        return;
    }
    if (lead.digits_after_point == 2 && is_digit(*taken)) {
        // A third digit after a point that grouped thousands, or a digit
        // the DM have no place for.
        if (!regroup_thousands(*taken)) refuse(lead);
        return;
    }
    const std::string before = text_;
    const int cursor_before = cursor_;
    start_typing_in(part);
    if (!put(*taken)) {
        text_ = before;  // nothing replaced for a character not taken
        cursor_ = cursor_before;
        refuse(lead);
        return;
    }
    typed_into_[static_cast<std::size_t>(part)] = true;
    if (lead.digits_after_point >= 0 && is_digit(*taken)) {
        lead_.digits_after_point = lead.digits_after_point + 1;
    }
}

// A refused key changes nothing, what the key before left included.
void FieldEditor::refuse(const Lead& lead) {
    refused_ = true;
    lead_ = lead;
}

// To the next part; from the last part there is none. In a number of one
// part the digits after a separator would be decimals it has no place
// for: they are refused too, until the cursor moves.
void FieldEditor::separate(std::uint8_t ch, const Lead& lead) {
    const int from = cursor_part();
    if (from + 1 == static_cast<int>(parts_.size())) {
        refuse(lead);
        if (parts_.size() == 1) lead_.digits_held = true;
        return;
    }
    go_to(parts_[static_cast<std::size_t>(from + 1)].begin);
    // A point after typed DM digits may be a thousands point: the digits
    // typed next decide.
    if (ch == '.' && from == 0 && decimal_number() && typed_into_[0]) {
        lead_.digits_after_point = 0;
    }
}

// While the field is fresh, what is typed replaces its text: a text field
// at the first character, a number part by part, the first digit of a "#"
// number the whole number.
void FieldEditor::start_typing_in(int part) {
    if (!fresh_ || typed_into_[static_cast<std::size_t>(part)]) return;
    const bool nothing_typed =
        std::none_of(typed_into_.begin(), typed_into_.end(), [](bool typed) { return typed; });
    const char kind = parts_[static_cast<std::size_t>(part)].kind;
    if (!is_number_kind(kind) || (part == 0 && kind == '#')) {
        if (nothing_typed) blank();
    } else {
        blank_part(part);
    }
}

// The character goes in at the cursor, which moves on; false when the
// part has no room: no character is ever pushed out.
bool FieldEditor::put(char ch) {
    const int part = cursor_part();
    const std::optional<Placed> placing = placed(ch);
    if (!placing || !sign_in_front(part, placing->cells)) return false;
    const Part& p = parts_[static_cast<std::size_t>(part)];
    std::copy(placing->cells.begin(), placing->cells.end(), text_.begin() + p.begin);
    if (placing->cursor_stays) return true;
    const int at = p.begin + placing->at;
    const int next = next_cell(at);
    cursor_ = at;
    if (next >= 0) {
        lead_.moved_on = part_at(next) != part;
        lead_.digits_held = lead_.moved_on && p.kind == '#';
        go_to(next);
    } else if (!is_number_kind(p.kind)) {
        cursor_ = at + 1;  // behind a full text, where the next character has no cell
    }
    return true;
}

// Overwrite replaces the character under the cursor. Insert moves the rest
// of the part right. A number without room at its end uses its blanks
// instead: on a blank in front of the digits the character goes right in
// front of them, on another blank into it, else the digits before the
// cursor move left into a blank.
std::optional<FieldEditor::Placed> FieldEditor::placed(char ch) const {
    const Part& p = parts_[static_cast<std::size_t>(cursor_part())];
    std::string cells =
        text_.substr(static_cast<std::size_t>(p.begin), static_cast<std::size_t>(p.end - p.begin));
    const int at = cursor_ - p.begin;
    const int size = static_cast<int>(cells.size());
    if (!insert_) {
        if (at >= size) return std::nullopt;
        cells[static_cast<std::size_t>(at)] = ch;
        return Placed{cells, at, false};
    }
    const bool number = is_number_kind(p.kind);
    const auto first_taken =
        static_cast<int>(std::find_if_not(cells.begin(), cells.end(), is_blank) - cells.begin());
    if (number && at < first_taken && first_taken < size) {
        cells[static_cast<std::size_t>(first_taken - 1)] = ch;
        return Placed{cells, first_taken - 1, false};
    }
    if (at < size && is_blank(cells.back())) {
        cells.pop_back();
        cells.insert(cells.begin() + at, ch);
        return Placed{cells, at, false};
    }
    if (!number || at == 0) return std::nullopt;
    if (at < size && is_blank(cells[static_cast<std::size_t>(at)])) {
        cells[static_cast<std::size_t>(at)] = ch;
        return Placed{cells, at, false};
    }
    const auto blank_before = cells.find_last_of(blank_cell, static_cast<std::size_t>(at - 1));
    if (blank_before == std::string::npos) return std::nullopt;
    cells.erase(blank_before, 1);
    cells.insert(cells.begin() + at - 1, ch);
    return Placed{cells, at - 1, true};
}

// A "-" in a "#" number only as the first character of its first part.
bool FieldEditor::sign_in_front(int part, std::string_view cells) const {
    if (parts_[static_cast<std::size_t>(part)].kind != '#') return true;
    const std::size_t sign = cells.find('-');
    if (sign == std::string_view::npos) return true;
    return part == 0 && cells.find_first_not_of(blank_cell) == sign &&
           cells.find('-', sign + 1) == std::string_view::npos;
}

// A third digit after a point: the point grouped thousands, so the digits
// after it belong to the DM, as if typed there. False when they do not fit.
bool FieldEditor::regroup_thousands(char digit) {
    std::string digits;
    for (const Part& p : parts_) {
        std::copy_if(text_.begin() + p.begin, text_.begin() + p.end, std::back_inserter(digits),
                     [](char ch) { return ch != blank_cell; });
    }
    digits += digit;
    const Part& whole = parts_[0];
    if (static_cast<int>(digits.size()) > whole.end - whole.begin) return false;
    blank();
    for (char d : digits) put(d);
    typed_into_[0] = true;
    return true;
}

void FieldEditor::blank_part(int part) {
    const Part& p = parts_[static_cast<std::size_t>(part)];
    std::fill(text_.begin() + p.begin, text_.begin() + p.end, blank_cell);
}

// Past the end of the field there is nothing to delete.
void FieldEditor::delete_at_cursor() {
    const Part& part = parts_[static_cast<std::size_t>(cursor_part())];
    if (cursor_ >= part.end) return;
    const auto end = text_.begin() + part.end;
    std::copy(text_.begin() + cursor_ + 1, end, text_.begin() + cursor_);
    *(end - 1) = blank_cell;
}

void FieldEditor::backspace() {
    const int before = previous_cell(cursor_);
    if (before < 0) return;
    go_to(before);
    delete_at_cursor();
}

void FieldEditor::word_right() {
    for (int i = cursor_ + 1; i < static_cast<int>(text_.size()); ++i) {
        if (word_starts_at(i)) {
            go_to(i);
            return;
        }
    }
    if (end_cell() > cursor_) go_to(end_cell());
}

void FieldEditor::word_left() {
    for (int i = cursor_ - 1; i >= 0; --i) {
        if (word_starts_at(i)) {
            go_to(i);
            return;
        }
    }
    go_to(first_cell());
}

void FieldEditor::blank() {
    for (int i = 0; i < static_cast<int>(text_.size()); ++i) {
        if (editable(i)) text_[static_cast<std::size_t>(i)] = blank_cell;
    }
    cursor_ = first_cell();
}

void FieldEditor::restore() {
    text_ = text_at_start_;
    cursor_ = first_cell();
    fresh_ = true;
    typed_into_.assign(parts_.size(), false);
}

}  // namespace velmora
