/*
 * Draws an arrow pointing up or down, lit or dark, and steps its blinking. FixeActive and Clignote
 * both go through FixeAllumee, which redraws only when the lit state changes.
 */
#include "fleche.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace qrv {

TFleche::TFleche(Sens sens, QWidget* parent) : QWidget(parent), sens_(sens) {}

void TFleche::FixeActive(bool active) {
    active_ = active;
    FixeAllumee(active);
}

// An active arrow swaps between lit and dark, while an inactive one is forced dark.
void TFleche::Clignote() { FixeAllumee(active_ && !allumee_); }

void TFleche::FixeAllumee(bool allumee) {
    if (allumee == allumee_) return;
    allumee_ = allumee;
    update();
}

void TFleche::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An upward arrow in a unit square, turned over for the down arrow.
    const double c = std::max(4.0, std::min(width(), height()) - 2.0);
    p.translate(width() / 2.0, height() / 2.0);
    // A negative y scale mirrors the upward shape into the down arrow. The pen width below is
    // divided by c, so it stays 1.5 pixels after scaling.
    p.scale(c, sens_ == Sens::Monte ? c : -c);
    const QPolygonF forme({{0, -0.5}, {0.46, 0.02}, {0.17, 0.02}, {0.17, 0.5},
                           {-0.17, 0.5}, {-0.17, 0.02}, {-0.46, 0.02}});
    const QColor couleur = allumee_ ? kAllumee : kEteinte;
    p.setBrush(couleur);
    p.setPen(QPen(couleur.darker(150), 1.5 / c));
    p.drawPolygon(forme);
}

}  // namespace qrv

#include "moc_fleche.cpp"
