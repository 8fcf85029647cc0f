#include "escp/converter.h"
#include "escp/converter_options.h"
#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

using Arguments = std::vector<std::string>;

struct OptionsCase {
    Arguments arguments;
    PaperSize paper;
    std::optional<int> dpi;
    std::optional<PinModel> pins = std::nullopt;
};

TEST(ConverterOptions, ReadsTheCommandLine) {
    const OptionsCase cases[] = {
        {{"in.prn", "out.pdf"}, PaperSize::a4, std::nullopt},
        {{"--page", "letter", "in.prn", "out.pdf"}, PaperSize::letter, std::nullopt},
        {{"--page=fanfold", "in.prn", "out.pdf"}, PaperSize::fanfold, std::nullopt},
        {{"--png", "300", "in.prn", "out.png"}, PaperSize::a4, 300},
        {{"in.prn", "--png=72", "out.png"}, PaperSize::a4, 72},
        {{"in.prn", "out.PNG"}, PaperSize::a4, 150},
        {{"--png", "96", "in.prn", "out"}, PaperSize::a4, 96},
        {{"--pins", "24", "in.prn", "out.pdf"}, PaperSize::a4, std::nullopt, twenty_four_pins},
        {{"--pins=9", "in.prn", "out.pdf"}, PaperSize::a4, std::nullopt, nine_pins},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ConverterOptions options = parse_converter_options(c.arguments);
        EXPECT_FALSE(options.help);
        EXPECT_EQ(options.paper, c.paper);
        EXPECT_EQ(options.png_dpi, c.dpi);
        EXPECT_EQ(options.pins, c.pins);
        EXPECT_EQ(options.input, "in.prn");
    }
}

TEST(ConverterOptions, RefusesABadCommandLine) {
    const Arguments cases[] = {
        {},
        {"in.prn"},
        {"in.prn", "out.pdf", "more.pdf"},
        {"--page", "a3", "in.prn", "out.pdf"},
        {"--png", "0", "in.prn", "out.png"},
        {"--png", "601", "in.prn", "out.png"},
        {"--png", "150dpi", "in.prn", "out.png"},
        {"--png", "150", "in.prn", "out.pdf"},
        {"--colour", "in.prn", "out.pdf"},
        {"in.prn", "out.pdf", "--page"},
        {"--pins", "12", "in.prn", "out.pdf"},
        {"--pins", "", "in.prn", "out.pdf"},
        {"in.prn", "out.pdf", "--pins"},
    };
    for (const Arguments& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_THROW(parse_converter_options(arguments), std::invalid_argument);
    }
}

TEST(ConverterOptions, HelpWinsOverEverythingElse) {
    // Neither call names an input or output, which would be refused without the help option.
    EXPECT_TRUE(parse_converter_options({"--page", "a4", "--help"}).help);
    EXPECT_TRUE(parse_converter_options({"-h"}).help);
}

TEST(ConverterOptions, AFileNameAfterDoubleDashMayStartWithADash) {
    const ConverterOptions options = parse_converter_options({"--", "-in.prn", "out.pdf"});
    EXPECT_EQ(options.input, "-in.prn");
}

TEST(PngPageFile, SheetsOfSeveralAreNumbered) {
    // The sheet number goes before the ending, or at the end of a name that has none.
    EXPECT_EQ(png_page_file("out/r.png", 1), "out/r-1.png");
    EXPECT_EQ(png_page_file("out/r.png", 3), "out/r-3.png");
    EXPECT_EQ(png_page_file("r", 2), "r-2");
}

// The program itself, as a user runs it.
struct ProgramRun {
    int status = 0;
    std::string output;  // standard output and standard error
};

ProgramRun velmora_pdf(const std::string& arguments) {
    ProgramRun run;
    // Standard error is joined in, so an empty output means that no message was given either. The
    // arguments are passed on unquoted: a path with a blank in it would fall apart into two.
    run.output = test::run_command(std::string(VELMORA_PDF_PROGRAM) + " " + arguments + " 2>&1",
                                   &run.status);
    return run;
}

TEST(VelmoraPdf, ConvertsAPrinterFileToPdf) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    // 0x0F and 0x12 switch condensed print on and off, and 0x81 is ü in code page 437. The literal
    // is split because the E of Erhalten would be read as another hex digit of the escape.
    test::write_bytes(folder / "r.prn",
                      "\x0F"
                      "Erhalten f\x81r:\x12\r\n\x0C\r\n");
    const ProgramRun run =
        velmora_pdf((folder / "r.prn").string() + " " + (folder / "r.pdf").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string pdf = test::read_bytes(folder / "r.pdf");
    // The line end after the form feed does not make a second sheet.
    EXPECT_EQ(test::pdf_page_count(pdf), 1);
    EXPECT_NE(test::pdf_layout_text(pdf).find("Erhalten für:"), std::string::npos);
}

TEST(VelmoraPdf, WritesOnePngPerSheet) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    // Two form feeds give two sheets; the one at the end opens no third, which the check for
    // r-3.png confirms.
    test::write_bytes(folder / "r.prn", "ONE\x0CTWO\x0C");
    const ProgramRun run =
        velmora_pdf("--png 40 " + (folder / "r.prn").string() + " " + (folder / "r.png").string());
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"r-1.png", "r-2.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::read_bytes(folder / name).substr(1, 3), "PNG");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "r.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "r-3.png"));
}

