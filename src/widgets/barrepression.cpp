/*
 * Draws a vertical bar filled from the bottom in proportion to where the value lies between the
 * bounds, with the value's text centred above the bar and the two bounds to its right. Each setter
 * stores its value and calls update(), so paintEvent redraws. FixeValeur and FixeCouleur skip
 * values equal to the current ones. EffaceValeur marks the value unknown, which leaves the fill
 * empty and the text reading "--- mB". RectBarre and paintEvent use the same size sum, max(14, 7 %
 * of the height), so a change to one must go into the other.
 */
#include "barrepression.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace qrv {

namespace {

constexpr double kMargeBarre = 4;

QFont Police(const QFont& base, double taille, bool gras) {
    QFont f = base;
    // setPixelSize takes an int, so a fractional size is cut down: 14.7 becomes 14.
    f.setPixelSize(static_cast<int>(taille));
    f.setBold(gras);
    return f;
}

// Always one decimal: 95 gives "95.0" and 84.25 gives "84.2" or "84.3", depending on how the
// double rounds.
QString Nombre(double v) { return QString::number(v, 'f', 1); }

// `f`, made smaller until each of `textes` fits `largeur`, down to 8 pixels:
// a tall bar has large figures, but no wider room for them.
QFont Ajustee(QFont f, std::initializer_list<QString> textes, double largeur) {
    const auto deborde = [&] {
        return std::any_of(textes.begin(), textes.end(),
                           [&](const QString& t) { return QFontMetricsF(f).horizontalAdvance(t) > largeur; });
    };
    while (f.pixelSize() > 8 && deborde()) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

}  // namespace

TBarrePression::TBarrePression(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void TBarrePression::FixeBornes(double min, double max) {
    min_ = min;
    max_ = max;
    update();
}

void TBarrePression::FixeValeur(double valeur) {
    // A NaN is ignored and keeps the last value. An equal value is skipped only while the value is
    // known, so the first FixeValeur after EffaceValeur always shows again.
    if (std::isnan(valeur) || (valeur == valeur_ && connue_)) return;
    valeur_ = valeur;
    connue_ = true;
    update();
}

void TBarrePression::FixeCouleur(const QColor& couleur) {
    if (couleur == couleur_) return;
    couleur_ = couleur;
    update();
}

void TBarrePression::EffaceValeur() {
    if (!connue_) return;
    connue_ = false;
    update();
}

QString TBarrePression::Texte() const {
    return connue_ ? QStringLiteral("%1 mB").arg(Nombre(valeur_)) : QStringLiteral("--- mB");
}

QRectF TBarrePression::RectBarre() const {
    // The value's line on top, the bar below it, the bounds on its right.
    const double haut = kMargeBarre + std::max(14.0, height() * 0.07) * 1.4;
    const double largeur = std::max(12.0, (width() - 2 * kMargeBarre) * 0.5);
    // Example, for a 110×300 widget: taille = max(14, 21) = 21 and haut = 4 + 29.4 = 33.4. largeur
    // = max(12, 51) = 51. The bar is 49 wide at x = 5, y = 34.4, and 300 − 33.4 − 4 − 2 = 260.6
    // high.
    return {kMargeBarre + 1, haut + 1, largeur - 2, std::max(2.0, height() - haut - kMargeBarre - 2)};
}

void TBarrePression::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barre = RectBarre();

    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(kFond);
    // The frame is grown by half a pixel on each side, so its 1-pixel pen lies just around the bar
    // rather than over its edge.
    p.drawRect(barre.adjusted(-0.5, -0.5, 0.5, 0.5));
    // Example: bounds 80..110 with 95 give part = 0.5. An unknown value, or max not above min,
    // gives an empty bar. Values past a bound fill the bar fully or not at all.
    const double part = !connue_ ? 0.0 : max_ > min_ ? std::clamp((valeur_ - min_) / (max_ - min_), 0.0, 1.0) : 0.0;
    p.setPen(Qt::NoPen);
    p.setBrush(couleur_);
    p.drawRect(QRectF(barre.left(), barre.bottom() - barre.height() * part, barre.width(), barre.height() * part));

    const double taille = std::max(14.0, height() * 0.07);
    p.setPen(palette().color(QPalette::WindowText));
    // The value's line and the bounds shrink rather than lose their ends.
    p.setFont(Ajustee(Police(font(), taille, true), {Texte()}, width() - 2));
    p.drawText(QRectF(0, kMargeBarre, width(), taille * 1.3), Qt::AlignCenter, Texte());

    // The bounds use the room right of the bar, 6 pixels from it. The max is aligned with the
    // bar's top and the min with its bottom.
    const double xb = barre.right() + 6, lb = width() - xb;
    p.setFont(Ajustee(Police(font(), taille * 0.75, false), {Nombre(max_), Nombre(min_)}, lb));
    const double hl = taille;
    p.drawText(QRectF(xb, barre.top(), lb, hl), Qt::AlignLeft | Qt::AlignTop, Nombre(max_));
    p.drawText(QRectF(xb, barre.bottom() - hl, lb, hl), Qt::AlignLeft | Qt::AlignBottom, Nombre(min_));
}

}  // namespace qrv

#include "moc_barrepression.cpp"
