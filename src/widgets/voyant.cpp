/*
 * Paints a small round light whose colour follows the state: green, red, or grey for Eteint.
 * FixeEtat redraws only on a change.
 */
#include "voyant.h"

#include <QPainter>
#include <QRadialGradient>

namespace qrv {

TVoyant::TVoyant(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

void TVoyant::FixeEtat(Etat e) {
    if (e == etat_) return;
    etat_ = e;
    update();
}

void TVoyant::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = etat_ == Etat::Vert ? QColor(40, 190, 60) : etat_ == Etat::Rouge ? QColor(220, 40, 30)
                                                                                          : QColor(150, 150, 150);
    // The gradient centre sits up and left of the disc centre (9, 9), giving a lit look. The
    // 15-pixel disc inside the 18-pixel widget leaves room for the outline pen.
    QRadialGradient degrade(QPointF(6, 6), 10);
    degrade.setColorAt(0, couleur.lighter(170));
    degrade.setColorAt(1, couleur.darker(120));
    p.setBrush(degrade);
    p.setPen(QPen(couleur.darker(180), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
}

}  // namespace qrv

#include "moc_voyant.cpp"
