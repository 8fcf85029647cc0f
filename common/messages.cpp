/*
 * Builds German message texts as new strings that the caller owns, without reading errno or
 * keeping any state.
 */
#include "common/messages.h"

#include <cerrno>
#include <cstring>

namespace velmora {

std::string errno_text(int error_number) {
    switch (error_number) {
        case EACCES: return "Keine Berechtigung";
        case EPERM: return "Operation nicht erlaubt";
        case ENOENT: return "Datei oder Ordner nicht gefunden";
        case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner";
        case EISDIR: return "Ist ein Ordner";
        case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
        case EDQUOT: return "Plattenplatz-Kontingent erschöpft";
        case EFBIG: return "Datei zu groß";
        case EROFS: return "Nur lesbares Dateisystem";
        case EIO: return "Ein-/Ausgabefehler";
        case ENAMETOOLONG: return "Dateiname zu lang";
        case ELOOP: return "Zu viele symbolische Verknüpfungen";
        // The limit of the process and that of the whole system read the same to the user.
        case EMFILE:
        case ENFILE: return "Zu viele offene Dateien";
        case ETXTBSY: return "Datei wird gerade benutzt";
        case EBUSY: return "Gerät oder Ressource belegt";
        // Worded in the locale program_main has set; copied into the returned string, so a later
        // strerror cannot change it.
        default: return std::strerror(error_number);
    }
}

std::string printer_failure_text(std::string_view target, std::string_view cause) {
    return "Drucker " + std::string(target) + ": " + std::string(cause);
}

std::string printer_target_text(std::string_view target, std::string_view rest) {
    // Nothing is put between the closing quote and `rest`, so `rest` brings its own space or
    // punctuation.
    return "Druckerziel \"" + std::string(target) + "\"" + std::string(rest);
}

std::string unknown_terminal_text(const char* term) {
    // A null `term` must not reach the string's operator+; it reads as empty, giving "TERM= ist
    // unbekannt."
    return std::string("Der Terminaltyp TERM=") + (term ? term : "") + " ist unbekannt.";
}

}  // namespace velmora
