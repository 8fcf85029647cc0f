#include "journal/journal_options.h"

#include <charconv>
#include <deque>

#include "common/calendar_date.h"
#include "common/program_main.h"
#include "journal/journal_file.h"

namespace velmora {
namespace {

// TT.MM.JJJJ, a day of the calendar, as YYYYMMDD. A day before 1900 is
// one all the same: it only bounds the export.
int parse_day(std::string_view option, std::string_view text) {
    if (date_fault(text) == DateFault::no_such_day) {
        throw CommandLineError(std::string(option) + " erwartet ein Datum TT.MM.JJJJ, nicht \"" +
                               std::string(text) + "\"");
    }
    const auto part = [&text](std::size_t from, std::size_t size) {
        int value = 0;
        std::from_chars(text.data() + from, text.data() + from + size, value);
        return value;
    };
    return part(6, 4) * 10000 + part(3, 2) * 100 + part(0, 2);
}

class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& arguments)
        : rest_(arguments.begin(), arguments.end()) {}
    bool empty() const { return rest_.empty(); }
    std::string take() {
        std::string first = std::move(rest_.front());
        rest_.pop_front();
        return first;
    }
    std::string value_of(std::string_view option) {
        if (rest_.empty()) throw CommandLineError(std::string(option) + " erwartet einen Wert");
        return take();
    }

private:
    std::deque<std::string> rest_;
};

}  // namespace

JournalOptions parse_journal_options(const std::vector<std::string>& arguments) {
    JournalOptions options;
    options.journal = journal_file_name;
    Arguments args(arguments);
    std::string command;
    std::vector<std::string> operands;
    std::string format;
    while (!args.empty()) {
        const std::string arg = args.take();
        if (arg == "-h" || arg == "--help") {
            return JournalOptions{JournalCommand::help, {}, {}, {}, {}};
        } else if (arg == "--version") {
            return JournalOptions{JournalCommand::version, {}, {}, {}, {}};
        } else if (arg == "--journal") {
            options.journal = args.value_of(arg);
        } else if (arg == "--code" && command == "verify") {
            options.command = JournalCommand::verify_code;
            options.number = args.value_of(arg);
            options.code = args.value_of(arg);
        } else if (arg == "--format" && command == "export") {
            format = args.value_of(arg);
        } else if (arg == "--from" && command == "export") {
            options.days.from = parse_day(arg, args.value_of(arg));
        } else if (arg == "--to" && command == "export") {
            options.days.to = parse_day(arg, args.value_of(arg));
        } else if (arg.starts_with("-")) {
            throw CommandLineError("unbekannte Option " + arg +
                                   (command.empty() ? "" : " für " + command));
        } else if (command.empty()) {
            command = arg;
        } else {
            operands.push_back(arg);
        }
    }
    if (command == "verify" && operands.empty()) {
        if (options.command != JournalCommand::verify_code)
            options.command = JournalCommand::verify;
    } else if (command == "export" && operands.empty()) {
        if (format != "csv") {
            throw CommandLineError(format.empty()
                                       ? "export erwartet --format csv"
                                       : "unbekanntes Format \"" + format + "\" (möglich: csv)");
        }
        options.command = JournalCommand::export_csv;
    } else if (command == "show" && operands.size() == 1) {
        options.command = JournalCommand::show;
        options.number = operands.front();
    } else if (command.empty()) {
        throw CommandLineError("Befehl fehlt (verify, export oder show)");
    } else if (command == "verify" || command == "export" || command == "show") {
        throw CommandLineError(command == "show" ? "show erwartet genau eine Belegnummer"
                                                 : "überzähliges Argument " + operands.front());
    } else {
        throw CommandLineError("unbekannter Befehl " + command + " (verify, export oder show)");
    }
    return options;
}

std::string journal_help() {
    return "Aufruf: velmora-journal [--journal DATEI] BEFEHL\n"
           "Prüft und liest das Journal der Quittungen (quittung.jnl im Arbeitsordner).\n"
           "\n"
           "Befehle:\n"
           "  verify                      jeden Eintrag, die Kette, die Nummern und die\n"
           "                              Archivkopien prüfen; Ende 0, wenn alles stimmt\n"
           "  verify --code NUMMER CODE   einen Beleg auf Papier mit seinem Prüfcode prüfen\n"
           "  export --format csv [--from TT.MM.JJJJ] [--to TT.MM.JJJJ]\n"
           "                              die Belege als CSV für eine Tabellenkalkulation\n"
           "  show NUMMER                 einen Beleg lesbar zeigen\n"
           "\n"
           "Optionen:\n"
           "  --journal DATEI             ein anderes Journal\n"
           "  -h, --help                  diese Hilfe\n"
           "      --version               die Version\n"
           "\n"
           "Ende: 0 alles stimmt, 1 ein Eintrag stimmt nicht oder das Journal ist nicht\n"
           "lesbar, 2 ein falscher Aufruf. Mehr in velmora-journal(1).\n";
}

}  // namespace velmora
