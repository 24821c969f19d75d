/*
 * Turns a test's text fields and samples into the scale of the curve. The planned and effective
 * durations, start pressure and tolerated drop are read as whole numbers. The largest magnitude
 * reached on the test's side of zero sets the top of the curve. The final level |PF| maps to
 * height 165 and ceil(M) maps to height 30, using the 135 units between them. The horizontal step
 * spreads the valid samples over 245 units, shortened by the share of the planned duration
 * actually run.
 */
#include "echellecourbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "test.h"
#include "texte.h"

namespace qrv {

// A non-finite value gives 0. The clamp keeps the cast within int. Halves go to the even floor or
// ceiling: -2.5 has floor -3 and fmod(-3,2) is -1, so the result is -2.
int ArrondiPair(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -2.0e9, 2.0e9);
    const double bas = std::floor(v);
    const double reste = v - bas;
    double r = bas;
    if (reste > 0.5) r = bas + 1.0;
    else if (reste == 0.5) r = std::fmod(bas, 2.0) == 0.0 ? bas : bas + 1.0;
    return static_cast<int>(r);
}

namespace {

// A whole number read with "0" in front, so that an empty text is 0.
std::optional<int> EntierAvecZero(const std::string& texte) {
    // The bound of 1e9 keeps the value within int; anything larger is treated as unreadable.
    const auto v = LitEntier("0" + texte);
    if (!v || std::llabs(*v) > 1000000000LL) return std::nullopt;
    return static_cast<int>(*v);
}

// The tolerated drop is drawn as a whole number of mB: 2.5 becomes 3.
std::optional<int> ChuteArrondie(const std::string& texte) {
    const auto v = LitNombre("0" + texte);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e9) return std::nullopt;
    const double entier = std::trunc(*v);
    // Unlike ArrondiPair, a fraction of exactly .5 always rounds up here, so 2.5 becomes 3.
    return static_cast<int>(entier) + (*v - entier >= 0.5 ? 1 : 0);
}

// Sample 0 is skipped. For a vacuum test the samples are negated, so the magnitude is taken on the
// test's side: with p0 = -100 and samples -90 and -120, M is 120. Non-finite samples are ignored.
double MaximumAtteint(const TTest& test, int n, int p0) {
    double m = 0.0;
    for (int i = 1; i < n; ++i) {
        const double v = p0 >= 0 ? test.Mesures[i] : -test.Mesures[i];
        if (std::isfinite(v)) m = std::max(m, v);
    }
    return std::max(m, static_cast<double>(std::abs(p0)));
}

}  // namespace

std::optional<EchelleCourbe> CalculeEchelle(const TTest& test) {
    EchelleCourbe e;
    const auto d = EntierAvecZero(test.DureeTest);
    const auto eff = EntierAvecZero(test.DureeEffective);
    // A leading minus is read as it stands, because the "0" prefix would put a digit in front of
    // it.
    const auto p0 = test.PressionDepart.rfind('-', 0) == 0 ? LitEntier(test.PressionDepart)
                                                            : LitEntier("0" + test.PressionDepart);
    const auto chute = ChuteArrondie(test.ChutePression);
    e.n = static_cast<int>(test.Mesures.size());
    if (e.n < 2 || !d || !eff || !p0 || !chute || *d == 0 || std::llabs(*p0) > 1000000000LL) return std::nullopt;
    e.D = *d;
    e.E = *eff;
    e.P0 = static_cast<int>(*p0);
    // The drop moves the level toward zero: P0 = 100 with a drop of 10 gives 90, and P0 = -100
    // gives -90.
    e.PF = e.P0 >= 0 ? e.P0 - *chute : e.P0 + *chute;
    e.M = MaximumAtteint(test, e.n, e.P0);
    // With |PF| = 90 and M = 100, ecart is -10. This gives kY = -13.5 and cY = 1380, so 90 sits at
    // height 165 and 100 at height 30.
    const double ecart = std::abs(e.PF) - std::ceil(e.M);
    if (ecart == 0.0) return std::nullopt;
    e.kY = 135.0 / ecart;
    e.cY = 165.0 - std::abs(e.PF) * e.kY;
    const int nb = test.NbMesuresValides();
    // A 20-slot store ignores the durations. Otherwise, for example, E = 120, D = 240 and 50 valid
    // samples give a step of 2.45.
    if (e.n == 20) e.kX = nb > 0 ? 245.0 / nb : 0.0;
    else if (nb > 0) e.kX = static_cast<double>(e.E) / e.D * 245.0 / nb;
    else e.kX = static_cast<double>(e.E) / e.D * 245.0;
    return e;
}

}  // namespace qrv
