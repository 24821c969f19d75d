#pragma once
// The list of the report's pages: cover, synthesis pages of 20 tests, one
// result page per test. No Qt.

#include <cstdint>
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

// The number printed on page n.
inline int NumeroImprime(int n, int premierePage) { return n + premierePage - 1; }

// "p3", or "p3 (7)" when the numbering starts elsewhere than at 1.
std::string PrefixePage(int n, int premierePage);

// What follows the prefix in the title of a test's page (" : Regard R4"...).
std::string SuffixeTitreEssai(const TTest& test);

// Recounts the dossier's statistics, lists its pages in output order and
// stores each test's page number in its PageRapport. The list grows with the
// dossier: no page limit.
std::vector<EntreePage> PlanDesPages(TRapport& rapport);

}  // namespace qrv
