#pragma once
// Fonts sized the way the report and the curve give them: by the height of
// the character cell (ascent plus descent), not by the em size Qt expects.

#include <QFont>

namespace qrv {

// A font of the family asked for whose cell is `hauteur` device pixels high
// on a device of the given resolution (or the painter's device when 0).
QFont PoliceCellule(const QString& famille, int hauteur, bool gras = false, bool italique = false);

}  // namespace qrv
