/*
 * Paints a round red button: a shaded disc, a bold white label and, while it has the focus, a
 * highlight ring. It also restricts mouse presses to the disc. Rayon() sizes every part, so the
 * ring, the disc, the hit test and the font all follow the widget's smaller side.
 */
#include "boutonstop.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace qrv {

namespace {
// Room outside the disc for the focus ring.
constexpr double kAnneau = 5;
}  // namespace

TBoutonStop::TBoutonStop(QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("STOP"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Example: 96×96 gives 48 − 5 = 43. kAnneau leaves room for the ring drawn at r + 3 with a 3-pixel
// pen. The radius never falls below 4.
double TBoutonStop::Rayon() const { return std::max(4.0, std::min(width(), height()) / 2.0 - kAnneau); }

bool TBoutonStop::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QPointF(width() / 2.0, height() / 2.0);
    // Compares the squared distance with the squared radius, so no square root is needed. A click
    // in a corner outside the disc does not press the button.
    return QPointF::dotProduct(d, d) <= Rayon() * Rayon();
}

void TBoutonStop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double r = Rayon();

    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r + 3, r + 3);
    }
    // A disabled button shows a greyed red, and a pressed one a darker red. The gradient and
    // outline below are derived from this one colour.
    const QColor base = !isEnabled() ? QColor(170, 120, 120) : isDown() ? kRouge.darker(140) : kRouge;
    // The gradient centre is moved up and left of the disc centre, so the disc looks lit from that
    // side.
    QRadialGradient degrade(centre - QPointF(r * 0.3, r * 0.3), r * 1.3);
    degrade.setColorAt(0, base.lighter(125));
    degrade.setColorAt(1, base);
    p.setBrush(degrade);
    p.setPen(QPen(base.darker(170), std::max(1.0, r * 0.05)));
    p.drawEllipse(centre, r, r);

    QFont f = font();
    f.setBold(true);
    // The label scales with the disc but never drops below 8 pixels.
    f.setPixelSize(std::max(8, static_cast<int>(r * 0.5)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, text());
}

}  // namespace qrv

#include "moc_boutonstop.cpp"
