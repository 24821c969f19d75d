#pragma once
// What the main window keeps of itself from one run to the next, in the
// user's settings beside the recent dossiers ("HALVORIC" / "Quorvel 2",
// group "Fenetre"): where the operator left the line between the page and
// the tree.

#include <QByteArray>
#include <QSettings>

namespace qrv {

// The user's settings of the program ("HALVORIC" / "Quorvel 2"), where the
// window's state and the recent dossiers are kept.
QSettings RegistreUtilisateur();

// QSplitter::saveState() as last kept; empty when none was.
QByteArray EtatSeparateur();
void RetientEtatSeparateur(const QByteArray& etat);

}  // namespace qrv
