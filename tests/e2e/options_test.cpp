// -h and --help of the four programs, run as a user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace velmora::e2e {
namespace {

// The status stays -1 when the program could not be started or did not end by itself, which no
// expected exit code matches.
struct ProgramOutput {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs the line through the shell, which splits the argument at blanks and accepts assignments
// before the program. Other tests use both, so neither string is quoted here. Standard error joins
// the output, and input comes from /dev/null, so that a program that reads gets end of file and
// does not wait for keys.
ProgramOutput run(const std::string& program, const std::string& argument) {
    ProgramOutput result;
    FILE* pipe = ::popen((program + " " + argument + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t got;
    // Reads to the end before pclose, since a program with more output than the pipe holds would
    // wait for a reader. got is the length of each piece, as the buffer has no terminating zero.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code. An exit with 2 gives 2 here, and an end by
    // a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct Program {
    const char* name;
    std::string path;
    std::string says;  // a text its help must hold
};

TEST(Options, DashHWorksLikeHelpInAllFourPrograms) {
    const Program programs[] = {
        {"velmora", velmora_program(), "Drucklayout A"},
        {"velmora-b", velmora_b_program(), "Drucklayout B"},
        {"zeilex", zeilex_program(), "<F10>=Ende"},
        {"velmora-pdf", VELMORA_PDF_PROGRAM, "EIN.prn"},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const ProgramOutput help = run(p.path, "--help");
        const ProgramOutput h = run(p.path, "-h");
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_EQ(h.status, 0) << h.output;
        // The help must begin with this text. The blank behind the name matters: "Aufruf: velmora
        // " does not match the help of velmora-b.
        EXPECT_EQ(help.output.rfind(std::string("Aufruf: ") + p.name + " ", 0), 0u) << help.output;
        EXPECT_EQ(h.output, help.output);
        EXPECT_NE(help.output.find(p.says), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("-h, --help"), std::string::npos) << help.output;
    }
}

TEST(Options, TheReceiptProgramsHelpTellsWhatTheFormDoes) {
    for (const std::string& program : {velmora_program(), velmora_b_program()}) {
        SCOPED_TRACE(program);
        const std::string help = run(program, "--help").output;
        for (const char* text : {"F1", "Mausklick", "Esc während des", "125.5 ist 125.50"}) {
            EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
        }
    }
    // The help of velmora-b must not carry over the other program's layout.
    EXPECT_EQ(run(velmora_b_program(), "--help").output.find("Drucklayout A"), std::string::npos);
}

TEST(Options, TheHelpNamesTheCurrencyInForceAndHowToSwitch) {
    struct Case {
        std::string command;  // before the program
        std::string arguments;
        std::string currency;
    };
    // The cases go from the default through the option and the variable to both at once, where the
    // option wins: EUR in the environment with --currency=DM gives DM. In one case the currency
    // stands before the help option and in another behind it.
    const Case cases[] = {
        {"", "--help", "DM"},
        {"", "--currency EUR --help", "EUR"},
        {"VELMORA_CURRENCY=EUR ", "-h", "EUR"},
        {"VELMORA_CURRENCY=EUR ", "--help --currency=DM", "DM"},
    };
    for (const std::string& program : {velmora_program(), velmora_b_program()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command + c.arguments);
            // An assignment such as "VELMORA_CURRENCY=EUR " before the program holds for this one
            // call, so the cases don't affect each other.
            const ProgramOutput help = run(c.command + program, c.arguments);
            EXPECT_EQ(help.status, 0);
            EXPECT_NE(help.output.find("Währung: " + c.currency +
                                       " (umstellen mit --currency EUR|DM oder VELMORA_CURRENCY)"),
                      std::string::npos)
                << help.output;
            for (const char* text :
                 {"  VELMORA_CURRENCY ", "  --archive ORDNER", "  VELMORA_ARCHIVE "}) {
                EXPECT_NE(help.output.find(text), std::string::npos) << text << "\n" << help.output;
            }
        }
    }
}

// Read in order: what stands first decides, and "--" is no end of options.
TEST(Options, AStrayArgumentIsNamedWithAPointerToTheHelp) {
    // Each message names the first argument that can't be used, as it was typed: "-xh" is not
    // taken apart to find the h, and "--help=1" does not count as --help. In the line with
    // --currency EUR the first option is complete, so the complaint is about --printer.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"foo", "unbekanntes Argument: foo"},
        {"--bogus --version", "unbekanntes Argument: --bogus"},
        {"-x", "unbekanntes Argument: -x"},
        {"-xh", "unbekanntes Argument: -xh"},
        {"--help=1", "unbekanntes Argument: --help=1"},
        {"--", "unbekanntes Argument: --"},
        {"-- foo", "unbekanntes Argument: --"},
        {"--currency EUR --printer", "--printer braucht ein Ziel"},
        {"--currency", "--currency braucht eine Währung: EUR oder DM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramOutput refused = run(velmora_program(), c.arguments);
        EXPECT_EQ(refused.status, 2);
        // Compares the whole output, so nothing may be printed besides these two lines.
        EXPECT_EQ(refused.output,
                  std::string("velmora: ") + c.message + "\nHilfe: velmora --help\n");
    }
    // The reverse of "--bogus --version" above: here --version comes first and is carried out, and
    // the unknown argument behind it is not reported.
    const ProgramOutput version = run(velmora_program(), "--version --bogus");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("velmora ", 0), 0u) << version.output;
}

// Whatever is wrong, and wherever it is set: status 2 and the pointer to
// the help, before the terminal is touched.
TEST(Options, EveryBadValueIsRefusedAlikeNamingWhereItCameFrom) {
    const struct {
        const char* command;  // in a fresh folder
        const char* message;
    } cases[] = {
        {"velmora --printer ''",
         "--printer \"\": erwartet wird ein Ziel: ein Gerät, eine Datei oder |Befehl"},
        {"velmora --printer pdf:",
         "--printer \"pdf:\": Druckerziel \"pdf:\": nach pdf: fehlt der Ordner"},
        {"VELMORA_PRINTER_TIMEOUT=abc velmora",
         "VELMORA_PRINTER_TIMEOUT=\"abc\": erwartet werden Sekunden, mehr als 0 und höchstens "
         "86400, zum Beispiel 20 oder 0.5"},
        {"velmora --archive missing",
         "--archive \"missing\": PDF-Ordner missing: Datei oder Ordner nicht gefunden"},
        {"velmora --archive velmora.conf",
         "--archive \"velmora.conf\": PDF-Ordner velmora.conf: ist kein Ordner"},
        {"VELMORA_PRINTER=pdf:missing velmora",
         "VELMORA_PRINTER=\"pdf:missing\": PDF-Ordner missing: Datei oder Ordner nicht gefunden"},
        {"VELMORA_COLORS=256 velmora",
         "VELMORA_COLORS=\"256\": erlaubt sind vga (die VGA-Farben) und ansi (die 16 des "
         "Terminals)"},
        {"echo 'printer-timeout = 0' > velmora.conf; velmora",
         "velmora.conf, Zeile 1: printer-timeout = \"0\": erwartet werden Sekunden, mehr als 0 "
         "und höchstens 86400, zum Beispiel 20 oder 0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TempFolder dir;
        dir.write("velmora.conf", "");
        dir.write("run.sh", "cd '" + dir.path().string() +
                                "' && export XDG_CONFIG_HOME=/none PATH='" +
                                std::filesystem::path(velmora_program()).parent_path().string() +
                                ":'\"$PATH\" && " + c.command + "\n");
        const ProgramOutput refused = run("sh", (dir / "run.sh").string());
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output,
                  std::string("velmora: ") + c.message + "\nHilfe: velmora --help\n");
    }
}

// --help and --version answer as always, and say what keeps the program
// from starting.
TEST(Options, HelpAndVersionAnswerWithABadValueAndSayWhich) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        const ProgramOutput answer = run("VELMORA_CURRENCY=eur " + velmora_program(), argument);
        EXPECT_EQ(answer.status, 0);
        EXPECT_NE(answer.output.find(argument == std::string("--help") ? "Aufruf: velmora"
                                                                       : "velmora 0."),
                  std::string::npos)
            << answer.output;
        EXPECT_NE(
            answer.output.find("velmora: VELMORA_CURRENCY=\"eur\": unbekannte Währung, "
                               "erlaubt sind EUR und DM\nvelmora: so startet velmora nicht.\n"),
            std::string::npos)
            << answer.output;
    }
}

