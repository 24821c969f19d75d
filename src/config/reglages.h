#pragma once
// The settings store: one value per key of "Configuration.ini", with the
// width the program holds it in, plus the accreditation logo bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrv {

struct Reglages {
    // [Repertoires]
    std::string Rapports;  // dossier folder, always ends with the separator
    std::string Base;      // program folder; written at every save, never read back
    // [Peripheriques]
    bool SerieTest = false;
    // [IMPRESSION]
    std::uint16_t Marge = 10;
    std::uint16_t MargeH = 10;
    std::int32_t PremierePage = 1;
    std::uint8_t TaillePolices = 100;
    std::string Organisme = "ORVALINEX";
    std::int32_t NombreSignatures = 3;
    // [SERIE]
    std::uint8_t Port = 0;      // 0..3 = COM1..COM4
    std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
    std::uint8_t Parite = 2;    // 0 even, 1 odd, 2 none
    std::int32_t Debit = 9600;
    std::uint8_t DataBits = 4;  // 0..4 = 4..8 data bits
    std::uint16_t FrequenceAcquisition = 100;
    std::array<std::string, 4> Peripheriques;  // keys COM1..COM4: device of each port, empty = /dev/ttySn
    // [ZIP]
    std::string Drive;
    // [SIGNATAIRES]
    std::string NomEtabli, NomVerifie, NomApprouve;
    // [ADRESSES]
    std::string Cartouche1 = "<Nom de la Société>";
    std::string Cartouche2 = "<Adresse de la société>";
    std::string Cartouche3 = "<Téléphone et fax de la société>";
    std::string Pages1 = "<Nom de la Société>";
    std::string Pages2 = "<Adresse de la société>";
    // [Rapport]
    bool Cartouche = true;
    bool TableauRecap = true;
    bool ResultatEssai = true;
    bool HeureEssai = true;
    // [Testeur]
    std::int32_t PressionMaxDegonflage = 15;
    // [Cofrac]
    bool RapportCofrac = false;
    std::string NumeroAccreditation = "X-XXXX";
    std::vector<std::string> Mentions;  // at most 255 lines

    std::string LogoCofrac;          // raw image bytes (JPEG or BMP) in use
    std::string LogoCofracEnAttente; // chosen in the dialog, stored at its OK

    Reglages();  // every default of the table, Rapports and Drive included
};

inline constexpr const char* kFichierReglages = "Configuration.ini";
inline constexpr const char* kAncienFichierReglages = "Quorvel2.ini";
inline constexpr const char* kFichierLogo = "LogoCofrac.image";
inline constexpr std::size_t kMaxMentions = 255;

// The accreditation logo the program carries (a JPEG image).
std::string LogoCofracDefaut();
// "LISTE DES SITES", "ACCRÉDITÉS", "ET PORTÉE", "DISPONIBLES SUR", "WWW.COFRAC.FR".
std::vector<std::string> MentionsDefaut();

// $XDG_CONFIG_HOME/Quorvel2/ (~/.config/Quorvel2/ by default), with the
// trailing separator.
std::string DossierReglages();
// Where a logo the operator chose outside the program folder is kept, a
// copy under its own name (the installed program's folder is not
// writable): DossierReglages() + "logos/".
std::string DossierLogos();
// The file of a picture named by the dossier: its copy in DossierLogos()
// when there is one, otherwise the program folder's.
std::string CheminLogo(const std::string& nom, const std::string& dossierProgramme);
// Where the recovery copies of unsaved dossiers are kept:
// $XDG_STATE_HOME/Quorvel2/ (~/.local/state/Quorvel2/ by default).
std::string DossierSecours();
// Where the settings of older versions were kept: $XDG_CONFIG_HOME/Quorvel2.ini.
std::string AncienFichierReglages();

// Creates the settings folder with every missing parent. nullopt when it
// exists afterwards, otherwise "Impossible de créer le dossier " + path.
std::optional<std::string> CreeDossierReglages(const std::string& dossier);

// Creates the dossier folder of the settings ("Rapports") when it is
// missing, so that the file dialogs open there; the operator's warning when
// it cannot be created.
std::optional<std::string> CreeDossierRapports(const Reglages& reglages);

// Only when the folder holds no "Configuration.ini" yet: creates it with
// every section of the older file (header and key=value lines, unchanged),
// then empties the older file of its sections. nullopt on success (an absent
// older file included), otherwise the French message.
std::optional<std::string> MigreAncienFichier(const std::string& dossier, const std::string& ancien);

struct ReglagesCharges {
    Reglages reglages;
    std::optional<std::string> erreur;  // the migration's failure, or why the logo file was refused; the values are loaded anyway
};

// The migration, then every key of "Configuration.ini" with its default,
// then the logo ("LogoCofrac.image", or the built-in one when absent or
// unreadable). Loading itself never fails: what cannot be read is the default.
ReglagesCharges ChargeReglages(const std::string& dossier = DossierReglages(),
                               const std::string& ancien = AncienFichierReglages());

// Stores the pending logo, sets `Base` to the program folder, completes
// "Rapports", then writes every key to "Configuration.ini" (keeping the
// keys and sections it does not know) and the logo to "LogoCofrac.image".
// nullopt on success, otherwise the French message; a failed write leaves
// the previous file as it was.
std::optional<std::string> EnregistreReglages(Reglages& r, const std::string& base,
                                              const std::string& dossier = DossierReglages());

// Device of serial port index 0..3 ("COM1".."COM4"): the one named in the
// settings, otherwise /dev/ttyS0../dev/ttyS3.
std::string PeripheriquePort(const Reglages& r, int index);

}  // namespace qrv
