#include "common/program_main.h"

#include <clocale>
#include <csignal>
#include <exception>
#include <iostream>
#include <new>

namespace velmora {

int program_main(std::string_view name, const std::function<int()>& body) {
    std::setlocale(LC_ALL, "");
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return body();
    } catch (const CommandLineError& error) {
        std::cerr << name << ": " << error.what() << "\n"
                  << "Hilfe: " << name << " --help\n";
        return 2;
    } catch (const std::bad_alloc&) {
        // Where a file was being read or written, its FileError says which.
        std::cerr << name << ": nicht genug Arbeitsspeicher\n";
        return 1;
    } catch (const std::exception& error) {
        // A presenter is gone by now, so the terminal is ours again.
        std::cerr << name << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace velmora