TEST(Options, AnArchiveWithoutAFolderIsRefused) {
    for (const char* arguments : {"--archive", "--archive="}) {
        SCOPED_TRACE(arguments);
        const ProgramOutput refused = run(velmora_program(), arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output,
                  arguments == std::string("--archive")
                      ? "velmora: --archive braucht einen Ordner\nHilfe: velmora --help\n"
                      : "velmora: --archive \"\": erwartet wird ein Ordner\n"
                        "Hilfe: velmora --help\n");
    }
}

// A printer target that is the payer list or the settings, by any name,
// is refused before the screen is taken, as a bad target is.
TEST(Options, APrinterTargetThatIsTheProgramsOwnFileIsRefused) {
    const std::string list =
        "01.03.2026    Otto Meier                                125.50 DM\r\n";
    for (const std::string target :
         {"quittung.adr", "./liste.prn", "doppelt.prn", "quittung.dat"}) {
        SCOPED_TRACE(target);
        TempFolder dir;
        dir.write("quittung.adr", list);
        std::filesystem::create_symlink("quittung.adr", dir / "liste.prn");
        std::filesystem::create_hard_link(dir / "quittung.adr", dir / "doppelt.prn");
        SessionOptions o = program_in(dir, velmora_program());
        o.env["VELMORA_PRINTER"] = target;
        PtySession s(o);
        const auto status = s.wait_exit(5s);
        ASSERT_TRUE(status) << s.screen().dump();
        EXPECT_TRUE(status->exited && status->code == 2);
        EXPECT_NE(
            s.stderr_text().find("velmora: VELMORA_PRINTER=\"" + target + "\": Druckerziel \"" +
                                 target + "\" ist dieselbe Datei wie quittung."),
            std::string::npos)
            << s.stderr_text();
        EXPECT_FALSE(s.screen().alt_screen());
        EXPECT_EQ(dir.read("quittung.adr"), list);
        EXPECT_FALSE(std::filesystem::exists(dir / "quittung.dat")) << "nothing was started";
    }
}

}  // namespace
}  // namespace velmora::e2e
