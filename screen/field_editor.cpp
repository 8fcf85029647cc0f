#include "screen/field_editor.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "common/capitals.h"

namespace velmora {
namespace {

constexpr char blank_cell = ' ';

bool is_mask_kind(char mask) { return mask == 'l' || mask == 'L' || mask == '#' || mask == '@'; }
bool is_number_kind(char kind) { return kind == '#' || kind == '@'; }

// In a number part these move on to the next part.
bool is_separator(std::uint8_t ch) {
    return ch == '.' || ch == ',' || ch == '/' || ch == '(' || ch == ')';
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The character a part of this kind takes for a typed one, if any.
std::optional<char> admitted(char kind, std::uint8_t ch) {
    switch (kind) {
        case 'l': return static_cast<char>(ch);
        case 'L': return static_cast<char>(to_capital(ch));
        default:
            if ((ch >= '0' && ch <= '9') || ch == '-') return static_cast<char>(ch);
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

void FieldEditor::place_cursor(int offset) {
    if (parts_.empty()) return;
    int target = editable(offset) ? offset : next_cell(offset);
    if (target < 0) target = previous_cell(offset);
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
    return offset >= 0 && offset < static_cast<int>(text_.size()) && part_at(offset) >= 0;
}

const FieldEditor::Part& FieldEditor::current_part() const {
    return parts_[static_cast<std::size_t>(part_at(cursor_))];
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

// The cell after the last character of the field, or the last cell when
// the field is full.
int FieldEditor::end_cell() const {
    int last = -1;
    for (int i = 0; i < static_cast<int>(text_.size()); ++i) {
        if (editable(i) && text_[static_cast<std::size_t>(i)] != blank_cell) last = i;
    }
    if (last < 0) return first_cell();
    const int after = next_cell(last);
    return after >= 0 ? after : last;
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
    const int from = part_at(cursor_);
    const int to = part_at(offset);
    if (to != from) {
        align(from);
        typed_into_[static_cast<std::size_t>(to)] = false;
    }
    cursor_ = offset;
}

// Number parts are aligned when the cursor leaves them; text parts stand
// as typed, blank-filled at the end.
void FieldEditor::align(int part) {
    const Part& p = parts_[static_cast<std::size_t>(part)];
    if (!is_number_kind(p.kind)) return;
    const auto begin = text_.begin() + p.begin;
    const auto end = text_.begin() + p.end;
    const auto not_blank = [](char ch) { return ch != blank_cell; };
    if (decimal_number() && part == 1) {
        // Digits after the point count from the point: 125.5 is 125.50.
        std::rotate(begin, std::find_if(begin, end, not_blank), end);
        if (*begin != blank_cell) std::replace(begin, end, blank_cell, '0');
        return;
    }
    const auto last_char =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), not_blank);
    std::rotate(begin, last_char.base(), end);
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
    const int part = part_at(cursor_);
    const char kind = current_part().kind;
    if (is_number_kind(kind) && is_separator(ch)) {
        // Right after the cursor moved on by itself the separator is that move.
        if (!lead.moved_on) separate(ch);
        return;
    }
    const std::optional<char> taken = admitted(kind, ch);
    if (!taken) {
        refused_ = true;
        return;
    }
    if (lead.digits_after_point == 2 && is_digit(*taken) && regroup_thousands(*taken)) return;
    if (is_number_kind(kind)) start_typing_in(part);
    if (!put(*taken)) {
        refused_ = true;
        return;
    }
    typed_into_[static_cast<std::size_t>(part)] = true;
    if (lead.digits_after_point >= 0 && is_digit(*taken)) {
        lead_.digits_after_point = lead.digits_after_point + 1;
    }
}

// To the next part, from the last to the first.
void FieldEditor::separate(std::uint8_t ch) {
    const int from = part_at(cursor_);
    const int to = (from + 1) % static_cast<int>(parts_.size());
    if (to == from) {
        refused_ = true;
        return;
    }
    go_to(parts_[static_cast<std::size_t>(to)].begin);
    // A point after typed DM digits may be a thousands point: the digits
    // typed next decide.
    if (ch == '.' && from == 0 && decimal_number() && typed_into_[0]) {
        lead_.digits_after_point = 0;
    }
}

// While the field is fresh, what is typed into a number part replaces it;
// the first digit of a "#" number replaces the whole number.
void FieldEditor::start_typing_in(int part) {
    if (!fresh_ || typed_into_[static_cast<std::size_t>(part)]) return;
    const bool nothing_typed =
        std::none_of(typed_into_.begin(), typed_into_.end(), [](bool typed) { return typed; });
    if (part == 0 && parts_[0].kind == '#' && nothing_typed) {
        blank();
    } else {
        blank_part(part);
    }
}

// The character goes under the cursor, which moves on; false when the
// part is full in insert mode: no character is ever pushed out.
bool FieldEditor::put(char ch) {
    const Part& part = current_part();
    const auto at = text_.begin() + cursor_;
    const auto end = text_.begin() + part.end;
    if (insert_) {
        if (*(end - 1) != blank_cell) return false;
        std::copy_backward(at, end - 1, end);
    }
    *at = ch;
    const int next = next_cell(cursor_);
    if (next >= 0) {
        lead_.moved_on = part_at(next) != part_at(cursor_);
        go_to(next);
    }
    return true;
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

void FieldEditor::delete_at_cursor() {
    const Part& part = current_part();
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
