#include "reglages.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "fichierini.h"
#include "fichiersur.h"
#include "texte.h"

namespace qrv {
namespace {

std::string DossierPersonnel() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string AvecSeparateur(std::string dossier) {
    if (dossier.empty() || dossier.back() != '/') dossier += '/';
    return dossier;
}

// A per-user base folder: the variable's path when it is absolute, else
// `defaut` under the home folder; without a trailing separator.
std::string DossierXdg(const char* variable, const char* defaut) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') base = xdg;
    else base = DossierPersonnel() + defaut;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

// The folder every per-user settings file of the program lives under.
std::string DossierConfiguration() { return DossierXdg("XDG_CONFIG_HOME", "/.config"); }

// The dossier folder always ends with the separator; an empty one (a
// hand-edited file, a cleared field) would otherwise make every dialog
// start in the working directory.
std::string RapportsDefaut() { return DossierPersonnel() + "/Rapports Quorvel2/"; }

std::string CompleteRapports(std::string rapports) {
    if (rapports.empty()) return RapportsDefaut();
    return AvecSeparateur(std::move(rapports));
}

using Membre = std::variant<std::string Reglages::*, bool Reglages::*, std::uint8_t Reglages::*,
                            std::uint16_t Reglages::*, std::int32_t Reglages::*>;

enum class Genre {
    Texte,     // goes into dossiers and reports: kept to what Windows-1252 holds
    Chemin,    // a path of this machine, taken as it is
    Ecrit,     // written for information, never read back
};

struct Cle {
    const char* section;
    const char* nom;
    Membre membre;
    Genre genre = Genre::Texte;
};

// Every key of "Configuration.ini" but the mention lines and the devices,
// in the order a new file lists them.
const Cle kCles[] = {
    {"Repertoires", "Rapports", &Reglages::Rapports, Genre::Chemin},
    {"Repertoires", "Base", &Reglages::Base, Genre::Ecrit},
    {"Peripheriques", "Serie Test", &Reglages::SerieTest},
    {"IMPRESSION", "Marge", &Reglages::Marge},
    {"IMPRESSION", "MargeH", &Reglages::MargeH},
    {"IMPRESSION", "PremierePage", &Reglages::PremierePage},
    {"IMPRESSION", "TaillePolices", &Reglages::TaillePolices},
    {"IMPRESSION", "Organisme", &Reglages::Organisme},
    {"IMPRESSION", "Nombre signatures", &Reglages::NombreSignatures},
    {"SERIE", "Port", &Reglages::Port},
    {"SERIE", "StopBits", &Reglages::StopBits},
    {"SERIE", "Parite", &Reglages::Parite},
    {"SERIE", "Debit", &Reglages::Debit},
    {"SERIE", "DataBits", &Reglages::DataBits},
    {"SERIE", "FrequenceAcquisition", &Reglages::FrequenceAcquisition},
    {"ZIP", "Drive", &Reglages::Drive, Genre::Chemin},
    {"SIGNATAIRES", "NomEtabli", &Reglages::NomEtabli},
    {"SIGNATAIRES", "NomVerifie", &Reglages::NomVerifie},
    {"SIGNATAIRES", "NomApprouve", &Reglages::NomApprouve},
    {"ADRESSES", "Cartouche1", &Reglages::Cartouche1},
    {"ADRESSES", "Cartouche2", &Reglages::Cartouche2},
    {"ADRESSES", "Cartouche3", &Reglages::Cartouche3},
    {"ADRESSES", "Pages1", &Reglages::Pages1},
    {"ADRESSES", "Pages2", &Reglages::Pages2},
    {"Rapport", "Cartouche", &Reglages::Cartouche},
    {"Rapport", "TableauRecap", &Reglages::TableauRecap},
    {"Rapport", "ResultatEssai", &Reglages::ResultatEssai},
    {"Rapport", "HeureEssai", &Reglages::HeureEssai},
    {"Testeur", "PressionMaxDegonflage", &Reglages::PressionMaxDegonflage},
    {"Cofrac", "RapportCofrac", &Reglages::RapportCofrac},
    {"Cofrac", "NumeroAccreditation", &Reglages::NumeroAccreditation},
};

constexpr const char* kSectionSerie = "SERIE";
constexpr const char* kSectionCofrac = "Cofrac";
constexpr const char* kNbLignesMentions = "NbLignesMentions";
constexpr const char* kLigneMentions = "LigneMentions";

void LitCle(const FichierIni& ini, const Cle& c, const Reglages& defauts, Reglages& r) {
    std::visit(
        [&](auto membre) {
            using T = std::remove_cvref_t<decltype(r.*membre)>;
            if constexpr (std::is_same_v<T, std::string>) {
                std::string v = ini.LitTexte(c.section, c.nom, defauts.*membre);
                r.*membre = c.genre == Genre::Texte ? AssainitCp1252(v) : std::move(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                r.*membre = ini.LitBooleen(c.section, c.nom, defauts.*membre);
            } else {
                // A number wider than the field keeps its low-order bits, as
                // an assignment to the narrower field always did.
                r.*membre = static_cast<T>(ini.LitEntier(c.section, c.nom, defauts.*membre));
            }
        },
        c.membre);
}

void EcritCle(FichierIni& ini, const Cle& c, const Reglages& r) {
    std::visit(
        [&](auto membre) {
            using T = std::remove_cvref_t<decltype(r.*membre)>;
            if constexpr (std::is_same_v<T, std::string>) ini.EcritTexte(c.section, c.nom, r.*membre);
            else if constexpr (std::is_same_v<T, bool>) ini.EcritBooleen(c.section, c.nom, r.*membre);
            else ini.EcritEntier(c.section, c.nom, r.*membre);
        },
        c.membre);
}

std::string CleMention(std::size_t n) { return kLigneMentions + std::to_string(n); }
std::string ClePort(int index) { return "COM" + std::to_string(index + 1); }

// -1 (the key absent) gives the default lines, 0 or another negative count
// none, n the lines 1..n with an absent one read as empty.
std::vector<std::string> LitMentions(const FichierIni& ini) {
    const std::int32_t n = ini.LitEntier(kSectionCofrac, kNbLignesMentions, -1);
    if (n == -1) return MentionsDefaut();
    std::vector<std::string> lignes;
    const auto nb = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kMaxMentions) : 0;
    for (std::size_t i = 1; i <= nb; ++i)
        lignes.push_back(AssainitCp1252(ini.LitTexte(kSectionCofrac, CleMention(i), "")));
    return lignes;
}

void EcritMentions(FichierIni& ini, const std::vector<std::string>& mentions) {
    const auto nb = std::min(mentions.size(), kMaxMentions);
    ini.EcritEntier(kSectionCofrac, kNbLignesMentions, static_cast<long long>(nb));
    for (std::size_t i = 0; i < nb; ++i) ini.EcritTexte(kSectionCofrac, CleMention(i + 1), mentions[i]);
}

// The logo file, or the built-in logo when it is absent, empty or refused:
// a FIFO or a device never blocks the start, and a file larger than any
// picture is not read. A refusal is told in `erreur`; an absent file is not.
std::string LitLogo(const std::string& chemin, std::optional<std::string>& erreur) {
    std::string octets, raison;
    if (LitFichier(chemin, octets, raison, kTailleMaxFichierImage)) {
        // An empty file is no image: the built-in logo does better on a report.
        if (!octets.empty()) return octets;
    } else if (std::error_code ec; std::filesystem::exists(chemin, ec) && !erreur) {
        erreur = "Impossible de lire le fichier " + chemin + " : " + raison + ".";
    }
    return LogoCofracDefaut();
}

}  // namespace

Reglages::Reglages()
    : Rapports(RapportsDefaut()),
      Drive("/media/"),
      Mentions(MentionsDefaut()),
      LogoCofrac(LogoCofracDefaut()),
      LogoCofracEnAttente(LogoCofrac) {}

std::vector<std::string> MentionsDefaut() {
    return {"LISTE DES SITES", "ACCRÉDITÉS", "ET PORTÉE", "DISPONIBLES SUR", "WWW.COFRAC.FR"};
}

std::string DossierReglages() { return DossierConfiguration() + "/Quorvel2/"; }

std::string DossierLogos() { return DossierReglages() + "logos/"; }

std::string CheminLogo(const std::string& nom, const std::string& dossierProgramme) {
    std::error_code ec;
    if (!nom.empty() && std::filesystem::is_regular_file(DossierLogos() + nom, ec)) return DossierLogos() + nom;
    return dossierProgramme.empty() ? nom : dossierProgramme + "/" + nom;
}

std::string DossierSecours() { return DossierXdg("XDG_STATE_HOME", "/.local/state") + "/Quorvel2/"; }

std::string AncienFichierReglages() { return DossierConfiguration() + "/" + kAncienFichierReglages; }

std::optional<std::string> CreeDossierReglages(const std::string& dossier) {
    // Without the trailing separator, whose empty last component some
    // library versions stumble on.
    std::string p = dossier;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (!p.empty() && std::filesystem::is_directory(p, ec)) return std::nullopt;
    return "Impossible de créer le dossier " + dossier;
}

std::optional<std::string> CreeDossierRapports(const Reglages& r) {
    if (!CreeDossierReglages(r.Rapports)) return std::nullopt;
    return "Le dossier des rapports " + r.Rapports + " n'existe pas et ne peut pas être créé.\r\n"
           "Choisissez-en un autre dans Outils, Configuration..., onglet Série / Chemins.";
}

std::optional<std::string> MigreAncienFichier(const std::string& dossier, const std::string& ancien) {
    const std::string configuration = AvecSeparateur(dossier) + kFichierReglages;
    std::error_code ec;
    // When the check itself fails, the file may well be there: never overwrite it.
    if (std::filesystem::exists(configuration, ec) || ec) return std::nullopt;

    FichierIni vieux = FichierIni::Lit(ancien);
    std::string copie;
    for (const auto& section : vieux.Sections()) {
        copie += "[" + section + "]\n";
        for (const auto& ligne : vieux.LignesSection(section)) copie += ligne + "\n";
    }
    if (auto erreur = RemplaceFichier(configuration, copie)) return erreur;

    // The older file is emptied only once its content is safe in the new one.
    bool efface = false;
    for (const auto& section : vieux.Sections()) efface = vieux.EffaceSection(section) || efface;
    return efface ? vieux.Enregistre(ancien) : std::nullopt;
}

ReglagesCharges ChargeReglages(const std::string& dossier, const std::string& ancien) {
    ReglagesCharges charge;
    charge.erreur = MigreAncienFichier(dossier, ancien);

    const std::string d = AvecSeparateur(dossier);
    const FichierIni ini = FichierIni::Lit(d + kFichierReglages);
    Reglages& r = charge.reglages;
    const Reglages defauts;
    for (const Cle& c : kCles)
        if (c.genre != Genre::Ecrit) LitCle(ini, c, defauts, r);
    r.Rapports = CompleteRapports(std::move(r.Rapports));
    for (int i = 0; i < static_cast<int>(r.Peripheriques.size()); ++i)
        r.Peripheriques[i] = ini.LitTexte(kSectionSerie, ClePort(i), "");
    r.Mentions = LitMentions(ini);
    r.LogoCofrac = LitLogo(d + kFichierLogo, charge.erreur);
    r.LogoCofracEnAttente = r.LogoCofrac;
    return charge;
}

std::optional<std::string> EnregistreReglages(Reglages& r, const std::string& base, const std::string& dossier) {
    r.Base = base.empty() ? base : AvecSeparateur(base);
    r.Rapports = CompleteRapports(std::move(r.Rapports));
    r.LogoCofrac = r.LogoCofracEnAttente;

    const std::string d = AvecSeparateur(dossier);
    const std::string chemin = d + kFichierReglages;
    FichierIni ini = FichierIni::Lit(chemin);
    for (const Cle& c : kCles) EcritCle(ini, c, r);
    for (int i = 0; i < static_cast<int>(r.Peripheriques.size()); ++i)
        if (!r.Peripheriques[i].empty()) ini.EcritTexte(kSectionSerie, ClePort(i), r.Peripheriques[i]);
    EcritMentions(ini, r.Mentions);
    if (auto erreur = ini.Enregistre(chemin)) return erreur;
    return RemplaceFichier(d + kFichierLogo, r.LogoCofrac);
}

std::string PeripheriquePort(const Reglages& r, int index) {
    if (index >= 0 && index < static_cast<int>(r.Peripheriques.size()) && !r.Peripheriques[index].empty())
        return r.Peripheriques[index];
    return "/dev/ttyS" + std::to_string(index);
}

}  // namespace qrv