TEST(VelmoraPdf, ListsTheControlBytesItIgnored) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    // The 0x01 goes with ESC x as its parameter, so it is not listed by itself. The list does not
    // follow the file: BEL comes first though ESC x stands before it.
    test::write_bytes(folder / "r.prn",
                      "A\x1B"
                      "x\x01"
                      "B\x07\r\n");
    const ProgramRun run =
        velmora_pdf((folder / "r.prn").string() + " " + (folder / "r.pdf").string());
    // Ignored bytes are reported but are not a failure.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "velmora-pdf: Nicht ausgewertete Steuerzeichen: BEL (0x07) 1-mal, "
              "ESC x (0x1B 0x78) 1-mal\n");
}

TEST(VelmoraPdf, RefusesAPrintoutOfAnotherLanguage) {
    for (const auto& [printout, language] :
         {std::pair{"%!PS-Adobe-3.0\n/Courier findfont\n", "PostScript"},
          {"\x1B*rbC\x1B*t360R\x1B|B8M", "die Bänder eines Seitendruckers (ESC | B)"}}) {
        for (const char* output : {"r.pdf", "r.png"}) {
            SCOPED_TRACE(std::string(language) + ", " + output);
            const test::TempFolder temp_folder;
            const std::filesystem::path& folder = temp_folder.path();
            test::write_bytes(folder / "r.prn", printout);
            const ProgramRun run =
                velmora_pdf((folder / "r.prn").string() + " " + (folder / output).string());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.output, "velmora-pdf: " + (folder / "r.prn").string() +
                                      ": kein ESC/P-Ausdruck, dem Anfang nach " + language +
                                      "; nichts gezeichnet.\n");
            // The printout alone: no output, no temporary file.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

TEST(VelmoraPdf, AMissingInputFailsAndWritesNothing) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const ProgramRun run =
        velmora_pdf((folder / "none.prn").string() + " " + (folder / "r.pdf").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("none.prn"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(VelmoraPdf, AnUnwritableOutputFailsAndKeepsNoTemporaryFile) {
    // A folder of that name: the finished file cannot take its place.
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    test::write_bytes(folder / "r.prn", "A\r\n");
    std::filesystem::create_directory(folder / "r.pdf");
    const ProgramRun run =
        velmora_pdf((folder / "r.prn").string() + " " + (folder / "r.pdf").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("r.pdf: keine gewöhnliche Datei, sondern ein Ordner"),
              std::string::npos)
        << run.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directories are read in no fixed order, so the names are sorted before the comparison. These
    // two entries alone mean that no temporary file was left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"r.pdf", "r.prn"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "r.pdf"));
}

// The input given again as output, under its own name or another: the
// collected printouts stay as they are.
TEST(VelmoraPdf, RefusesToWriteOverItsInput) {
    struct Case {
        const char* output;
        const char* refused;  // the file that would be written over the input
        const char* made_by;  // how that name comes to be the input
    };
    // In the last case page.png itself is not the input: with two sheets the first page goes to
    // page-1.png, so the program has to compare the names it really writes, not the one it was
    // given.
    for (const Case& c :
         {Case{"r.prn", "r.prn", "the same name"}, Case{"hard.pdf", "hard.pdf", "a hard link"},
          Case{"soft.pdf", "soft.pdf", "a symbolic link"},
          Case{"page.png", "page-1.png", "a link as the first PNG page"}}) {
        SCOPED_TRACE(c.made_by);
        const test::TempFolder temp_folder;
        const std::filesystem::path& folder = temp_folder.path();
        const std::string printouts = "ONE\x0CTWO\x0C";
        test::write_bytes(folder / "r.prn", printouts);
        std::filesystem::create_hard_link(folder / "r.prn", folder / "hard.pdf");
        std::filesystem::create_symlink("r.prn", folder / "soft.pdf");
        std::filesystem::create_symlink("r.prn", folder / "page-1.png");
        const std::string output = (folder / c.output).string();

        const ProgramRun run = velmora_pdf((folder / "r.prn").string() + " " + output);
        EXPECT_EQ(run.status, 2);
        const std::string message = "velmora-pdf: Die Ausgabe " + (folder / c.refused).string() +
                                    " ist dieselbe Datei wie die Eingabe " +
                                    (folder / "r.prn").string() +
                                    "; die Datei bleibt unverändert.\n";
        // rfind with position 0 can match at the very start alone, so the output must begin with
        // the message.
        EXPECT_EQ(run.output.rfind(message, 0), 0u) << run.output;
        EXPECT_EQ(test::read_bytes(folder / "r.prn"), printouts);
        // The four are the input, the hard link and the two symbolic links made above.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  4)
            << "nothing written beside it";
        // Still a link: a finished file renamed into its place would leave r.prn whole and the
        // count at four, so the checks above would not notice it.
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "soft.pdf"));
    }
}

TEST(VelmoraPdf, ABadCommandLinePointsToTheHelp) {
    for (const auto& [arguments, named] : {std::pair{"--page a3 in.prn out.pdf", "a3"},
                                           {"--pins 12 in.prn out.pdf", "12"},
                                           {"in.prn out.pdf --pins", "--pins"}}) {
        const ProgramRun run = velmora_pdf(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(named), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Hilfe: velmora-pdf --help"), std::string::npos) << run.output;
    }
}

TEST(VelmoraPdf, HelpShowsTheUsage) {
    const ProgramRun run = velmora_pdf("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("Aufruf: velmora-pdf [--png DPI] [--page a4|letter|fanfold] "
                               "[--pins 9|24]\n"
                               "                   EIN.prn AUS.pdf|AUS.png\n",
                               0),
              0u)
        << run.output;
}

TEST(VelmoraPdf, VersionNamesTheProgram) {
    const ProgramRun run = velmora_pdf("--version");
    EXPECT_EQ(run.status, 0);
    // The version behind the name is left open, so a new one needs no change here.
    EXPECT_EQ(run.output.rfind("velmora-pdf ", 0), 0u) << run.output;
}

}  // namespace
}  // namespace velmora
