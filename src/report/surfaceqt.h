/*
 * Declares the QPainter-backed Surface, which keeps the last pen, brush, font and alignment it was
 * given so it can reapply them after text and curves have changed the painter.
 */
#pragma once
// The engine's surface on a QPainter: the preview image and the printer.

#include <QFont>

#include "surface.h"

class QPainter;

namespace qrv {

class SurfaceQt : public Surface {
public:
    // The painter is held by reference, so it must stay alive and be begun on its device for as
    // long as this surface draws.
    explicit SurfaceQt(QPainter& p) : p_(p) {}

    void FixeStylo(const Stylo& s) override;
    void FixeBrosse(const Brosse& b) override;
    void FixePolice(const Police& p) override;
    void FixeAlignement(AlignH h, AlignV v) override;
    void EcrireTexte(int x, int y, const std::string& texte) override;
    void EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte) override;
    int HauteurTexte(const std::string& texte) override;
    int LargeurTexte(const std::string& texte) override;
    void Trait(int x1, int y1, int x2, int y2) override;
    void Cadre(int x1, int y1, int x2, int y2) override;
    void Image(const QImage& image, const QRect& rect) override;
    void Courbe(const TTest& test, const QRect& rect) override;

private:
    void Ecrit(int x, int y, const QString& texte);

    QPainter& p_;
    Stylo stylo_;
    Brosse brosse_;
    Police police_;
    QFont font_;
    AlignH alignH_ = AlignH::Gauche;
    AlignV alignV_ = AlignV::Haut;
};

// Turns the report's RGB colour into an opaque QColor.
QColor QCouleur(Couleur c);

}  // namespace qrv
