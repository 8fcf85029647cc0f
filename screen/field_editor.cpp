#include "screen/field_editor.h"

#include <algorithm>
#include <optional>

#include "common/capitals.h"

namespace velmora {
namespace {

constexpr char blank_cell = ' ';

bool is_mask_kind(char mask) { return mask == 'l' || mask == 'L' || mask == '#' || mask == '@'; }
bool is_number_kind(char kind) { return kind == '#' || kind == '@'; }

// In a number part these move between the integer and the decimal part.
bool is_jump_character(std::uint8_t ch) {
    return ch == '.' || ch == ',' || ch == '/' || ch == '(' || ch == ')';
}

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
    : text_(mask.size(), blank_cell), part_of_(mask.size(), -1), insert_(insert_mode),
      retype_(true) {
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
    cursor_ = first_cell();
}

void FieldEditor::handle(const Key& key) {
    if (parts_.empty()) return;
    if (key.kind == Key::Kind::character) {
        switch (key.code) {
            case keys::backspace: backspace(); break;
            case keys::ctrl_r: restore(); return;
            case keys::ctrl_y: blank(); break;
            default:
                if (is_text_character(key.code)) type(key.code);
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
    retype_ = false;
}

void FieldEditor::place_cursor(int offset) {
    if (parts_.empty()) return;
    int target = editable(offset) ? offset : next_cell(offset);
    if (target < 0) target = previous_cell(offset);
    go_to(target);
    retype_ = false;
}

const std::string& FieldEditor::finish() {
    for (std::size_t i = 0; i < parts_.size(); ++i) align(static_cast<int>(i));
    return text_;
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
    if (part_at(offset) != from) align(from);
    cursor_ = offset;
}

// Number parts are aligned when the cursor leaves them; text parts stand
// as typed, blank-filled at the end.
void FieldEditor::align(int part) {
    const Part& p = parts_[static_cast<std::size_t>(part)];
    if (!is_number_kind(p.kind)) return;
    const auto begin = text_.begin() + p.begin;
    const auto end = text_.begin() + p.end;
    const auto last_char = std::find_if(std::make_reverse_iterator(end),
                                         std::make_reverse_iterator(begin),
                                         [](char ch) { return ch != blank_cell; });
    std::rotate(begin, last_char.base(), end);
    if (p.kind == '@') std::replace(begin, end, blank_cell, '0');
}

void FieldEditor::type(std::uint8_t ch) {
    const Part& part = current_part();
    if (is_number_kind(part.kind) && is_jump_character(ch)) {
        if (retype_) blank();
        retype_ = false;
        jump();
        return;
    }
    const std::optional<char> taken = admitted(part.kind, ch);
    if (!taken) return;
    if (retype_ && is_number_kind(part.kind)) blank();
    retype_ = false;

    const auto at = text_.begin() + cursor_;
    const auto end = text_.begin() + part.end;
    if (insert_) {
        // A full part takes nothing more: no character is pushed out.
        if (*(end - 1) != blank_cell) return;
        std::copy_backward(at, end - 1, end);
    }
    *at = *taken;
    // At the end of a part the cursor moves on to the next one.
    step_to(next_cell(cursor_));
}

// From the first part to the last, from any other to the first.
void FieldEditor::jump() {
    const int from = part_at(cursor_);
    const int to = from == 0 ? static_cast<int>(parts_.size()) - 1 : 0;
    if (to != from) go_to(parts_[static_cast<std::size_t>(to)].begin);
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
    retype_ = true;
}

}  // namespace velmora
