// Any bytes as the description of a recovery copy ("secours-PID.txt": the
// dossier's path, then the date and the time the copy was written), read by
// CopiesSecours::Abandonnees at the start of the program. The copy is a real
// one, written once in a folder of this process by a program that has since
// ended; the bytes replace its description at every run.
// - The copy is offered, whatever its description holds.
// - Its dossier is the description's first line when the description reads
//   (up to 64 KiB), nothing otherwise.
// - Its date and time always read as a real instant: the description's own
//   when they do, otherwise those of the copy's file.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "copiesecours.h"
#include "dossiertemporaire.h"
#include "rapport.h"
#include "texte.h"

namespace {

using qrv::CopieSecours;
using qrv::CopiesSecours;

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

qrv::Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }

constexpr long kProgrammeArrete = 4242;  // left the copy
constexpr long kCeProgramme = 4243;

// The folder and its copy, made once.
const std::string& Dossier() {
    static const std::string dossier = [] {
        const std::string d = qrv::fuzz::DossierTemporaire("description");
        qrv::TRapport rapport(Fixe);
        rapport.NomFichier = "/home/operateur/Rapports Quorvel2/R12-R13.QRV";
        rapport.Tests.Ajoute(Fixe());
        std::string erreur;
        Verifie(CopiesSecours(d, kProgrammeArrete).Ecrit(rapport, Fixe(), erreur));
        return d;
    }();
    return dossier;
}

// "dd/mm/yyyy" and "hh:nn:ss", each a real date and time of day.
bool InstantReel(const std::string& date, const std::string& heure) {
    const auto nombre = [](std::string_view s) -> int {
        for (char c : s)
            if (c < '0' || c > '9') return -1;
        return static_cast<int>(*qrv::LitEntier(s));
    };
    if (date.size() != 10 || date[2] != '/' || date[5] != '/' || heure.size() != 8 || heure[2] != ':' ||
        heure[5] != ':')
        return false;
    const std::string_view d(date), h(heure);
    const int j = nombre(d.substr(0, 2)), m = nombre(d.substr(3, 2)), a = nombre(d.substr(6, 4));
    const int hh = nombre(h.substr(0, 2)), mm = nombre(h.substr(3, 2)), ss = nombre(h.substr(6, 2));
    return qrv::DateValide(a, m, j) && hh >= 0 && hh < 24 && mm >= 0 && mm < 60 && ss >= 0 && ss < 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dossier = Dossier();
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(dossier + "secours-" + std::to_string(kProgrammeArrete) + ".txt",
                        std::ios::binary | std::ios::trunc);
        f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
        f.close();
        Verifie(static_cast<bool>(f));
    }

    const std::vector<CopieSecours> copies =
        CopiesSecours(dossier, kCeProgramme).Abandonnees([](long) { return false; });
    Verifie(copies.size() == 1);
    const CopieSecours& c = copies[0];
    Verifie(c.proprietaire == kProgrammeArrete);
    Verifie(c.fichier == dossier + "secours-" + std::to_string(kProgrammeArrete) + ".QRV");

    const std::vector<std::string_view> lignes = qrv::DecoupeLignes(octets);
    if (size <= 64 * 1024 && !lignes.empty()) Verifie(c.dossier == lignes[0]);
    else Verifie(c.dossier.empty());
    Verifie(InstantReel(c.date, c.heure));
    if (size <= 64 * 1024 && lignes.size() >= 3 && InstantReel(std::string(lignes[1]), std::string(lignes[2])))
        Verifie(c.date == lignes[1] && c.heure == lignes[2]);
    return 0;
}
