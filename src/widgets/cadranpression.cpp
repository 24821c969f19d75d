/*
 * Draws a round dial face with coloured zone bands, minor and major ticks, numbered labels, the
 * "mB" unit and a needle. These are painted in that order, so the needle lies on top. A value
 * becomes an angle in two steps: Fraction maps it to 0..1 of the scale, and Angle turns
 * kAngleMinimum clockwise by that share of kBalayage. Point turns an angle and a fraction of the
 * radius into widget coordinates, subtracting the sine because screen y grows downward.
 * FixeEchelle replaces the whole scale and resets the needle, while FixeValeur clamps the value
 * and redraws only on change.
 */
#include "cadranpression.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace qrv {

namespace {

// Radii as fractions of the dial's radius.
constexpr double kRayonZoneInt = 0.78;
constexpr double kRayonZoneExt = 0.92;
constexpr double kRayonGradMineure = 0.85;
constexpr double kRayonLibelles = 0.62;
constexpr double kRayonAiguille = 0.88;

const QColor kFond(250, 250, 250);
const QColor kTrait(40, 40, 40);
const QColor kAiguille(25, 25, 25);

double Radians(double degres) { return degres * std::numbers::pi / 180.0; }

// A label's value as short as it reads: "35", "82.5", "-106.5".
QString TexteLibelle(double v) {
    // Rounding to thousandths makes a label computed as min + step × i print as the round value
    // when it lands a hair off it. The zero test turns −0 into 0, so "-0" never shows. With 'g',
    // trailing zeros are dropped.
    const double arrondi = std::round(v * 1000.0) / 1000.0;
    return QString::number(arrondi == 0 ? 0.0 : arrondi, 'g', 7);
}

}  // namespace

TCadranPression::TCadranPression(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TCadranPression::FixeEchelle(double min, double max, int graduations, int libelles, QList<Zone> zones,
                                  Repos repos) {
    min_ = min;
    max_ = max;
    graduations_ = graduations;
    libelles_ = libelles;
    zones_ = std::move(zones);
    // Repos::Haut puts the needle at max, otherwise it goes to min. A bound needs no clamping.
    valeur_ = repos == Repos::Haut ? max_ : min_;
    update();
}

void TCadranPression::FixeValeur(double valeur) {
    if (std::isnan(valeur)) return;
    // Taking min and max of the bounds keeps std::clamp's lo ≤ hi precondition even when the
    // bounds are reversed.
    const double v = std::clamp(valeur, std::min(min_, max_), std::max(min_, max_));
    if (v == valeur_) return;
    valeur_ = v;
    update();
}

double TCadranPression::Fraction(double valeur) const {
    // Equal, reversed or NaN bounds give 0, so the needle sits at the minimum angle instead of
    // dividing by zero.
    if (!(max_ > min_)) return 0;
    return std::clamp((valeur - min_) / (max_ - min_), 0.0, 1.0);
}

// Example, on a 0..100 scale: 50 gives 225 − 135 = 90°, straight up. 100 gives −45°, lower right.
double TCadranPression::Angle(double valeur) const { return kAngleMinimum - kBalayage * Fraction(valeur); }

// Keeps 2 pixels clear of the edge for the outline pen, and never goes below 10.
double TCadranPression::Rayon() const { return std::max(10.0, std::min(width(), height()) / 2.0 - 2.0); }

QPointF TCadranPression::Point(double angle, double rayon) const {
    const double r = rayon * Rayon();
    return {width() / 2.0 + r * std::cos(Radians(angle)), height() / 2.0 - r * std::sin(Radians(angle))};
}

void TCadranPression::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = Rayon();
    const QPointF centre(width() / 2.0, height() / 2.0);
    p.setPen(QPen(kTrait, std::max(1.0, r * 0.025)));
    p.setBrush(kFond);
    p.drawEllipse(centre, r, r);
    DessineZones(p);
    DessineGraduations(p);
    DessineLibelles(p);

    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(r * 0.12)));
    p.setFont(f);
    p.setPen(kTrait);
    const QPointF unite = Point(270, 0.45);
    p.drawText(QRectF(unite.x() - r * 0.3, unite.y() - r * 0.1, r * 0.6, r * 0.2), Qt::AlignCenter,
               QStringLiteral("mB"));
    DessineAiguille(p);
}

