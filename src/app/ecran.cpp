#include "ecran.h"

namespace qrv {
namespace {

// Below this surface the window opens maximised: 90 % of it would leave
// nothing of use around the window.
constexpr QSize kSurfaceMaximisee{1600, 900};

QString Dimensions(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

}  // namespace

QString AvertissementEcran(QSize disponible) {
    if (disponible.width() >= kSurfaceRequise.width() && disponible.height() >= kSurfaceRequise.height()) return {};
    return QStringLiteral("La surface de l'écran doit être supérieure ou égale\r\nà %1 pour que Quorvel fonctionne "
                          "correctement.\r\nVotre écran offre actuellement %2 pixels.")
        .arg(Dimensions(kSurfaceRequise), Dimensions(disponible));
}

Ouverture OuvertureFenetre(const QRect& disponible) {
    Ouverture o;
    o.maximisee = disponible.width() < kSurfaceMaximisee.width() || disponible.height() < kSurfaceMaximisee.height();
    // Maximised, it fills the screen even where no window manager maximises it.
    if (o.maximisee) {
        o.normale = disponible;
        return o;
    }
    o.normale = QRect(QPoint(), (disponible.size() * 0.9).expandedTo(kTailleMinimale).boundedTo(disponible.size()));
    o.normale.moveCenter(disponible.center());
    return o;
}

}  // namespace qrv
