#include "metrique.h"

#include <algorithm>
#include <cmath>

#include "echellecourbe.h"

namespace qrv {

// Positions and lengths go to the nearest device unit, halves to even, so
// that the same layout lands on the same pixels on every target.
int Conversions::PosX(int a) const {
    return ArrondiPair(((a + 10.0 * margeGauche) * metrique.pppX / 254.0 - metrique.decalageX) * zoom);
}

int Conversions::PosY(int a) const {
    return ArrondiPair(((a + 10.0 * margeHaute) * metrique.pppY / 254.0 - metrique.decalageY) * zoom);
}

int Conversions::LongX(int a) const { return ArrondiPair(a * static_cast<double>(metrique.pppX) / 254.0 * zoom); }

int Conversions::LongY(int a) const { return ArrondiPair(a * static_cast<double>(metrique.pppY) / 254.0 * zoom); }

int Conversions::EpaisseurTrait(int a) const { return std::max(1, LongX(a)); }

// Font heights are cut, never rounded up: a text must not grow past its row.
// The options offer a scale of 10 to 100 %; a smaller one from a hand-edited
// settings file (0 after truncation of 256) would print no text at all.
int Conversions::HauteurPolice(int a) const {
    const int echelle = std::max(taillePolices, kTaillePolicesMin);
    return static_cast<int>(std::trunc(a * static_cast<double>(metrique.pppY) / 254.0 * zoom * echelle / 100.0));
}

Rectangle AjusteImage(int w, int h, const Rectangle& r) {
    const int hauteurR = r.bas - r.haut, largeurR = r.droite - r.gauche;
    int largeur = ArrondiPair(static_cast<double>(w) / h * hauteurR), hauteur = hauteurR;
    if (largeur > largeurR) {
        largeur = largeurR;
        hauteur = ArrondiPair(static_cast<double>(h) / w * largeurR);
    }
    const int gauche = (r.gauche + r.droite - largeur) / 2, haut = (r.haut + r.bas - hauteur) / 2;
    return {gauche, haut, gauche + largeur, haut + hauteur};
}

}  // namespace qrv
