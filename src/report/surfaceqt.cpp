/*
 * Carries out the report engine's drawing calls on a borrowed QPainter. Each Fixe call keeps a
 * copy of its setting and applies it to the painter at once. Text is drawn with a pen of the
 * font's colour, and Ecrit then puts the stored pen back through FixeStylo. Sizes come from
 * QFontMetrics of the kept font on the painter's device, so measuring and drawing agree. Box text
 * is split only at its own line breaks, never wrapped, and the rectangle's clip hides whatever
 * overflows.
 */
#include "surfaceqt.h"

#include <QFontMetrics>
#include <QPainter>

#include "courbe.h"
#include "policecellule.h"

namespace qrv {

QColor QCouleur(Couleur c) { return QColor(c.r, c.g, c.b); }

namespace {

// Plein, like any value not listed, gives a solid line.
Qt::PenStyle StyleQt(StyleTrait s) {
    switch (s) {
        case StyleTrait::Pointille: return Qt::DotLine;
        case StyleTrait::TiretPoint: return Qt::DashDotLine;
        case StyleTrait::Plein: break;
    }
    return Qt::SolidLine;
}

// CR LF and a lone CR both become LF first, so each kind of break ends exactly one line; an empty
// text still gives one empty line.
QStringList LignesDuTexte(const std::string& texte) {
    return QString::fromStdString(texte).replace("\r\n", "\n").replace('\r', '\n').split('\n');
}

}  // namespace

void SurfaceQt::FixeStylo(const Stylo& s) {
    stylo_ = s;
    p_.setPen(QPen(QCouleur(s.couleur), s.largeur, StyleQt(s.style)));
}

void SurfaceQt::FixeBrosse(const Brosse& b) {
    brosse_ = b;
    p_.setBrush(b.pleine ? QBrush(QCouleur(b.couleur)) : QBrush(Qt::NoBrush));
}

void SurfaceQt::FixePolice(const Police& p) {
    police_ = p;
    font_ = PoliceCellule(QString::fromStdString(p.nom), p.hauteur, p.gras, p.italique);
    p_.setFont(font_);
}

void SurfaceQt::FixeAlignement(AlignH h, AlignV v) {
    alignH_ = h;
    alignV_ = v;
}

// Text is drawn in the font's colour, then the pen goes back to lines.
void SurfaceQt::Ecrit(int x, int y, const QString& texte) {
    const QFontMetrics m(font_, p_.device());
    p_.setPen(QCouleur(police_.couleur));
    // drawText takes a baseline, so adding the ascent turns the top edge y into that baseline.
    p_.drawText(x, y + m.ascent(), texte);
    FixeStylo(stylo_);
}

void SurfaceQt::EcrireTexte(int x, int y, const std::string& texte) {
    const QString t = QString::fromStdString(texte);
    const QFontMetrics m(font_, p_.device());
    const int largeur = m.horizontalAdvance(t);
    if (alignH_ == AlignH::Droite) x -= largeur;
    else if (alignH_ == AlignH::Centre) x -= largeur / 2;
    if (alignV_ == AlignV::Bas) y -= m.height();
    Ecrit(x, y, t);
}

void SurfaceQt::EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte) {
    p_.save();
    // A QRect built from two corners includes both of them, so the minus ones clip to [gauche,
    // droite) by [haut, bas), the same extent that Cadre outlines.
    p_.setClipRect(QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1)));
    const int pas = QFontMetrics(font_, p_.device()).height();
    int y = haut;
    for (const QString& ligne : LignesDuTexte(texte)) {
        Ecrit(gauche, y, ligne);
        y += pas;
    }
    p_.restore();
}

int SurfaceQt::HauteurTexte(const std::string&) { return QFontMetrics(font_, p_.device()).height(); }

int SurfaceQt::LargeurTexte(const std::string& texte) {
    return QFontMetrics(font_, p_.device()).horizontalAdvance(QString::fromStdString(texte));
}

void SurfaceQt::Trait(int x1, int y1, int x2, int y2) { p_.drawLine(x1, y1, x2, y2); }

void SurfaceQt::Cadre(int x1, int y1, int x2, int y2) { p_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1))); }

void SurfaceQt::Image(const QImage& image, const QRect& rect) { p_.drawImage(rect, image); }

void SurfaceQt::Courbe(const TTest& test, const QRect& rect) {
    p_.save();
    DessineCourbe(p_, test, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    p_.restore();
    FixeStylo(stylo_);
}

}  // namespace qrv
