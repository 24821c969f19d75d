#include "courbe.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "echellecourbe.h"
#include "policecellule.h"
#include "test.h"

namespace qrv {
namespace {

const QColor kRouge(255, 0, 0);
const QColor kVert(0, 128, 0);

// The logical 300 x 200 area mapped onto the rectangle, with a current point
// as the drawing surfaces of old had.
class Trace {
public:
    Trace(QPainter& p, int left, int top, int right, int bottom)
        : p_(p), left_(left), top_(top), sx_((right - left) / 300.0), sy_((bottom - top) / 200.0) {}

    double sx() const { return sx_; }
    double sy() const { return sy_; }
    double s() const { return std::min(sx_, sy_); }
    int X(double x) const { return ArrondiPair(x * sx_) + left_; }
    int Y(double y) const { return ArrondiPair(y * sy_) + top_; }
    int Left() const { return left_; }
    int Top() const { return top_; }

    void Stylo(const QColor& c, Qt::PenStyle style, int largeur) { p_.setPen(QPen(c, largeur, style)); }
    void Police(int hauteur) {
        p_.setFont(PoliceCellule(QStringLiteral("Times New Roman"), std::max(1, hauteur)));
    }
    void AllerA(QPoint q) { pos_ = q; }
    void LigneVers(QPoint q) {
        p_.drawLine(pos_, q);
        pos_ = q;
    }
    void Ligne(double x1, double y1, double x2, double y2) {
        AllerA({X(x1), Y(y1)});
        LigneVers({X(x2), Y(y2)});
    }
    int Largeur(const QString& t) const { return QFontMetrics(p_.font()).horizontalAdvance(t); }
    // Text with its top-left corner at the device point (x, y).
    void Texte(int x, int y, const QString& t) { p_.drawText(x, y + QFontMetrics(p_.font()).ascent(), t); }

private:
    QPainter& p_;
    int left_, top_;
    double sx_, sy_;
    QPoint pos_;
};

void DessineAxes(Trace& t) {
    t.Ligne(30, 10, 30, 180);
    t.Ligne(25, 175, 285, 175);
    t.Ligne(30, 10, 27, 15);
    t.Ligne(30, 10, 33, 15);
    t.Ligne(285, 175, 280, 172);
    t.Ligne(285, 175, 280, 178);
}

void DessineNiveaux(Trace& t, const EchelleCourbe& e) {
    const int yP0 = ArrondiPair(e.Hauteur(std::abs(e.P0)));
    t.Stylo(Qt::black, Qt::DotLine, 1);
    t.Ligne(30, yP0, 275, yP0);
    t.Ligne(30, 165, 275, 165);
    t.Police(ArrondiPair(20 * t.s()) - 1);
    t.Texte(t.X(15), t.Y(5), QStringLiteral("P"));
    t.Texte(t.X(290), t.Y(180), QStringLiteral("t"));
    t.Police(ArrondiPair(13 * t.s()) - 1);
    t.Texte(t.X(2), t.Y(yP0 - 5), QString::number(e.P0) + QStringLiteral(" mB"));
    t.Texte(t.X(2), t.Y(160), QString::number(e.PF) + QStringLiteral(" mB"));
}

// The samples from the first on, until one is zero or of the other sign.
// Returns the logical abscissa of the last one drawn.
int DessineMesures(Trace& t, const EchelleCourbe& e, const TTest& test) {
    t.Stylo(e.E < e.D ? kRouge : kVert, Qt::SolidLine, std::max(1, ArrondiPair(1.2 * t.s())));
    t.AllerA({ArrondiPair(30 * t.sx()) + t.Left() + 1,
              ArrondiPair(e.Hauteur(std::fabs(test.Mesures[0])) * t.sy() + t.Top())});
    int xDernier = ArrondiPair(e.kX + 30);
    for (int i = 1; i < e.n && e.DuBonSigne(test.Mesures[i]); ++i) {
        xDernier = ArrondiPair(i * e.kX + 30);
        const int h = ArrondiPair(e.Hauteur(std::fabs(test.Mesures[i])) * t.sy());
        const QPoint q(ArrondiPair(xDernier * t.sx()) + t.Left(), h + t.Top());
        if (h > 0 && 10 * t.sy() < h && h < 175 * t.sy()) t.LigneVers(q);
        else t.AllerA(q);
    }
    return xDernier;
}

void DessineFin(Trace& t, const EchelleCourbe& e, int xDernier) {
    t.Stylo(Qt::black, Qt::DotLine, 1);
    t.Ligne(xDernier, 175, xDernier, 30);
    t.Police(ArrondiPair(13 * t.s()) - 1);
    const QString zero = QStringLiteral("0s");
    const int demiZero = t.Largeur(zero) / 2;
    t.Texte(t.X(30) - demiZero, t.Y(185), zero);
    if (e.n == 20) return;
    const QString fin = QString::number(e.E) + QStringLiteral("s");
    // Never nearer "0s" than ten units past its end (a test ended within
    // seconds, or one just begun on the live curve): written beside it.
    const int x = std::max(t.X(xDernier) - t.Largeur(fin) / 2, t.X(40) + demiZero);
    t.Texte(x, t.Y(185), fin);
}

}  // namespace

void DessineCourbe(QPainter& canvas, const TTest& test, int left, int top, int right, int bottom) {
    const auto echelle = CalculeEchelle(test);
    if (!echelle) return;
    canvas.save();
    // Nothing leaves the rectangle, whatever the samples hold: a first sample
    // far off the scale would otherwise draw a line across the page.
    canvas.setClipRect(QRect(QPoint(left, top), QPoint(right, bottom)), Qt::IntersectClip);
    Trace t(canvas, left, top, right, bottom);
    canvas.setBrush(Qt::NoBrush);
    t.Police(ArrondiPair(20 * t.s()) - 1);
    t.Stylo(Qt::black, Qt::SolidLine, t.s() > 2 ? 2 : 1);
    DessineAxes(t);
    DessineNiveaux(t, *echelle);
    const int xDernier = DessineMesures(t, *echelle, test);
    DessineFin(t, *echelle, xDernier);
    canvas.restore();
    // Callers that keep drawing find the pen dash-dotted, as they always have.
    QPen fin = canvas.pen();
    fin.setStyle(Qt::DashDotLine);
    canvas.setPen(fin);
}

QImage ImageDeCourbe(const TTest* test, const QSize& taille, qreal echelle) {
    QImage image(taille * echelle, QImage::Format_RGB32);
    image.setDevicePixelRatio(echelle);
    image.fill(Qt::white);
    if (test) {
        QPainter p(&image);
        DessineCourbe(p, *test, 0, 0, taille.width(), taille.height());
    }
    return image;
}

}  // namespace qrv
