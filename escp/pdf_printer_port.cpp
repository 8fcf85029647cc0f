#include "escp/pdf_printer_port.h"

#include "common/messages.h"
#include "escp/dated_pdf_file.h"
#include "escp/printout_pdf.h"
#include "platform/printer/printer_job.h"
#include "platform/printer/printer_port_factory.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {

namespace {

constexpr std::string_view folder_prefix = "pdf:";
constexpr std::string_view command_prefix = "pdf|";
// The constructor cuts both prefixes off with the length of the first.
static_assert(folder_prefix.size() == command_prefix.size());

class PdfPrinterPort : public PrinterPort {
public:
    // The initialisers depend on the order of the fields: target_ must be declared before
    // to_folder_ and destination_, which read it. A destination of nothing but spaces counts as
    // missing.
    explicit PdfPrinterPort(const PrinterSettings& settings)
        : target_(settings.target),
          to_folder_(target_.starts_with(folder_prefix)),
          destination_(target_.substr(folder_prefix.size())),
          timeout_(settings.timeout) {
        if (destination_.find_first_not_of(' ') == std::string::npos) {
            throw std::invalid_argument(
                printer_target_text(target_, to_folder_ ? ": nach pdf: fehlt der Ordner"
                                                        : ": nach pdf| fehlt der Befehl"));
        }
    }

    void send(std::string_view bytes) override { job_.append(bytes); }

    void stop_waits_when(StopCheck stop_asked) override { stop_asked_ = std::move(stop_asked); }

    void end_job() override {
        // Taken out first, so that after a failure the next job starts afresh.
        const std::string job = std::move(job_);
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        job_.clear();
        if (job.empty()) return;
        const std::optional<std::string> pdf = render(job);
        // Nothing printable in the job: no file is written and no command started.
        if (!pdf) return;
        if (to_folder_) {
            write_dated_pdf_file(destination_, std::time(nullptr), *pdf);
        } else {
            pipe_to_command(*pdf);
        }
    }

private:
    // Turns rendering errors into a printer failure that names the target. It relies on
    // fail_printer not returning, as there is no value to give back after it.
    std::optional<std::string> render(const std::string& job) {
        try {
            return printout_.render(job);
        } catch (const std::runtime_error& error) {
            fail_printer(target_, error.what());
        }
    }

    // The "|command" target of the printer port: its time-out, its handling
    // of SIGPIPE and of the command's exit status.
    void pipe_to_command(const std::string& pdf) {
        PrinterSettings command;
        // "pdf|cat" has left "cat" as the destination, which becomes the target "|cat".
        command.target = "|" + destination_;
        command.timeout = timeout_;
        const std::unique_ptr<PrinterPort> port = make_printer_port(command);
        // Handed on before any data is sent, so the check already covers waits during send(). It
        // is passed as a copy, because later jobs need it again.
        port->stop_waits_when(stop_asked_);
        port->send(pdf);
        port->end_job();
    }

    std::string target_;
    bool to_folder_;
    std::string destination_;  // the folder or the command
    std::chrono::milliseconds timeout_;
    PrintoutPdf printout_;
    std::string job_;
    StopCheck stop_asked_;
};

}  // namespace

// Looks at the prefix only: "pdf:" without a folder is accepted here and refused by the port's
// constructor.
bool is_pdf_target(std::string_view target) {
    return target.starts_with(folder_prefix) || target.starts_with(command_prefix);
}

std::optional<std::filesystem::path> pdf_target_folder(std::string_view target) {
    if (!target.starts_with(folder_prefix)) return std::nullopt;
    return target.substr(folder_prefix.size());
}

std::unique_ptr<PrinterPort> make_pdf_printer_port(const PrinterSettings& settings) {
    return std::make_unique<PdfPrinterPort>(settings);
}

std::unique_ptr<PrinterPort> make_printer_port_with_pdf(const PrinterSettings& settings) {
    if (is_pdf_target(settings.target)) return make_pdf_printer_port(settings);
    return make_printer_port(settings);
}

}  // namespace velmora
