/*
 * Fills default branch entries and dates from a creation instant, bounds the sample count, and
 * cuts stored paths to their file name.
 */
#include "test.h"

#include <cstdio>

namespace qrv {

TBranchement TBranchement::ParDefaut(int index) {
    char nom[16];
    // Two digits, zero-padded: index 7 gives "BBn°07".
    std::snprintf(nom, sizeof nom, "BBn°%2.2d", index);
    TBranchement b;
    b.Nom = nom;
    return b;
}

TTest::TTest() : TTest(Maintenant()) {}

TTest::TTest(const Instant& creation) : DateTest(FormatDate(creation)), HeureTest(FormatHeure(creation)) {
    // Entry i is named from i, at Branchements[i - 1].
    for (int i = 1; i <= kNbBranchementsMax; ++i) Branchement(i) = TBranchement::ParDefaut(i);
}

int TTest::NbMesuresValides() const {
    if (NbMesures <= 0) return 0;
    // NbMesures 120 with 100 samples held gives 100.
    return NbMesures < static_cast<std::int64_t>(Mesures.size()) ? NbMesures : static_cast<int>(Mesures.size());
}

TCartouche::TCartouche() : TCartouche(Maintenant()) {}

TCartouche::TCartouche(const Instant& creation)
    : DateDebut(DateDelphi(creation.annee, creation.mois, creation.jour)) {}

std::string NomDeFichier(const std::string& chemin) {
    // Files written on Windows hold "C:\dossier\LOGO.BMP"; ours may hold "/".
    const auto p = chemin.find_last_of("\\/:");
    // No separator keeps the whole text.
    return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

}  // namespace qrv
