// Any bytes as the sample file of the test sheet (debug mode: the samples of
// the current test loaded from, and saved to, a text file). The loader is
// part of the sheet's window (TEssaiEtanchForm::BtnChargeDonneesClick); its
// steps are taken here in the same order, on the same helpers of texte.h:
// the lines, the count on the first line, against the store's capacity,
// then one sample a line with "," or "." as decimal separator, each one a
// finite single-precision number.
// - Whatever the file, the test holds at most its capacity and only finite
//   samples; a refusal keeps the samples read before it.
// - The file the sheet saves of the samples loaded (two decimals, ","),
//   loaded again and saved again, is the same file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "airrun.h"
#include "liaison.h"
#include "test.h"
#include "texte.h"

namespace {

using qrv::TTest;

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

// The store a run gives a test of ten minutes.
constexpr std::size_t kCapacite = 600 * qrv::kMesuresParSeconde;

enum class Issue { Lue, PasDeNombre, TropDeMesures, Arret };

// The sheet's loader, without its window: the samples go into `t`, the
// final pressure is set when every sample was read.
Issue Charge(std::string_view octets, TTest& t) {
    const std::vector<std::string_view> lignes = qrv::DecoupeLignes(octets);
    const auto n = lignes.empty() ? std::nullopt : qrv::LitEntier(lignes[0]);
    if (!n || *n < 0) return Issue::PasDeNombre;
    if (static_cast<unsigned long long>(*n) > t.Mesures.size()) return Issue::TropDeMesures;

    std::fill(t.Mesures.begin(), t.Mesures.end(), 0.0f);
    t.NbMesures = 0;
    const int total = static_cast<int>(*n);
    for (int i = 0; i < total; ++i) {
        const std::size_t numero = static_cast<std::size_t>(i) + 1;
        std::optional<double> v;
        if (numero < lignes.size()) {
            std::string point(lignes[numero]);
            std::replace(point.begin(), point.end(), ',', '.');
            v = qrv::LitNombre(point);
        }
        const bool horsLimites = v && !std::isfinite(static_cast<float>(*v));
        if (!v || horsLimites) {
            t.NbMesures = i;
            return Issue::Arret;
        }
        t.Mesures[static_cast<std::size_t>(i)] = static_cast<float>(*v);
        t.NbMesures = i + 1;
    }
    if (total > 0) t.PressionFinale = qrv::TextePression(t.Mesures[static_cast<std::size_t>(total - 1)]);
    return Issue::Lue;
}

// The sheet's saver (TEssaiEtanchForm::BtnSauveDonneesClick).
std::string Sauve(const TTest& t) {
    const int n = t.NbMesuresValides();
    std::string contenu = std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        std::string v = qrv::FormatReel("%2.2f", static_cast<double>(t.Mesures[static_cast<std::size_t>(i)]));
        std::replace(v.begin(), v.end(), '.', ',');
        contenu += v + "\r\n";
    }
    return contenu;
}

TTest TestVide() {
    TTest t(qrv::Instant{2026, 12, 11, 14, 20, 0});
    t.DimensionneMesures(kCapacite);
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    static TTest t = TestVide();
    // Samples of an earlier load, which a refused file must not disturb.
    t.NbMesures = 1;
    t.Mesures[0] = 42.0f;
    t.PressionFinale = "42.0";

    const Issue issue = Charge(octets, t);
    Verifie(t.Mesures.size() == kCapacite);
    if (issue == Issue::PasDeNombre || issue == Issue::TropDeMesures) {
        Verifie(t.NbMesures == 1 && t.Mesures[0] == 42.0f && t.PressionFinale == "42.0");
        return 0;
    }
    Verifie(t.NbMesures >= 0 && static_cast<std::size_t>(t.NbMesures) <= kCapacite);
    for (int i = 0; i < t.NbMesures; ++i) Verifie(std::isfinite(t.Mesures[static_cast<std::size_t>(i)]));
    for (std::size_t i = static_cast<std::size_t>(t.NbMesures); i < kCapacite; ++i) Verifie(t.Mesures[i] == 0.0f);
    if (issue == Issue::Lue && t.NbMesures > 0) {
        const auto p = qrv::LitNombre(t.PressionFinale);
        Verifie(p && std::fabs(*p) <= qrv::kPressionLisibleMaxMb);
    }

    // Two decimals: what the second load reads is what the first one saved.
    const std::string une = Sauve(t);
    static TTest autre = TestVide();
    Verifie(Charge(une, autre) == Issue::Lue && autre.NbMesures == t.NbMesures);
    const std::string deux = Sauve(autre);
    Verifie(deux == une);
    return 0;
}
