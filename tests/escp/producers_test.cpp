// Printouts that nobody here wrote: the test sheets of sheets/ printed by
// Ghostscript's Epson devices and by the CUPS and Gutenprint drivers, each
// drawn at its driver's density and held against Ghostscript's own picture
// of the sheet at that density.
#include "escp/escp_layout.h"
#include "escp/printer_font.h"
#include "escp/render.h"
#include "tests/escp/sheet_comparison.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace velmora {
namespace {

enum class Kind { text, picture };

struct Producer {
    std::string what;
    // The command that prints {sheet} on {paper} ("a4", "letter") or
    // {Paper} ("A4", "Letter") into {out}; {ppd} is made by ppd_command.
    std::string command;
    std::string ppd_command;
    int x_dpi = 0;
    int y_dpi = 0;
    Kind kind = Kind::text;
    PaperSize paper = PaperSize::a4;
    // At least: of the sheet's dots drawn, of the drawing on the sheet, or
    // the correlation of the picture's darkness.
    double sheet_drawn = 0;
    double on_sheet = 0;
};

void PrintTo(const Producer& producer, std::ostream* out) { *out << producer.what; }

std::string ghostscript(const std::string& device) {
    return std::string(VELMORA_GHOSTSCRIPT) +
           " -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE={paper} -sDEVICE=" + device +
           " -sOutputFile={out} {sheet}";
}

std::string cups(const std::string& options) {
    return std::string(VELMORA_CUPSFILTER) + " -e -p {ppd} -m printer/foo -o PageSize={Paper} " +
           options + " {sheet} >{out} 2>/dev/null";
}

// The PPD of CUPS's Epson driver for "epson9" or "epson24".
std::string cups_epson(const std::string& pins) {
    return std::string(VELMORA_PPDC) + " -d {dir} /usr/share/cups/drv/sample.drv && mv {dir}/" +
           pins + ".ppd {ppd}";
}

std::string gutenprint(const std::string& model) {
    return std::string(VELMORA_GUTENPRINT) + " cat gutenprint.5.3://" + model + "/expert >{ppd}";
}

// 360 dpi, in black, the page as it is (Gutenprint shrinks it to the
// printer's margins unless told).
const std::string gutenprint_options =
    "-o StpQuality=Draft -o ColorModel=Gray -o StpiShrinkOutput=Crop";

// The thresholds the renderer keeps: 9 pins 95 %, 24 pins and raster 90 %,
// Gutenprint's weaves 80 %; 85 % of the drawing on the sheet (Gutenprint
// 75 %); pictures 0.9 (Gutenprint 0.85).
std::vector<Producer> producers() {
    std::vector<Producer> all;
    for (const PaperSize paper : {PaperSize::a4, PaperSize::letter}) {
        const std::string on = paper == PaperSize::a4 ? ", A4" : ", Letter";
        const auto text = [&](std::string what, std::string command, std::string ppd, int x, int y,
                              double drawn, double on_sheet) {
            all.push_back({what + on, std::move(command), std::move(ppd), x, y, Kind::text, paper,
                           drawn, on_sheet});
        };
        text("Ghostscript epson", ghostscript("epson"), "", 240, 72, 0.95, 0.85);
        text("Ghostscript eps9mid", ghostscript("eps9mid"), "", 240, 216, 0.95, 0.85);
        text("Ghostscript eps9high", ghostscript("eps9high"), "", 240, 216, 0.95, 0.85);
        text("CUPS Epson 9-pin", cups("-o Resolution=240x72dpi"), cups_epson("epson9"), 240, 72,
             0.95, 0.85);
        text("Ghostscript epsonc", ghostscript("epsonc"), "", 180, 180, 0.90, 0.85);
        text("Ghostscript necp6 180 dpi", ghostscript("necp6 -r180"), "", 180, 180, 0.90, 0.85);
        text("Ghostscript necp6 360 dpi", ghostscript("necp6"), "", 360, 360, 0.90, 0.85);
        text("Ghostscript st800", ghostscript("st800"), "", 360, 360, 0.90, 0.85);
        text("Ghostscript stcolor", ghostscript("stcolor"), "", 360, 360, 0.90, 0.85);
        text("Ghostscript stcolor, delta rows", ghostscript("stcolor -sOutputCode=deltarow"), "",
             360, 360, 0.90, 0.85);
        text("CUPS Epson 24-pin", cups("-o Resolution=180dpi"), cups_epson("epson24"), 180, 180,
             0.90, 0.85);
        text("Gutenprint Stylus C86", cups(gutenprint_options), gutenprint("escp2-c86"), 360, 360,
             0.80, 0.75);
        text("Gutenprint Stylus Color 600", cups(gutenprint_options), gutenprint("escp2-600"), 360,
             360, 0.80, 0.75);
    }
    const auto picture = [&](const char* what, std::string command, std::string ppd, int x, int y,
                             double correlation) {
        all.push_back({what, std::move(command), std::move(ppd), x, y, Kind::picture, PaperSize::a4,
                       correlation, 0});
    };
    picture("picture: Ghostscript eps9high", ghostscript("eps9high"), "", 240, 216, 0.9);
    picture("picture: Ghostscript epsonc", ghostscript("epsonc"), "", 180, 180, 0.9);
    picture("picture: Ghostscript st800", ghostscript("st800"), "", 360, 360, 0.9);
    picture("picture: Ghostscript stcolor in colour", ghostscript("stcolor"), "", 360, 360, 0.9);
    picture("picture: Gutenprint Stylus C86", cups(gutenprint_options), gutenprint("escp2-c86"),
            360, 360, 0.85);
    picture("picture: Gutenprint Stylus C86 in colour",
            cups("-o StpQuality=Draft -o StpiShrinkOutput=Crop"), gutenprint("escp2-c86"), 360, 360,
            0.85);
    return all;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

void run(std::string command, const std::filesystem::path& folder, const std::string& paper,
         const std::filesystem::path& sheet) {
    replace_all(command, "{sheet}", sheet.string());
    replace_all(command, "{paper}", paper);
    replace_all(command, "{Paper}", paper == "a4" ? "A4" : "Letter");
    replace_all(command, "{out}", (folder / "out.prn").string());
    replace_all(command, "{ppd}", (folder / "driver.ppd").string());
    replace_all(command, "{dir}", folder.string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

const PrinterFont& font() {
    static const PrinterFont loaded;
    return loaded;
}

class Producers : public testing::TestWithParam<Producer> {};

TEST_P(Producers, DrawTheSheet) {
    const Producer& producer = GetParam();
    const test::TempFolder temp;
    const std::string paper = producer.paper == PaperSize::a4 ? "a4" : "letter";
    const std::filesystem::path sheet =
        std::filesystem::path(VELMORA_ESCP_SHEETS) /
        (producer.kind == Kind::text ? "text_sheet.ps" : "picture_sheet.ps");
    if (!producer.ppd_command.empty()) run(producer.ppd_command, temp.path(), paper, sheet);
    run(producer.command, temp.path(), paper, sheet);
    // Ghostscript's own picture of the sheet at the driver's density.
    run(std::string(VELMORA_GHOSTSCRIPT) + " -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE={paper} " +
            (producer.kind == Kind::text ? "-sDEVICE=pbmraw" : "-sDEVICE=pgmraw") + " -r" +
            std::to_string(producer.x_dpi) + "x" + std::to_string(producer.y_dpi) +
            " -sOutputFile={dir}/sheet.pnm {sheet}",
        temp.path(), paper, sheet);
    if (testing::Test::HasFatalFailure()) return;

    const PageGeometry page = page_geometry(producer.paper);
    const EscpLayout layout = lay_out_escp(test::read_bytes(temp.path() / "out.prn"), page);
    ASSERT_EQ(layout.pages.size(), 1u) << "the page on one sheet of its paper";
    const GreyImage drawing =
        render_grey(layout.pages[0], page, font(), producer.x_dpi, producer.y_dpi);
    const GreyImage reference = test::read_pnm(temp.path() / "sheet.pnm");
    if (producer.kind == Kind::text) {
        const test::DotMatch match = test::match_dots(reference, drawing);
        EXPECT_GE(match.sheet_drawn, producer.sheet_drawn)
            << "offset " << match.dx << ", " << match.dy;
        EXPECT_GE(match.drawing_on_sheet, producer.on_sheet)
            << "offset " << match.dx << ", " << match.dy;
    } else {
        EXPECT_GE(test::darkness_correlation(reference, drawing, producer.x_dpi / 10,
                                             producer.y_dpi / 10),
                  producer.sheet_drawn);
    }
}

TEST(Producers, EveryFullPageOfADriverIsOneSheet) {
    // Three pages of the sheet through eps9high, which feeds over every
    // page down to its foot before the form feed.
    const test::TempFolder temp;
    const std::string sheet =
        (std::filesystem::path(VELMORA_ESCP_SHEETS) / "text_sheet.ps").string();
    run(ghostscript("eps9high") + " " + sheet + " " + sheet, temp.path(), "a4", sheet);
    if (testing::Test::HasFatalFailure()) return;
    const EscpLayout layout =
        lay_out_escp(test::read_bytes(temp.path() / "out.prn"), page_geometry(PaperSize::a4));
    EXPECT_EQ(layout.pages.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Producers, Producers, testing::ValuesIn(producers()),
                         [](const auto& param_info) {
                             return test::test_name(param_info.param.what);
                         });

}  // namespace
}  // namespace velmora
