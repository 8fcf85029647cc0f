/*
 * Maps an error number to a sentence fragment that callers such as throw_read_error put in
 * brackets after their own message. The number comes as an argument, so calls made in between
 * cannot change it.
 */
#include "common/errno_text.h"

#include <cerrno>
#include <cstring>

namespace velmora {

std::string errno_text(int error_number) {
    switch (error_number) {
        case EACCES: return "Keine Berechtigung";
        case EPERM: return "Operation nicht erlaubt";
        case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
        case ENOTDIR: return "Ein Teil des Pfades ist kein Verzeichnis";
        case EISDIR: return "Ist ein Verzeichnis";
        case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
        case EDQUOT: return "Plattenplatz-Kontingent erschöpft";
        case EFBIG: return "Datei zu groß";
        case EROFS: return "Nur lesbares Dateisystem";
        case EIO: return "Ein-/Ausgabefehler";
        case ENAMETOOLONG: return "Dateiname zu lang";
        case ELOOP: return "Zu viele symbolische Verknüpfungen";
        // The limit of the process and that of the whole system share one text.
        case EMFILE:
        case ENFILE: return "Zu viele offene Dateien";
        case ETXTBSY: return "Datei wird gerade benutzt";
        case EBUSY: return "Gerät oder Ressource belegt";
        // Copied into the returned string, as strerror may reuse its buffer.
        default: return std::strerror(error_number);
    }
}

}  // namespace velmora
