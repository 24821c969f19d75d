/*
 * Draws a fixed-size frameless splash window centred on the primary screen. It paints a
 * grey-to-white vertical gradient, a thin border, the title with a drop shadow, a subtitle and an
 * SVG logo from the resources. A mouse press only sets the flag that Clique reports.
 */
#include "startdlg.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace qrv {

TStartDlg::TStartDlg(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("StartDlg"));
    setFixedSize(399, 245);
    // When there is no primary screen, the window keeps the position Qt gives it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->geometry().center() - rect().center());
}

void TStartDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs top to bottom, from grey at 0 to white at the widget's height.
    QLinearGradient fond(0, 0, 0, height());
    fond.setColorAt(0, QColor(200, 200, 200));
    fond.setColorAt(1, Qt::white);
    p.fillRect(rect(), fond);
    p.setPen(QColor(120, 120, 120));
    // Shrinking the rectangle by one pixel on the right and bottom keeps those border lines inside
    // the widget. Drawing the full rect would put them just outside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont titre(QStringLiteral("Times New Roman"), 40, QFont::Bold);
    p.setFont(titre);
    // The title area starts at x = 130, leaving the space to its left for the 96-pixel logo drawn
    // at x = 24.
    const QRect zoneTitre(130, 40, 260, 80);
    p.setPen(QColor(110, 110, 110));  // the shadow first, a little lower right
    p.drawText(zoneTitre.translated(3, 3), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel 2"));
    p.setPen(QColor(20, 50, 110));
    p.drawText(zoneTitre, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel 2"));

    p.setFont(QFont(QStringLiteral("Arial"), 13));
    p.setPen(Qt::black);
    p.drawText(QRect(130, 125, 260, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Tests d'étanchéité BP/HP"));
    // A temporary renderer loads the logo from the resource and draws it into the 96×96 square to
    // the left of the text.
    QSvgRenderer(QStringLiteral(":/icones/logo.svg")).render(&p, QRectF(24, 50, 96, 96));
}

}  // namespace qrv

#include "moc_startdlg.cpp"
