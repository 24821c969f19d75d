#pragma once
// The report's layout unit (integer tenths of a millimetre from the margins)
// converted into device units of the current target. No Qt.

#include <cstdint>

namespace qrv {

// What a target tells of itself: resolution, where its printable area starts
// on the paper, and the sizes of both, in device units.
struct Metrique {
    std::int32_t pppX = 254, pppY = 254;
    std::int32_t decalageX = 0, decalageY = 0;
    std::int32_t largeurImprimable = 2100, hauteurImprimable = 2970;
    std::int32_t largeurPhysique = 2100, hauteurPhysique = 2970;

    // The PDF page: at 254 dots per inch one unit is a tenth of a millimetre.
    static Metrique Pdf() { return {}; }
};

struct Conversions {
    Metrique metrique;
    std::uint16_t margeGauche = 10, margeHaute = 10;  // mm
    double zoom = 1.0;
    int taillePolices = 100;  // percent
    static constexpr int kTaillePolicesMin = 10;

    int PosX(int a) const;
    int PosY(int a) const;
    int LongX(int a) const;
    int LongY(int a) const;
    int EpaisseurTrait(int a) const;
    int HauteurPolice(int a) const;
};

// A rectangle in device units; right and bottom lie just outside it.
struct Rectangle {
    int gauche = 0, haut = 0, droite = 0, bas = 0;
    bool operator==(const Rectangle&) const = default;
};

// A picture of w x h pixels fitted into r keeping its proportions, as large
// as r allows, centred in it.
Rectangle AjusteImage(int w, int h, const Rectangle& r);

}  // namespace qrv
