/*
 * Builds the page plan. Each entry carries a title for the preview's tree, its type and its
 * parameter, and the entries are numbered in output order.
 */
#include "planpages.h"

#include "rapport.h"
#include "catalogue.h"

namespace qrv {

std::string PrefixePage(int n, int premierePage) {
    std::string p = "p" + std::to_string(n);
    // With premierePage 5, page 3 gives "p3 (7)".
    if (premierePage != 1) p += " (" + std::to_string(NumeroImprime(n, premierePage)) + ")";
    return p;
}

std::string SuffixeTitreEssai(const TTest& t) {
    const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest);
    return o ? Remplit(DescriptionDe(*o).page, t) : std::string();
}

std::vector<EntreePage> PlanDesPages(TRapport& r) {
    std::vector<EntreePage> pages;
    // The statistics are recounted even when the options are invalid and the plan stays empty.
    r.CalculeStatistiques();
    if (r.OptionsValides != 1) return pages;
    const auto ajoute = [&](TypePage type, int parametre, const std::string& suite) {
        const int n = static_cast<int>(pages.size()) + 1;
        pages.push_back({PrefixePage(n, r.PremierePage) + suite, type, parametre});
        return n;
    };
    if (r.AvecPageGarde) ajoute(tpGarde, 0, " : Page de garde");
    if (r.AvecSynthese) {
        // This rounds up: 45 tests give (45 + 19) / 20 = 3 synthesis pages.
        const int nb = (r.NbTests() + kTestsParSynthese - 1) / kTestsParSynthese;
        for (int k = 1; k <= nb; ++k) ajoute(tpSynthese, k, " : Récapitulatif des essais " + std::to_string(k));
    }
    if (r.AvecResultats) {
        // Each test stores the plan number of its own page.
        for (int i = 1; i <= r.NbTests(); ++i) r.Test(i).PageRapport = ajoute(tpEssai, i, SuffixeTitreEssai(r.Test(i)));
    }
    return pages;
}

}  // namespace qrv
