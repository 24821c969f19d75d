#include "policecellule.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace qrv {

QFont PoliceCellule(const QString& famille, int hauteur, bool gras, bool italique) {
    QFont police(famille);
    police.setBold(gras);
    police.setItalic(italique);
    police.setStyleStrategy(QFont::PreferOutline);
    // Measure the cell at a large size, then scale: the ratio of cell to em
    // is a property of the face (about 1.107 for the Times metrics).
    constexpr int kReference = 1000;
    police.setPixelSize(kReference);
    const QFontMetricsF m(police);
    const double cellule = m.ascent() + m.descent();
    const double em = cellule > 0 ? hauteur * kReference / cellule : hauteur;
    police.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return police;
}

}  // namespace qrv
