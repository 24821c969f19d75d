#pragma once
// The numbers behind the pressure curve, apart from any drawing surface: what
// the curve reads from a test and how its logical 300 x 200 area is scaled.

#include <optional>

namespace qrv {

class TTest;

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), the
// rounding of the whole drawing.
int ArrondiPair(double v);

struct EchelleCourbe {
    int D = 0;        // planned duration, s
    int E = 0;        // effective duration, s
    int P0 = 0;       // start pressure, mB (negative for a vacuum test)
    int PF = 0;       // final level: P0 minus the rounded tolerated drop
    double M = 0.0;   // largest magnitude reached, at least |P0|
    double kY = 0.0;  // logical height per mB; |PF| sits at 165, ceil(M) at 30
    double cY = 0.0;
    double kX = 0.0;  // logical abscissa per sample
    int n = 0;        // size of the sample store

    // Logical height of a pressure of magnitude v.
    double Hauteur(double v) const { return v * kY + cY; }
    // Whether sample i is on the test's side of zero (its end otherwise).
    bool DuBonSigne(float mesure) const { return P0 >= 0 ? mesure > 0.0f : mesure < 0.0f; }
};

// nullopt when nothing is to be drawn: fewer than two samples, a duration or
// pressure that is not a whole number, a drop that is not a number, a planned
// duration of 0 or a zero vertical span, where no scale exists.
std::optional<EchelleCourbe> CalculeEchelle(const TTest& test);

}  // namespace qrv
