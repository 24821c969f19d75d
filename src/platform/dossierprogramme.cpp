/*
 * Picks the program's base folder by probing for LOGODEF.BMP and for the data folder whose
 * relative path the build supplies.
 */
#include "dossierprogramme.h"

#include <QDir>
#include <QFileInfo>

#ifndef QRV_DONNEES_DEPUIS_EXECUTABLE
#error "QRV_DONNEES_DEPUIS_EXECUTABLE must name the data folder relative to the executables"
#endif

namespace qrv {

namespace {
bool TientLogo(const QString& dossier) {
    return QFileInfo(QDir(dossier).filePath(QStringLiteral("LOGODEF.BMP"))).isFile();
}
}  // namespace

QString DonneesDepuisExecutable() { return QStringLiteral(QRV_DONNEES_DEPUIS_EXECUTABLE); }

QString DossierProgramme(const QString& dossierExecutable) {
    const QString executable = QDir::cleanPath(QDir(dossierExecutable).absolutePath());
    if (TientLogo(executable)) return executable;
    // A relative path such as "../share/quorvel2" resolves against the executable's folder, with
    // cleanPath folding the "..".
    const QString donnees = QDir::cleanPath(QDir(executable).absoluteFilePath(DonneesDepuisExecutable()));
    if (QFileInfo(donnees).isDir()) return donnees;
    return executable;
}

}  // namespace qrv
