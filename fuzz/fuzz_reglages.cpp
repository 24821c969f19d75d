// Any bytes as the settings file "Configuration.ini", or as the older
// "Quorvel2.ini" that a first start migrates.
// - The INI reader: every key line of a section answers for its key, and
//   writing one key changes that key only, to its value on one line.
// - The store (ChargeReglages, from a folder of this process): loading
//   never fails and gives values in the shape the program relies on; the
//   settings saved and loaded again are those loaded, line breaks inside a
//   value aside (a save writes them as blanks).
// - The migration of the older file gives the settings of the same file read
//   directly (for a text without carriage returns: a line that ends with one
//   before its line end loses it when the line is copied).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dossiertemporaire.h"
#include "fichierini.h"
#include "reglages.h"
#include "texte.h"

namespace {

using qrv::FichierIni;
using qrv::Reglages;

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

// Names compare as the INI reader compares them: ASCII letters without case.
bool MemeNom(std::string_view a, std::string_view b) {
    const auto bas = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return bas(static_cast<unsigned char>(x)) == bas(static_cast<unsigned char>(y));
           });
}

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A value as a save writes it: a line break inside it becomes a blank.
std::string SurUneLigne(std::string s) {
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

struct Sonde {
    std::string section, cle;
};

void VerifieIni(std::string_view octets) {
    const FichierIni ini = FichierIni::DepuisOctets(octets);
    Verifie(qrv::EstUtf8Valide(ini.Texte()));

    // A few sections and keys of the file, bounded so that a file of
    // thousands of lines stays fast.
    constexpr std::size_t kSondesMax = 16;
    std::vector<Sonde> sondes = {{"SERIE", "Port"}, {"serie", "COM1"}, {"Cofrac", "LigneMentions1"},
                                 {"Repertoires", "Rapports"}};
    std::size_t n = 0;
    for (const std::string& section : ini.Sections()) {
        if (++n > kSondesMax) break;
        std::size_t k = 0;
        for (const std::string& ligne : ini.LignesSection(section)) {
            if (++k > kSondesMax) break;
            const std::string cle(SansBlancs(std::string_view(ligne).substr(0, ligne.find('='))));
            Verifie(ini.Valeur(section, cle).has_value());
            if (k == 1) sondes.push_back({section, cle});
        }
    }

    std::vector<std::optional<std::string>> avant;
    for (const Sonde& s : sondes) avant.push_back(ini.Valeur(s.section, s.cle));
    for (const Sonde& s : sondes) {
        FichierIni copie = ini;
        copie.EcritTexte(s.section, s.cle, "valeur\r\nécrite\n");
        Verifie(copie.Valeur(s.section, s.cle) == std::optional<std::string>("valeur  écrite "));
        for (std::size_t i = 0; i < sondes.size(); ++i)
            if (!MemeNom(sondes[i].section, s.section) || !MemeNom(sondes[i].cle, s.cle))
                Verifie(copie.Valeur(sondes[i].section, sondes[i].cle) == avant[i]);
    }
}

// The values the program relies on, whatever the file held.
void VerifieForme(const Reglages& r) {
    Verifie(!r.Rapports.empty() && r.Rapports.back() == '/');
    for (const std::string* t : {&r.Organisme, &r.NomEtabli, &r.NomVerifie, &r.NomApprouve, &r.Cartouche1,
                                 &r.Cartouche2, &r.Cartouche3, &r.Pages1, &r.Pages2, &r.NumeroAccreditation})
        Verifie(qrv::EstRepresentableCp1252(*t));
    Verifie(r.Mentions.size() <= qrv::kMaxMentions);
    for (const std::string& m : r.Mentions) Verifie(qrv::EstRepresentableCp1252(m));
    for (int i = 0; i < 4; ++i) Verifie(!qrv::PeripheriquePort(r, i).empty());
    Verifie(!r.LogoCofrac.empty() && r.LogoCofracEnAttente == r.LogoCofrac);
}

// Every value read from the file; `f` maps each text before the comparison.
template <class F>
bool Pareils(const Reglages& a, const Reglages& b, F f) {
    const auto textes = [&](const Reglages& r) {
        std::vector<std::string> t = {r.Rapports,   r.Organisme,  r.Drive,      r.NomEtabli,
                                      r.NomVerifie, r.NomApprouve, r.Cartouche1, r.Cartouche2,
                                      r.Cartouche3, r.Pages1,      r.Pages2,     r.NumeroAccreditation};
        t.insert(t.end(), r.Peripheriques.begin(), r.Peripheriques.end());
        t.insert(t.end(), r.Mentions.begin(), r.Mentions.end());
        for (std::string& s : t) s = f(std::move(s));
        return t;
    };
    const auto nombres = [](const Reglages& r) {
        return std::vector<long long>{r.SerieTest,      r.Marge,        r.MargeH,        r.PremierePage,
                                      r.TaillePolices,  r.NombreSignatures, r.Port,      r.StopBits,
                                      r.Parite,         r.Debit,        r.DataBits,      r.FrequenceAcquisition,
                                      r.Cartouche,      r.TableauRecap, r.ResultatEssai, r.HeureEssai,
                                      r.PressionMaxDegonflage, r.RapportCofrac,
                                      static_cast<long long>(r.Mentions.size())};
    };
    return textes(a) == textes(b) && nombres(a) == nombres(b) && a.LogoCofrac == b.LogoCofrac;
}

void Ecrit(const std::string& chemin, std::string_view octets) {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    f.close();
    Verifie(static_cast<bool>(f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dossier = qrv::fuzz::DossierTemporaire("reglages");
    static const std::string direct = dossier + "direct/", migre = dossier + "migre/";
    static const bool dossiersFaits = !qrv::CreeDossierReglages(direct) && !qrv::CreeDossierReglages(migre);
    Verifie(dossiersFaits);
    const std::string_view octets(reinterpret_cast<const char*>(data), size);

    VerifieIni(octets);

    // The file read directly.
    const std::string absent = dossier + "absent.ini";
    Ecrit(direct + qrv::kFichierReglages, octets);
    const qrv::ReglagesCharges lu = qrv::ChargeReglages(direct, absent);
    Verifie(!lu.erreur);
    VerifieForme(lu.reglages);

    // Saved, then loaded again.
    Reglages r = lu.reglages;
    Verifie(!qrv::EnregistreReglages(r, "/opt/quorvel2", direct));
    const qrv::ReglagesCharges relu = qrv::ChargeReglages(direct, absent);
    Verifie(!relu.erreur);
    Verifie(Pareils(relu.reglages, lu.reglages, SurUneLigne));

    // The same bytes as the older file of a first start.
    const std::string ancien = dossier + qrv::kAncienFichierReglages;
    std::error_code ec;
    std::filesystem::remove(migre + qrv::kFichierReglages, ec);
    Ecrit(ancien, octets);
    const qrv::ReglagesCharges migres = qrv::ChargeReglages(migre, ancien);
    Verifie(!migres.erreur);
    VerifieForme(migres.reglages);
    Verifie(qrv::FichierIni::Lit(ancien).Sections().empty());
    if (octets.find('\r') == std::string_view::npos)
        Verifie(Pareils(migres.reglages, lu.reglages, [](std::string s) { return s; }));
    return 0;
}
