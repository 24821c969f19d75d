#pragma once
// The pressure curve of a test, drawn by one routine for the live run, the
// test sheet and the report page: the same drawing scaled to any rectangle.

#include <QImage>

class QPainter;
class QSize;

namespace qrv {

class TTest;

// Draws the curve of `test` inside (left, top, right, bottom), in the device
// units of `canvas`. The rectangle is not cleared first. Nothing at all is
// drawn when the test holds fewer than two samples or when its values give no
// scale (see CalculeEchelle). Reads the test only.
void DessineCourbe(QPainter& canvas, const TTest& test, int left, int top, int right, int bottom);

// The curve of `test` (none: blank) on white, for a control of `taille`
// logical pixels on a screen of `echelle` device pixels per logical one:
// sharp at any scaling.
QImage ImageDeCourbe(const TTest* test, const QSize& taille, qreal echelle);

}  // namespace qrv