void TCadranPression::DessineZones(QPainter& p) const {
    const double r = Rayon();
    // The arc is stroked along the middle of the band with a pen as wide as the band, so it fills
    // from kRayonZoneInt to kRayonZoneExt. FlatCap keeps each zone's ends square.
    const double rb = r * (kRayonZoneInt + kRayonZoneExt) / 2.0;
    const QRectF arc(width() / 2.0 - rb, height() / 2.0 - rb, 2 * rb, 2 * rb);
    double debut = 0;
    for (const Zone& z : zones_) {
        // Each zone starts where the previous one ended. The running end is capped at 100 %, so
        // zones past it get no width.
        const double fin = std::min(100.0, debut + std::max(0.0, z.pourcent));
        if (fin > debut) {
            p.setPen(QPen(z.couleur, r * (kRayonZoneExt - kRayonZoneInt), Qt::SolidLine, Qt::FlatCap));
            const double a = kAngleMinimum - kBalayage * debut / 100.0;
            // drawArc takes sixteenths of a degree, counter-clockwise positive, so a negative span
            // runs clockwise like the scale. Example: a zone from 0 to 25 % starts at 225 × 16 =
            // 3600 and spans −67.5 × 16 = −1080.
            p.drawArc(arc, static_cast<int>(std::lround(a * 16)),
                      -static_cast<int>(std::lround(kBalayage * (fin - debut) / 100.0 * 16)));
        }
        debut = fin;
    }
}

void TCadranPression::DessineGraduations(QPainter& p) const {
    const double r = Rayon();
    p.setPen(QPen(kTrait, std::max(1.0, r * 0.008), Qt::SolidLine, Qt::FlatCap));
    // The count check in the condition skips the loop when the count is 0, avoiding a division by
    // zero. n intervals draw n + 1 ticks, both ends included.
    for (int i = 0; i <= graduations_ && graduations_ > 0; ++i) {
        const double a = kAngleMinimum - kBalayage * i / graduations_;
        p.drawLine(Point(a, kRayonGradMineure), Point(a, kRayonZoneExt));
    }
    p.setPen(QPen(kTrait, std::max(1.5, r * 0.018), Qt::SolidLine, Qt::FlatCap));
    // Major ticks start at the band's inner radius, so they are longer and thicker than the minor
    // ones.
    for (int i = 0; i <= libelles_ && libelles_ > 0; ++i) {
        const double a = kAngleMinimum - kBalayage * i / libelles_;
        p.drawLine(Point(a, kRayonZoneInt), Point(a, kRayonZoneExt));
    }
}

void TCadranPression::DessineLibelles(QPainter& p) const {
    if (libelles_ <= 0 || !(max_ > min_)) return;
    const double r = Rayon();
    QStringList textes;
    for (int i = 0; i <= libelles_; ++i) textes << TexteLibelle(min_ + (max_ - min_) * i / libelles_);

    // As large as the room between two neighbours allows.
    QFont f = font();
    f.setPixelSize(std::max(7, static_cast<int>(r * 0.11)));
    // The chord between two neighbouring label points on the label circle. Example: for 10 labels
    // the half-step is 13.5°, so the chord is 2 × r × 0.62 × sin 13.5° ≈ 0.29 r.
    const double ecart = 2 * r * kRayonLibelles * std::sin(Radians(kBalayage / libelles_ / 2));
    // Shrinks one pixel at a time until the widest label takes at most 85 % of that chord,
    // stopping at 7 pixels even if it still overflows.
    for (; f.pixelSize() > 7; f.setPixelSize(f.pixelSize() - 1)) {
        const QFontMetricsF fm(f);
        double large = 0;
        for (const QString& t : textes) large = std::max(large, fm.horizontalAdvance(t));
        if (large <= ecart * 0.85) break;
    }
    p.setFont(f);
    p.setPen(kTrait);
    const QFontMetricsF fm(f);
    for (int i = 0; i <= libelles_; ++i) {
        const QPointF c = Point(kAngleMinimum - kBalayage * i / libelles_, kRayonLibelles);
        const double l = fm.horizontalAdvance(textes[i]);
        // Each label is centred on its point in a box a little wider than its text.
        p.drawText(QRectF(c.x() - l / 2 - 2, c.y() - fm.height() / 2, l + 4, fm.height()), Qt::AlignCenter,
                   textes[i]);
    }
}

void TCadranPression::DessineAiguille(QPainter& p) const {
    const double r = Rayon();
    const double a = Angle(valeur_);
    QPainterPath aiguille;
    // The needle is a kite with its tip at 0.88 r, its sides 0.035 r out at right angles, and its
    // tail 0.12 r behind the centre.
    aiguille.moveTo(Point(a, kRayonAiguille));
    aiguille.lineTo(Point(a + 90, 0.035));
    aiguille.lineTo(Point(a + 180, 0.12));
    aiguille.lineTo(Point(a - 90, 0.035));
    aiguille.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kAiguille);
    p.drawPath(aiguille);
    // The hub disc covers the point where the kite's sides meet.
    p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), r * 0.07, r * 0.07);
}

}  // namespace qrv

#include "moc_cadranpression.cpp"
