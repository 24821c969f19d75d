#pragma once
// The serial devices of the machine as the operator chooses among them, and
// why one cannot be opened: absent (the USB adapter is not plugged in), access
// refused (the user is not in the device's group), held by another program.
// No Qt: the list of devices present comes from inventaireserieqt.h.

#include <string>
#include <vector>

namespace qrv {

struct PeripheriqueSerie {
    std::string peripherique;  // "/dev/ttyUSB0"
    std::string stable;        // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", or empty
    std::string description, fabricant, numeroSerie;
};

// What the options dialog offers for one port: the devices present, in the
// order given, each by its stable name when it has one (so that a replug or a
// reboot that renumbers ttyUSB* keeps working), then the device stored for
// that port when none of them is it (shown as absent, never dropped).
struct ChoixPeripherique {
    std::string valeur;  // what the settings store (the stable name when one exists)
    // "/dev/serial/by-id/usb-… — FT232R USB UART, FTDI, n° A1B2C3 (/dev/ttyUSB0)", "/dev/ttyUSB3 (absent)"
    std::string libelle;
    bool present = true;
};
std::vector<ChoixPeripherique> ChoixPeripheriques(const std::vector<PeripheriqueSerie>& presents,
                                                  const std::string& enregistre);
// The index in that list of the stored device (under its plain or its stable
// name), or -1 when nothing is stored.
int IndexEnregistre(const std::vector<ChoixPeripherique>& choix, const std::vector<PeripheriqueSerie>& presents,
                    const std::string& enregistre);

// The name under `dossierParId` (a symbolic link of udev) whose target is
// `peripherique`, or empty. `peripherique` may itself be a link.
std::string NomStable(const std::string& peripherique, const std::string& dossierParId = "/dev/serial/by-id");

enum class CauseOuverture { Aucune, Absent, Permission, Occupe, Autre };
struct DiagnosticPort {
    CauseOuverture cause = CauseOuverture::Aucune;
    // Autre: the system's error in French ("c'est un dossier", "ce n'est pas
    // un port série"). Occupe: the program that holds the device when it can
    // be told ("minicom, processus 1234"), otherwise empty.
    std::string detail;
};

// The folders where serial programs leave their lock files "LCK..ttyUSB0",
// in the order Qt's serial port looks for one.
const std::vector<std::string>& DossiersVerrousSerie();

// Why `peripherique` cannot be opened for reading and writing by this user,
// probed on the system and left as it was: the name does not exist (Absent);
// opening it is refused (Permission); it is not a terminal (Autre); another
// program holds it (Occupe): opened exclusively (TIOCEXCL, which Qt's serial
// port sets, along with a lock file "LCK..NAME" in one of
// `dossiersVerrous`), flock'ed, or named by a lock file in force. Aucune
// when nothing stands in the way.
DiagnosticPort DiagnostiquePort(const std::string& peripherique);
DiagnosticPort DiagnostiquePort(const std::string& peripherique, const std::vector<std::string>& dossiersVerrous);

// The operator's warning when port COMn cannot be opened, in French, lines
// separated by "\r\n". Absent, Occupe, Autre and Aucune begin with the
// program's historic sentence "Le port COMn (DEV) est déjà occupé\r\nou
// n'existe pas sur ce système." and go on with the cause in words and what to
// do; Permission says that access is refused, then why from the device's
// owner, group and mode and this user's groups: not a member of the group
// (and the usermod command that adds them, then a new session), a member since
// this session was opened (a new session), or rights that keep this user out
// whatever their groups (an administrator must change them).
std::string MessageOuverture(int numeroPort, const std::string& peripherique, const DiagnosticPort& d);

// The cause in a few words, for a list of devices: "ouvrable", "absent",
// "accès refusé (groupe dialout)", "occupé (minicom, processus 1234)",
// "erreur : c'est un dossier".
std::string RaisonCourte(const std::string& peripherique, const DiagnosticPort& d);

}  // namespace qrv
