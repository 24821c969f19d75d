/*
 * Draws the seven-segment display. Each paint fills a dark rounded face, then walks the text and
 * draws each character in its own cell. A narrow character becomes one or two square dots; any
 * other gets seven hexagonal bars, each lit or unlit by its bit in a mask. Cells are laid out from
 * the right edge leftward. Every geometry call shares one cell height, found by fitting the wider
 * of the text and the fixed cell count into the widget.
 */
#include "afficheurled.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace qrv {

namespace {

// Cell widths in heights of a cell.
constexpr double kLargeurChiffre = 0.7;
constexpr double kLargeurPoint = 0.3;
// Pixel inset kept free on every side of the cells.
constexpr double kMarge = 4;

bool Etroit(QChar c) { return c == u':' || c == u'.'; }
double Largeur(QChar c) { return Etroit(c) ? kLargeurPoint : kLargeurChiffre; }

// A segment as a long hexagon between two points, `e` thick.
QPolygonF Barre(QPointF a, QPointF b, double e) {
    const QPointF d = b - a;
    // Picks the axis the thickness spreads across; equal extents count as vertical.
    const bool horizontal = std::abs(d.x()) > std::abs(d.y());
    const QPointF n = horizontal ? QPointF(0, e / 2) : QPointF(e / 2, 0);
    const QPointF t = horizontal ? QPointF(e / 2, 0) : QPointF(0, e / 2);
    // Pointed ends at a and b, full thickness between: a=(0,0), b=(10,0), e=2 gives
    // (0,0),(1,1),(9,1),(10,0),(9,-1),(1,-1).
    return QPolygonF({a, a + t + n, b - t + n, b, b - t - n, a + t - n});
}

}  // namespace

// At least one cell, so the width units in HauteurCellule are never zero, even for an empty text.
TAfficheurLED::TAfficheurLED(int cellules, QWidget* parent) : QWidget(parent), cellules_(std::max(1, cellules)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TAfficheurLED::FixeTexte(const QString& texte) {
    // Skips the repaint when the text is unchanged.
    if (texte == texte_) return;
    texte_ = texte;
    update();
}

unsigned TAfficheurLED::Segments(QChar c) {
    static constexpr unsigned kChiffres[10] = {
        A | B | C | D | E | F, B | C,         A | B | D | E | G,     A | B | C | D | G, B | C | F | G,
        A | C | D | F | G,     A | C | D | E | F | G, A | B | C, A | B | C | D | E | F | G, A | B | C | D | F | G};
    // Indexed by digit value; bits follow the Segment enum.
    if (c >= u'0' && c <= u'9') return kChiffres[c.unicode() - u'0'];
    if (c == u'-') return G;
    return 0;
}

double TAfficheurLED::HauteurCellule() const {
    // Room for the fixed number of cells, or for the whole text when longer.
    double unites = 0;
    for (QChar c : texte_) unites += Largeur(c);
    // Example: 4 cells and "12:34" give 3.1 units against 2.8, so the cells shrink until the whole
    // text fits.
    unites = std::max(unites, cellules_ * kLargeurChiffre);
    // Widget 108x44: inner 100x36, 100/3.1 ≈ 32.3, so h ≈ 32.3; never below 1 pixel.
    return std::max(1.0, std::min(height() - 2 * kMarge, (width() - 2 * kMarge) / unites));
}

QRectF TAfficheurLED::RectCaractere(int index) const {
    if (index < 0 || index >= texte_.size()) return {};
    const double h = HauteurCellule();
    double droite = width() - kMarge;
    // Right-aligned: subtracts the widths of every character after `index`; the cell is then
    // centred vertically.
    for (int i = static_cast<int>(texte_.size()) - 1; i > index; --i) droite -= Largeur(texte_[i]) * h;
    const double l = Largeur(texte_[index]) * h;
    return {droite - l, (height() - h) / 2.0, l, h};
}

QSize TAfficheurLED::sizeHint() const {
    // Preferred cell height is 36 pixels; the minimum hint uses 14.
    return {static_cast<int>(cellules_ * kLargeurChiffre * 36 + 2 * kMarge), 36 + 2 * static_cast<int>(kMarge)};
}

QSize TAfficheurLED::minimumSizeHint() const {
    return {static_cast<int>(cellules_ * kLargeurChiffre * 14 + 2 * kMarge), 14 + 2 * static_cast<int>(kMarge)};
}

void TAfficheurLED::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kFond);
    p.drawRoundedRect(QRectF(rect()), 3, 3);
    for (int i = 0; i < texte_.size(); ++i) {
        const QChar c = texte_[i];
        // Unknown characters reach DessineChiffre with mask 0 and show all seven bars unlit.
        if (Etroit(c))
            DessinePoints(p, RectCaractere(i), c);
        else
            DessineChiffre(p, RectCaractere(i), Segments(c));
    }
}

void TAfficheurLED::DessineChiffre(QPainter& p, const QRectF& r, unsigned allumes) const {
    const double e = r.height() * 0.09;  // segment thickness
    const double jeu = e * 0.12;         // gap between two segments
    // Bars are inset 18% of the cell width on each side; `jeu` pulls bar ends back so neighbours
    // don't touch.
    const double g = r.left() + r.width() * 0.18, d = r.right() - r.width() * 0.18;
    const double h = r.top() + e, m = r.center().y(), b = r.bottom() - e;
    struct Trait {
        unsigned bit;
        QPointF de, a;
    };
    const Trait traits[] = {
        {A, {g + jeu, h}, {d - jeu, h}}, {B, {d, h + jeu}, {d, m - jeu}}, {C, {d, m + jeu}, {d, b - jeu}},
        {D, {g + jeu, b}, {d - jeu, b}}, {E, {g, m + jeu}, {g, b - jeu}}, {F, {g, h + jeu}, {g, m - jeu}},
        {G, {g + jeu, m}, {d - jeu, m}},
    };
    for (const Trait& t : traits) {
        p.setBrush((allumes & t.bit) ? kAllume : kEteint);
        p.drawPolygon(Barre(t.de, t.a, e));
    }
}

void TAfficheurLED::DessinePoints(QPainter& p, const QRectF& r, QChar c) const {
    const double e = r.height() * 0.09;
    p.setBrush(kAllume);
    const double x = r.center().x() - e / 2;
    // "." is one dot near the bottom; ":" is two dots, at one and two thirds of the height.
    if (c == u'.') {
        p.drawRect(QRectF(x, r.bottom() - 1.5 * e, e, e));
    } else {
        p.drawRect(QRectF(x, r.top() + r.height() / 3 - e / 2, e, e));
        p.drawRect(QRectF(x, r.top() + r.height() * 2 / 3 - e / 2, e, e));
    }
}

}  // namespace qrv

#include "moc_afficheurled.cpp"
