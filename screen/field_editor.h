#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/key.h"

namespace velmora {

// One field of the form editor while it is being edited: its text under the
// mask, the cursor and the insert mode. Editable mask characters are "l"
// (any character), "L" (capitals), "#" (digits, a "-" in front of the
// first part; right-aligned), "9" (digits only, right-aligned) and "@"
// (digits and "-", right-aligned, blanks become "0"); a run of one of them
// is a part, every other mask character is fixed text. A field of two "#"
// parts is a decimal number: its second part is the fraction, left-aligned.
class FieldEditor {
public:
    FieldEditor(std::string_view mask, std::string_view value, bool insert_mode);

    // Editing keys and typed characters; every other key is ignored.
    void handle(const Key& key);
    // A text that came at once (a paste), typed character by character:
    // a line end (CR, LF or both) or a tab as a blank, any other control
    // code refused, never taken for a key.
    void type_text(std::string_view cp437);
    // Whether the field refused the last key or any character of the last
    // text handled: a character its mask does not take, one for a full
    // part, a separator with nowhere to go.
    bool refused() const { return refused_; }
    // A mouse click: the cursor goes to the editable cell at or after
    // `offset`, else to the last editable cell before it; in text behind
    // the end of what is written, right after it.
    void place_cursor(int offset);
    // Puts every part in its one printed form: the field's value, as wide
    // as its mask.
    const std::string& finish();

    const std::string& text() const { return text_; }
    // Offset from the field's first cell; one past the last cell after End
    // on a full field.
    int cursor() const { return cursor_; }
    bool insert_mode() const { return insert_; }

private:
    struct Part {
        int begin;
        int end;  // one past the last cell
        char kind;
    };

    // What the key before left for the one now handled.
    struct Lead {
        bool moved_on = false;        // a typed character moved the cursor to the next part
        bool digits_held = false;     // digits are refused until a separator or a cursor key
        int digits_after_point = -1;  // digits typed into the fraction since a "." jump
    };

    // A character put into a part: the part's cells afterwards, where the
    // character went and whether the cursor stays where it was.
    struct Placed {
        std::string cells;
        int at;
        bool cursor_stays;
    };

    bool editable(int offset) const;
    bool decimal_number() const;
    int part_at(int offset) const;  // the last part for the offset past the field
    int cursor_part() const { return part_at(cursor_); }
    int first_cell() const;
    int next_cell(int offset) const;  // -1 when there is none
    int previous_cell(int offset) const;
    int end_cell() const;
    bool word_starts_at(int offset) const;

    void go_to(int offset);
    void step_to(int offset);  // stays when offset is -1
    void align(int part);
    void type(std::uint8_t ch, const Lead& lead);
    void refuse(const Lead& lead);
    void separate(std::uint8_t ch, const Lead& lead);
    void start_typing_in(int part);
    bool put(char ch);
    std::optional<Placed> placed(char ch) const;
    bool sign_in_front(int part, std::string_view cells) const;
    bool regroup_thousands(char digit);
    void blank_part(int part);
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
    // No editing key since the field was entered: what is typed replaces
    // the text, part by part in a number.
    bool fresh_ = true;
    std::vector<bool> typed_into_;  // by part, since the cursor came into it
    Lead lead_;
    bool refused_ = false;
};

}  // namespace velmora
