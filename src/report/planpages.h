#pragma once
// The list of the report's pages: cover, synthesis pages of 20 tests, one
// result page per test. No Qt.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qrv {

class TRapport;
class TTest;

enum TypePage : std::uint8_t { tpGarde = 4, tpSynthese = 9, tpEssai = 10 };

struct EntreePage {
    std::string titre;
    TypePage type = tpGarde;
    int parametre = 0;  // synthesis page k, or the test's 1-based index
};

inline constexpr int kTestsParSynthese = 20;

// The first page number a report can carry, either way from 1: a dossier
// may hold any 32-bit PremierePage, taken as the nearest of these bounds.
// Pages then count on from it exactly (a report has far fewer than a
// billion pages), without overflowing an int.
inline constexpr int kPremierePageMax = 1'000'000'000;
inline constexpr int kPremierePageMin = -kPremierePageMax;

inline int PremierePageBornee(int premierePage) {
    return std::clamp(premierePage, kPremierePageMin, kPremierePageMax);
}

// The number printed on page n: n + PremierePage - 1, the first page number
// bounded as above and the result kept within an int.
inline int NumeroImprime(int n, int premierePage) {
    const long long numero = static_cast<long long>(n) + PremierePageBornee(premierePage) - 1;
    return static_cast<int>(std::clamp<long long>(numero, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// "p3", or "p3 (7)" when the numbering starts elsewhere than at 1.
std::string PrefixePage(int n, int premierePage);

// What follows the prefix in the title of a test's page (" : Regard R4"...).
std::string SuffixeTitreEssai(const TTest& test);

// Recounts the dossier's statistics, lists its pages in output order and
// stores each test's page number in its PageRapport. The list grows with the
// dossier: no page limit.
std::vector<EntreePage> PlanDesPages(TRapport& rapport);

}  // namespace qrv
