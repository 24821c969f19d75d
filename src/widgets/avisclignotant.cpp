/*
 * A bold, enlarged, red, word-wrapped label that blinks. Each Clignote call flips whether
 * paintEvent draws the text, so it blinks at whatever pace Clignote is called. Showing the label
 * always starts it lit.
 */
#include "avisclignotant.h"

namespace qrv {

TAvisClignotant::TAvisClignotant(QWidget* parent) : QLabel(parent) {
    QFont f = font();
    f.setBold(true);
    // Scales only a point-sized font; a pixel-sized one reports no positive point size.
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.25);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kRouge);
    setPalette(pal);
    setWordWrap(true);
}

void TAvisClignotant::Clignote() {
    allume_ = !allume_;
    update();
}

void TAvisClignotant::paintEvent(QPaintEvent* e) {
    if (allume_) QLabel::paintEvent(e);
}

void TAvisClignotant::showEvent(QShowEvent* e) {
    allume_ = true;
    QLabel::showEvent(e);
}

}  // namespace qrv

#include "moc_avisclignotant.cpp"
