#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace velmora {

// One field of the form editor while it is being edited: its text under the
// mask, the cursor and the insert mode. Editable mask characters are "l"
// (any character), "L" (capitals), "#" (digits and "-", right-aligned) and
// "@" (as "#", blanks become "0"); a run of one of them is a part, every
// other mask character is fixed text.
class FieldEditor {
public:
    FieldEditor(std::string_view mask, std::string_view value, bool insert_mode);

    // Editing keys and typed characters; every other key is ignored.
    void handle(const Key& key);
    // A mouse click: the cursor goes to the editable cell at or after
    // `offset`, else to the last editable cell before it.
    void place_cursor(int offset);
    // Aligns and zero-fills every part: the field's value, as wide as its mask.
    const std::string& finish();

    const std::string& text() const { return text_; }
    int cursor() const { return cursor_; }  // offset from the field's first cell
    bool insert_mode() const { return insert_; }

private:
    struct Part {
        int begin;
        int end;  // one past the last cell
        char kind;
    };

    bool editable(int offset) const;
    int part_at(int offset) const { return part_of_[static_cast<std::size_t>(offset)]; }
    const Part& current_part() const;
    int first_cell() const;
    int next_cell(int offset) const;  // -1 when there is none
    int previous_cell(int offset) const;
    int end_cell() const;
    bool word_starts_at(int offset) const;

    void go_to(int offset);
    void step_to(int offset);  // stays when offset is -1
    void align(int part);
    void type(std::uint8_t ch);
    void jump();
    void delete_at_cursor();
    void backspace();
    void word_right();
    void word_left();
    void blank();
    void restore();

    std::string text_;
    std::string text_at_start_;
    std::vector<Part> parts_;
    std::vector<int> part_of_;  // part of each cell, -1 for fixed text
    int cursor_ = 0;
    bool insert_;
    bool retype_;  // the first character typed replaces a number
};

}  // namespace velmora
