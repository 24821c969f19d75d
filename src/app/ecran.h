#pragma once
// What the main window asks of the screen: the surface its windows are laid
// out for, the warning below it, and where the window opens. Sizes are
// logical pixels, as Qt gives a screen's geometry once QT_SCALE_FACTOR and
// the desktop's scaling are applied.

#include <QRect>
#include <QSize>
#include <QString>

namespace qrv {

// The windows reflow down to this surface, and no further.
inline constexpr QSize kSurfaceRequise{1280, 720};
// The main window's least size: it fits the surface above with its frame,
// its menus and a desktop panel.
inline constexpr QSize kTailleMinimale{960, 600};

// The warning for a screen whose usable surface (its available geometry) is
// smaller than the windows need; empty when it is large enough.
QString AvertissementEcran(QSize disponible);

// Where the main window opens on a screen whose available geometry is
// `disponible`: 90 % of it, centred, or all of it and maximised on a screen
// not much larger than the windows need.
struct Ouverture {
    QRect normale;
    bool maximisee = false;
};
Ouverture OuvertureFenetre(const QRect& disponible);

}  // namespace qrv
