#include "receipt/main_loop.h"

#include "common/cp437.h"
#include "common/file_exists.h"
#include "common/calendar_date.h"
#include "receipt/cancellation.h"
#include "receipt/entry_form.h"
#include "receipt/form_help.h"
#include "receipt/list_command.h"
#include "receipt/main_screen_layout.h"
#include "receipt/message_window.h"
#include "receipt/palette.h"
#include "receipt/print_command.h"
#include "receipt/settings.h"

namespace velmora {
namespace {

constexpr std::string_view title_line = "   VELMORA ■ Morvex-SOFTWARE  ■  41733 LINDHAFEN/W.";
constexpr std::string_view menu_line = "       <F3> DRUCKEN  ■  <F4> LISTE  ■  <ESC> ENDE ";

// A receipt must not carry a day that never was, nor one before 1900; the
// user corrects it in the date field, where nothing typed is lost.
void refuse_date(ReceiptState& state, Toolkit& toolkit, DateFault fault) {
    const std::string date = cp437_to_utf8(state.field(receipt_date));
    show_message(toolkit, form_look,
                 "Das Datum " + date +
                     (fault == DateFault::before_1900 ? " liegt vor 1900." : " gibt es nicht."),
                 "");
    state.current_field = receipt_date;
}

// The commands of the menu line, clicked, act as their keys.
std::vector<ClickArea> menu_click_areas() {
    // The search runs on the CP437 text because there each character is one byte, so an offset
    // plus 1 is a screen column. "<F3> DRUCKEN" is found at offset 7 and covers columns 8 to 19;
    // "<F4> LISTE" covers 25 to 34. In UTF-8 the three bytes of "■" would move the second area two
    // columns to the right.
    const std::string menu = utf8_to_cp437(menu_line);
    struct Command {
        std::string_view text;
        Key key;
    };
    const Command commands[] = {{"<F3> DRUCKEN", Key::scan(keys::f3)},
                                {"<F4> LISTE", Key::scan(keys::f4)},
                                {"<ESC> ENDE", Key::character(keys::esc)}};
    std::vector<ClickArea> areas;
    for (const Command& command : commands) {
        const int first = static_cast<int>(menu.find(command.text)) + 1;
        areas.push_back({main_screen::menu_row, first,
                         first + static_cast<int>(command.text.size()) - 1, command.key});
    }
    return areas;
}

// What the shop's books set on the form: no VAT for a small business (its
// rate 0, not to be typed), and in the frame the receipt a cancellation
// cancels or else the number printed last.
void show_books(ReceiptState& state, const ReceiptContext& context) {
    if (context.books.small_business) {
        state.field(vat_rate) = " 0";
        state.form[vat_rate - 1].locked = true;
    }
    std::string note;
    if (state.cancelled) {
        note = " STORNO zu Nr. " + state.cancelled->get("number") + " ";
    } else if (!state.last_number.empty()) {
        note = " Letzte Nr. " + state.last_number + " ";
    }
    if (!note.empty()) {
        context.toolkit.print_attr(main_screen::books_note.row, main_screen::books_note.col, note,
                                   palette::label);
    }
}

}  // namespace

void build_main_screen(ReceiptState& state, const ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    while (toolkit.open_windows() > 0) toolkit.close_window();

    toolkit.fill_area({1, 1, screen_rows, screen_cols}, utf8_to_cp437("░")[0], palette::background);
    // The title and the form window: single frame, shadow.
    toolkit.open_window(main_screen::title_window, {palette::window});
    const std::string today = context.today_text();
    toolkit.print_attr(main_screen::title.row, main_screen::title.col, utf8_to_cp437(title_line),
                       palette::label);
    toolkit.open_window(main_screen::form_window, {palette::window});
    toolkit.status_line(main_screen::menu_row, utf8_to_cp437(menu_line), palette::menu,
                        palette::menu);
    setup_receipt_form(state, toolkit, today, context.currency);
    // Without a settings file this is the first start: the user fills in
    // the letterhead first.
    state.current_field = file_exists(context.settings_file) ? amount_text : issuer_line1;
    // A letterhead printed but not saved stays in the form; the file that
    // failed is not read over it.
    if (!state.unwritten.letterhead) load_settings(state, context);
    show_books(state, context);
    if (state.cancelled) fill_cancellation_form(state, *state.cancelled, context.currency);
}

FormOptions receipt_form_options(const ReceiptContext& context) {
    Console& console = context.toolkit.console();
    return {.edit_attr = palette::editing,
            .exit_keys = {Key::scan(keys::f3), Key::scan(keys::f4)},
            .click_areas = menu_click_areas(),
            .help = {form_help_lines(context.currency), palette::window},
            .cursor_hook = [&console](bool on) { console.show_cursor(on); }};
}

Command command_loop(ReceiptState& state, const ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    const FormOptions options = receipt_form_options(context);
    for (;;) {
        const FormEnd end = toolkit.edit_form(state.form, state.current_field, options);
        state.current_field = end.field;
        if (end.key == Key::character(keys::esc)) return Command::end;
        if (end.key == Key::scan(keys::f4)) return Command::list;
        const std::optional<DateFault> fault = date_fault(state.field(receipt_date));
        if (!fault) return Command::print;
        refuse_date(state, toolkit, *fault);
    }
}

void end_program(const ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    toolkit.close_window();
    toolkit.close_window();
    Console& console = toolkit.console();
    console.clear(palette::final_screen);
    console.move_cursor(1, 1);
    console.show_cursor(true);
    console.flush();
}

std::string run_receipt_program(ReceiptState& state, const ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    toolkit.init_screen();
    std::string last_printer_failure;
    for (;;) {
        build_main_screen(state, context);
        show_untrusted_recovery_files(toolkit);
        switch (command_loop(state, context)) {
            case Command::print: {
                PrintResult result = print_command(state, context);
                if (!result.printer_failure.empty()) {
                    last_printer_failure = std::move(result.printer_failure);
                }
                break;
            }
            case Command::list: run_list_tool(context); break;
            case Command::end: end_program(context); return last_printer_failure;
        }
    }
}

}  // namespace velmora
