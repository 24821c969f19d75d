/*
 * Reads and writes the splitter state under a single key of the user's settings, each call opening
 * its own QSettings.
 */
#include "etatfenetre.h"

namespace qrv {
namespace {

const QString kCle = QStringLiteral("Fenetre/Separateur");

}  // namespace

QSettings RegistreUtilisateur() { return QSettings(QStringLiteral("HALVORIC"), QStringLiteral("Quorvel 2")); }

QByteArray EtatSeparateur() { return RegistreUtilisateur().value(kCle).toByteArray(); }

void RetientEtatSeparateur(const QByteArray& etat) {
    QSettings s = RegistreUtilisateur();
    s.setValue(kCle, etat);
    // Written to storage now, not later.
    s.sync();
}

}  // namespace qrv
