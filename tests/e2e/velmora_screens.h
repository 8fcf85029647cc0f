#pragma once

#include <string>
#include <string_view>

#include "tests/support/terminal/pty_session.h"

namespace velmora::e2e {

// The e2e tests speak the harness's terms throughout.
using namespace harness;

// What the tests look for on velmora's screen.
inline constexpr std::string_view title_line =
    "   VELMORA ■ Morvex-SOFTWARE  ■  41733 LINDHAFEN/W.";

// The receipt form's fields: where they stand and their colour when not
// being edited. Index 1 to 10 is the field number.
struct Field {
    int row;
    int col;
    int width;
    int attr;
};
extern const Field fields[11];

// Title and menu line drawn.
bool main_screen_up(const VtermScreen& s);
// Field n is being edited: the cursor in it, the field bright white on blue.
bool editing(const VtermScreen& s, int n);
bool cursor_at(const VtermScreen& s, int row, int col);
// The copies prompt ("Wieviele Quittungen ...") shows.
bool copies_prompt_up(const VtermScreen& s);
// F3, one copy asked for at the prompt, and the form back in the amount
// field once it is printed.
void print_one_copy(PtySession& s);

// The settings file of the printed receipts in fixtures/receipt_*.txt.
extern const std::string receipt_fixture_settings;

// Amount 125.50, payer «Müller & Söhne, "Bau"», purpose «Gerüst für Haus
// Nr. 5», typed from the amount field on.
void type_receipt(PtySession& s);
// Those three texts on the form.
void expect_receipt_on_form(const VtermScreen& s);

// Esc in the form ends velmora with status 0.
void expect_esc_ends(PtySession& s);

// The cursor shape the last DECSCUSR sequence in the output set; block
// when there is none. Leaving the alternate screen puts libvterm's shape
// back as it was, a real terminal's not: what it keeps shows here.
CursorLook last_cursor_shape_sent(std::string_view output);

// The terminal's modes as before the start, the alternate screen left, the
// cursor shown in its own shape, nothing of velmora's screen left on view.
void expect_terminal_handed_back(PtySession& s);

}  // namespace velmora::e2e
