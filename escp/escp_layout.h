#pragma once

#include "escp/page_format.h"
#include "escp/pin_model.h"
#include "escp/sheet.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Reads a printout as an Epson ESC/P dot-matrix printer with an 8-inch line
// prints it and hands on each sheet as soon as it is done, so no more than
// one sheet is held however long the printout. Sheets in print order; a
// blank sheet between printed ones is kept, sheets after the last printed
// character are not. A character that would pass the right margin goes to
// the start of the next line, and a line that does not fit on the form to
// the top of the next, as on a printer. The commands understood are those
// of escp_commands.cpp. Without a pin model the printout decides: by its
// first command that only 24-pin and ESC/P2 printers have, before the
// first character or 8-dot image it prints, else 9 pins; what comes
// before is held until then.
class EscpInterpreter {
public:
    EscpInterpreter(const PageGeometry& page, SheetSink sink,
                    std::optional<PinModel> pins = std::nullopt);
    ~EscpInterpreter();
    EscpInterpreter(const EscpInterpreter&) = delete;
    EscpInterpreter& operator=(const EscpInterpreter&) = delete;

    // Any piece of the printout; a command may be split across pieces.
    void feed(std::string_view bytes);
    // The end of the printout: hands on the last printed sheet.
    void finish();

    // Control bytes and ESC commands read but not acted on, by name
    // ("BEL (0x07)", "ESC x (0x1B 0x78)"), with how often they came.
    const std::map<std::string, int>& ignored() const;

private:
    class Parser;
    void print_with(const PinModel& pins);

    PageGeometry page_;
    SheetSink sink_;
    std::unique_ptr<Parser> parser_;
    // Until the printout says which printer it is for: reads ahead, while
    // the printout is held.
    std::unique_ptr<Parser> probe_;
    std::string held_;
};

// A whole printout at once.
struct EscpLayout {
    std::vector<Sheet> pages;
    std::map<std::string, int> ignored;
};
EscpLayout lay_out_escp(std::string_view stream, const PageGeometry& page,
                        std::optional<PinModel> pins = std::nullopt);

// "Nicht ausgewertete Steuerzeichen: ..." for standard error; empty when
// nothing was ignored.
std::string ignored_summary(const std::map<std::string, int>& ignored);

}  // namespace velmora
