#include "receipt/main_loop.h"

#include "common/cp437.h"
#include "receipt/calendar_date.h"
#include "receipt/entry_form.h"
#include "receipt/form_help.h"
#include "receipt/list_command.h"
#include "receipt/message_window.h"
#include "receipt/print_command.h"
#include "receipt/settings.h"

namespace velmora {
namespace {

constexpr std::uint8_t background_attr = 0xF7;
constexpr std::uint8_t window_attr = 0x7E;
constexpr std::uint8_t title_attr = 0x74;
constexpr std::uint8_t menu_attr = 0x4F;
constexpr std::uint8_t printer_error_attr = 0xE4;
constexpr std::uint8_t edit_attr = 0x1F;
constexpr std::uint8_t help_attr = 0x7E;  // the form window's colours
constexpr std::uint8_t final_attr = 0x07;

constexpr std::string_view title_line = "   VELMORA ■ Morvex-SOFTWARE  ■  41733 LINDHAFEN/W.";
constexpr int menu_row = 25;
constexpr std::string_view menu_line = "       <F3> DRUCKEN  ■  <F4> LISTE  ■  <ESC> ENDE ";
constexpr std::string_view printer_error_text = "      ACHTUNG FEHLER! DRUCKER??";
constexpr int cause_row = 16;

// A receipt must not carry a day that never was; the user corrects it in
// the date field, where nothing typed is lost.
void refuse_date(ReceiptState& state, Toolkit& toolkit) {
    const std::string& date = state.field(receipt_date);
    show_message(toolkit, form_look, "Das Datum " + cp437_to_utf8(date) + " gibt es nicht.", "");
    state.current_field = receipt_date;
}

// The commands of the menu line, clicked, act as their keys.
std::vector<ClickArea> menu_click_areas() {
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
        areas.push_back(
            {menu_row, first, first + static_cast<int>(command.text.size()) - 1, command.key});
    }
    return areas;
}

}  // namespace

void set_cursor(Console& console, std::int16_t on) { console.show_cursor(on != 0); }

void wait_key(Console& console, const std::function<void()>& draw_window) {
    if (console.key_waiting()) console.read_key();
    draw_window();
    console.read_key();
}

void build_main_screen(ReceiptState& state, ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    while (toolkit.open_windows() > 0) toolkit.close_window();

    toolkit.fill_area(1, 1, 25, 80, 0xB0, background_attr);  // "░"
    toolkit.open_window(2, 6, 3, 70, window_attr, single_frame, shadow_right_and_below);
    const std::string today = context.today_text();
    toolkit.print_attr(3, 9, utf8_to_cp437(title_line), title_attr);
    toolkit.open_window(7, 6, 16, 70, window_attr, single_frame, shadow_right_and_below);
    toolkit.status_line(menu_row, utf8_to_cp437(menu_line), menu_attr, menu_attr);
    setup_receipt_form(state, toolkit, today, context.currency);
    // Without a settings file this is the first start: the user fills in
    // the letterhead first.
    state.current_field = Toolkit::file_exists(context.settings_file) ? amount_text : issuer_line1;
    load_settings(state, context);
    toolkit.set_exit_keys({{0, keys::f3}, {0, keys::f4}});
    toolkit.set_click_areas(menu_click_areas());
    toolkit.set_help(form_help_lines(context.currency), help_attr);
}

Command command_loop(ReceiptState& state, ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    for (;;) {
        toolkit.edit_form(field_count, state.current_field, state.rows, state.cols, state.masks,
                          state.values, edit_attr);
        switch (toolkit.last_key()) {
            case keys::f3:
                if (date_exists(state.field(receipt_date))) return Command::print;
                refuse_date(state, toolkit);
                break;
            case keys::esc: return Command::end;
            case keys::f4: return Command::list;
            default: break;
        }
    }
}

void end_program(ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    toolkit.close_window();
    toolkit.close_window();
    Console& console = toolkit.console();
    console.clear(final_attr);
    console.move_cursor(1, 1);
    console.show_cursor(true);
    console.flush();
}

void show_printer_error(ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    wait_key(toolkit.console(), [&] {
        toolkit.open_window(12, 6, 3, 40, printer_error_attr, double_frame, shadow_right_and_below);
        toolkit.print_keep(13, 9, printer_error_text);
        // The cause below the window and its shadow, in the window's colours;
        // the rebuild after the key draws over it.
        if (!context.last_printer_failure.empty()) {
            const std::string cause = ' ' + utf8_to_cp437(context.last_printer_failure) + ' ';
            toolkit.print_attr(cause_row, 6, std::string_view(cause).substr(0, screen_cols - 5),
                               printer_error_attr);
        }
    });
}

void run_receipt_program(ReceiptState& state, ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    Console& console = toolkit.console();
    toolkit.init_screen();
    toolkit.set_cursor_hook([&console](std::int16_t on) { set_cursor(console, on); });
    for (;;) {
        build_main_screen(state, context);
        switch (command_loop(state, context)) {
            case Command::print: print_command(state, context); break;
            case Command::list: run_list_tool(context); break;
            case Command::end: end_program(context); return;
        }
    }
}

}  // namespace velmora
