// Transfers of the dossier to and from a removable disk ("Archivage").

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogues.h"
#include "mainwindow.h"
#include "peripheriques.h"
#include "qtexte.h"

namespace qrv {
namespace {

// The small window that names the file being copied.
class TMessageForm : public QDialog {
public:
    // The window is shown without exec, so it does not block; the caller closes it once the copy
    // ends.
    TMessageForm(QWidget* parent, const QString& titre, QSize taille) : QDialog(parent) {
        setWindowTitle(titre);
        setFixedSize(taille);
        label_ = new QLabel(this);
        label_->setWordWrap(true);
        (new QVBoxLayout(this))->addWidget(label_);
    }
    void Montre(const QString& texte) {
        label_->setText(texte);
        show();
        // Processing pending events here lets the window paint its text before the caller's copy
        // blocks the event loop.
        QApplication::processEvents();
    }

private:
    QLabel* label_;
};

// Size of the dossier file; a file that will not open counts as 1 MiB.
qint64 TailleDossier(const QString& chemin) {
    // Up to ten attempts are made to open the file, one right after another, and the first success
    // returns its size.
    for (int essai = 0; essai < 10; ++essai) {
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly)) return f.size();
    }
    return 1048576;
}

}  // namespace

void TMainWindow::VersZIPClick() {
    const QString lecteur = Q(reglages_.Drive);
    // The configured drive must be a removable disk, otherwise nothing else is done.
    if (!EstAmovible(lecteur)) {
        dialogues_.Erreur(QStringLiteral("Le lecteur n'est pas à l'adresse attendue !?"));
        return;
    }
    ValideAffichage();
    // Only the file on disk is copied, so a report with unsaved changes stops the export.
    if (Rapport.Modifie) {
        dialogues_.Information(QStringLiteral("Le rapport a été modifié. Sauvegardez-le auparavant."));
        return;
    }
    const QString source = Q(Rapport.NomFichier);
    const qint64 taille = TailleDossier(source);
    // The loop repeats until the inserted cartridge has room for the file or the operator cancels;
    // each cartridge that is too small shows an error and asks again.
    for (;;) {
        if (dialogues_.Message(GenreMessage::Information, QStringLiteral("Insérez une cartouche ZIP dans le lecteur"),
                               {Bouton::Ok, Bouton::Annuler}) != Bouton::Ok)
            return;
        if (EspaceLibre(lecteur) >= taille) break;
        dialogues_.Erreur(QStringLiteral("Espace insuffisant sur cette cartouche !"));
    }
    // The copy keeps the dossier's file name and is placed at the top of the drive.
    const QString destination = QDir(lecteur).filePath(QFileInfo(source).fileName());
    TMessageForm message(this, QStringLiteral("Transfert vers une cartouche ZIP"), QSize(360, 80));
    message.Montre(source + QStringLiteral(" -> ") + destination);
    const bool ok = CopieFichier(source, destination);
    message.close();
    if (ok) dialogues_.Information(QStringLiteral("Transfert effectué avec succés"));
    else dialogues_.Erreur(QStringLiteral("Impossible de copier le fichier ") + QFileInfo(source).fileName());
    // The working directory returns to base_ whether the copy succeeded or not.
    QDir::setCurrent(base_);
}

void TMainWindow::DepuisZIPClick() {
    ValideAffichage();
    // When DemandeSauvegarde returns true, the import is abandoned before any prompt.
    if (DemandeSauvegarde()) return;
    dialogues_.Information(QStringLiteral("Insérez la cartouche ZIP dans le lecteur"));
    QString choisi = dialogues_.OuvrirFichier(DemandeFichier::Ouverture(
        QStringLiteral("Ouvrir"), QStringLiteral("Rapports d'essais (*.QRV)|*.QRV"), Q(reglages_.Drive)));
    if (choisi.isEmpty()) return;
    // A chosen name with no dot gets ".QRV" appended.
    if (!QFileInfo(choisi).fileName().contains(QLatin1Char('.'))) choisi += QStringLiteral(".QRV");
    const QDir dossiers(Q(reglages_.Rapports));
    const QString destination = dossiers.filePath(QFileInfo(choisi).fileName());
    // A file of the same name in the reports folder is never overwritten; the operator has to
    // delete it first.
    if (QFileInfo::exists(destination)) {
        dialogues_.Erreur(QStringLiteral("Ce fichier existe déjà !! Effacez l'ancien et recommencez"));
        return;
    }
    TMessageForm message(this, QStringLiteral("Transfert depuis une cartouche ZIP"), QSize(330, 80));
    message.Montre(choisi);
    // On failure, the window is closed and the working directory restored before returning, as the
    // success path does further down.
    if (!CopieFichier(choisi, destination)) {
        dialogues_.Erreur(QStringLiteral("Impossible de copier le fichier ") + QFileInfo(choisi).fileName());
        message.close();
        QDir::setCurrent(base_);
        return;
    }
    // Files that go with the dossier sit in a folder named after it; they
    // land in a folder of the same name beside the copied dossier.
    const QDir compagnons(QFileInfo(choisi).absolutePath() + QLatin1Char('/') + QFileInfo(choisi).completeBaseName());
    // Example: choosing E:/A12.QRV copies the plain files of E:/A12 into <Rapports>/A12.
    // Subfolders are not copied, and the result of each copy is not checked.
    if (compagnons.exists()) {
        const QString cible = dossiers.filePath(QFileInfo(choisi).completeBaseName());
        QDir().mkpath(cible);
        for (const QFileInfo& f : compagnons.entryInfoList(QDir::Files))
            CopieFichier(f.absoluteFilePath(), QDir(cible).filePath(f.fileName()));
    }
    message.close();
    QDir::setCurrent(base_);
    // The copy in the reports folder is the one opened, not the file on the cartridge.
    OpenRapportFile(destination);
}

}  // namespace qrv
