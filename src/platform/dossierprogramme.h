#pragma once
// The program's base folder: where LOGODEF.BMP and PHOTPERD.JPG lie, where
// cover logos are looked up, and the working directory after start-up.
// In the build tree it is the executables' own folder; an installed program
// keeps them in its data folder, found relative to the executable so that
// the installed tree can be moved as a whole (a package unpacked elsewhere).

#include <QString>

namespace qrv {

// The executable's folder when it holds LOGODEF.BMP; otherwise the installed
// data folder beside it when that folder exists; otherwise the executable's
// folder again (nothing installed: the messages then name that folder).
// The result is absolute and clean, without a trailing separator.
QString DossierProgramme(const QString& dossierExecutable);

// The installed data folder relative to the folder of the executables, as
// the install rules lay them out (for instance "../share/quorvel2").
QString DonneesDepuisExecutable();

}  // namespace qrv
