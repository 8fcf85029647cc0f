// Appends COUNT numbered receipts to JOURNAL as the print command does:
// the receipt under one lock, its printed under the next.
#include <cstdlib>
#include <iostream>

#include "journal/journal_file.h"
#include "tests/journal/journal_fixture.h"

int main(int argc, char** argv) {
    using namespace velmora;
    if (argc != 3) {
        std::cerr << "Aufruf: journal_append_driver JOURNAL COUNT\n";
        return 2;
    }
    const std::filesystem::path journal = argv[1];
    const std::filesystem::path payer_list = journal.parent_path() / "quittung.adr";
    try {
        for (int i = std::atoi(argv[2]); i > 0; --i) {
            std::string number;
            {
                JournalWriter writer(journal, payer_list);
                number = format_receipt_number(writer.next_number("", 2027));
                writer.append(test::receipt_record(number, "1.00"));
            }
            JournalWriter writer(journal, payer_list);
            writer.append(test::printed_record(number));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
