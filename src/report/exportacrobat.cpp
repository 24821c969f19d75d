#include "exportacrobat.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <exception>

#include "dialogues.h"
#include "exportpdf.h"
#include "progression.h"
#include "qtexte.h"
#include "rapport.h"
#include "reglages.h"

namespace qrv {
namespace {

const QString kTitre = QStringLiteral("Export au format Acrobat");
const QString kFiltre = QStringLiteral("Fichiers Acrobat|*.PDF");

// The text without its last `n` characters (UTF-8: a character is a lead
// byte and its continuation bytes).
std::string SansDerniers(std::string texte, int n) {
    for (; n > 0 && !texte.empty(); --n) {
        while (!texte.empty() && (static_cast<unsigned char>(texte.back()) & 0xC0) == 0x80) texte.pop_back();
        if (!texte.empty()) texte.pop_back();
    }
    return texte;
}

// The extension of the file-name part of `nom`, its dot included; empty
// when that part has no dot.
std::string Extension(const std::string& nom) {
    const auto dossier = nom.find_last_of('/');
    const auto point = nom.find_last_of('.');
    if (point == std::string::npos || (dossier != std::string::npos && point < dossier)) return {};
    return nom.substr(point);
}

std::string MajusculesAscii(std::string texte) {
    for (char& c : texte)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texte;
}

// The name typed may differ from the file written when ".PDF" is appended:
// the save dialog's overwrite question then covered another file.
bool RemplacementAccepte(Dialogues& dialogues, const QString& choisi, const std::string& fichier) {
    if (S(choisi) == fichier || !QFileInfo::exists(Q(fichier))) return true;
    return dialogues.ConfirmeDestruction(QStringLiteral("Le fichier %1 existe déjà.\r\nVoulez-vous le remplacer ?")
                                             .arg(Q(fichier)));
}

// The file in the desktop's viewer. On Linux xdg-open is run here and given
// a moment: with no viewer for PDF files, or one that does not start, it
// ends at once with an error, where QDesktopServices only says it started.
// Still running then, it runs the viewer itself and is left to it.
bool MontreDansLeLecteur(const QString& fichier) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto* xdg = new QProcess;
    QObject::connect(xdg, &QProcess::finished, xdg, &QObject::deleteLater);
    xdg->setStandardInputFile(QProcess::nullDevice());
    xdg->setStandardOutputFile(QProcess::nullDevice());
    xdg->setStandardErrorFile(QProcess::nullDevice());
    xdg->start(QStringLiteral("xdg-open"), {fichier});
    if (!xdg->waitForStarted()) {
        delete xdg;
        return false;
    }
    if (!xdg->waitForFinished(1500)) return true;
    return xdg->exitStatus() == QProcess::NormalExit && xdg->exitCode() == 0;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fichier));
#endif
}

// The finished file in the desktop's PDF viewer; the operator is told where
// the file is when no viewer shows it.
void Visualise(Dialogues& dialogues, const std::string& fichier) {
    if (qEnvironmentVariable("QUORVEL_NO_VIEWER") == QStringLiteral("1")) return;
    if (!MontreDansLeLecteur(Q(fichier)))
        dialogues.Avertissement(
            QStringLiteral("Le fichier %1 a été créé, mais aucun lecteur de fichiers PDF n'a pu l'ouvrir.").arg(Q(fichier)));
}

}  // namespace

std::string NomPdfPropose(const std::string& nomFichierDossier) {
    return SansDerniers(NomDeFichier(nomFichierDossier), 4) + ".PDF";
}

std::string NomPdfChoisi(const std::string& nom) {
    return MajusculesAscii(Extension(nom)) == ".PDF" ? nom : nom + ".PDF";
}

bool ExportAcrobatPDFClick(ContexteExport& c, Progression& progression) {
    DemandeFichier d;
    d.titre = kTitre;
    d.filtre = kFiltre;
    d.dossier = Q(c.reglages.Rapports + NomPdfPropose(c.rapport.NomFichier));  // the folder, the name selected
    d.extensionParDefaut = QStringLiteral("PDF");
    d.confirmeEcrasement = true;
    const QString choisi = c.dialogues.EnregistrerFichier(d);
    if (choisi.isEmpty()) return false;

    const DemandeExport demande{NomPdfChoisi(S(choisi)), 0, 0, c.auteur, NomDeFichier(c.rapport.NomFichier)};
    if (!RemplacementAccepte(c.dialogues, choisi, demande.fichier)) return false;
    try {
        if (!ExporteRapportPdf(c.rapport, c.reglages, c.dossierProgramme, demande, progression)) return false;
    } catch (const std::exception& e) {
        c.dialogues.Erreur(QString::fromStdString(e.what()));
        return false;
    }
    Visualise(c.dialogues, demande.fichier);
    return true;
}

}  // namespace qrv
