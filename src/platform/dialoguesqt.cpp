/*
 * Shows the program's messages and file requests through Qt's modal message box and file dialogs,
 * on top of the window given or, for messages, the active one when none was given. Message maps
 * each requested button to a Qt button and back, so the caller only ever sees its own Bouton
 * values.
 */
#include "dialogues.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qrv {

Bouton DialoguesQt::Message(GenreMessage genre, const QString& texte, QList<Bouton> boutons, Bouton parDefaut) {
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(Lignes(texte));
    switch (genre) {
        case GenreMessage::Erreur: box.setIcon(QMessageBox::Critical); break;
        case GenreMessage::Avertissement: box.setIcon(QMessageBox::Warning); break;
        case GenreMessage::Information: box.setIcon(QMessageBox::Information); break;
        case GenreMessage::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    // Only buttons actually created are paired, in the order given; Aucun makes none.
    QList<std::pair<QAbstractButton*, Bouton>> correspondance;
    for (Bouton b : boutons) {
        QAbstractButton* bouton = nullptr;
        switch (b) {
            case Bouton::Ok: bouton = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
            case Bouton::Annuler: bouton = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole); break;
            case Bouton::Oui: bouton = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole); break;
            case Bouton::Non: bouton = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole); break;
            // Ignorer shares the accept role of Ok, so both close the box as an acceptance.
            case Bouton::Ignorer: bouton = box.addButton(QStringLiteral("&Ignorer"), QMessageBox::AcceptRole); break;
            case Bouton::Aucun: break;
        }
        if (bouton) correspondance.append({bouton, b});
    }
    // With parDefaut Aucun the first created button is the default; a parDefaut that is not in the
    // list sets none.
    for (const auto& [bouton, valeur] : correspondance)
        if (valeur == parDefaut || (parDefaut == Bouton::Aucun && bouton == correspondance.first().first))
            box.setDefaultButton(qobject_cast<QPushButton*>(bouton));
    box.exec();
    for (const auto& [bouton, valeur] : correspondance)
        if (box.clickedButton() == bouton) return valeur;
    // Closed without a listed button: Annuler, else Non, else Ok, so {Oui, Non} reads as Non.
    return boutons.contains(Bouton::Annuler) ? Bouton::Annuler : boutons.contains(Bouton::Non) ? Bouton::Non : Bouton::Ok;
}

QString DialoguesQt::OuvrirFichier(const DemandeFichier& d) {
    QFileDialog dialogue(parent_, d.titre.isEmpty() ? QStringLiteral("Ouvrir") : d.titre, d.dossier,
                         FiltreQt(d.filtre));
    // Only an existing file can be accepted.
    dialogue.setFileMode(QFileDialog::ExistingFile);
    // "montluc" typed finds "montluc.QRV".
    dialogue.setDefaultSuffix(d.extensionParDefaut);
    // A cancel or an empty selection gives the empty string that callers read as a cancel.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
    return dialogue.selectedFiles().first();
}

QString DialoguesQt::EnregistrerFichier(const DemandeFichier& d) {
    QFileDialog dialogue(parent_, d.titre.isEmpty() ? QStringLiteral("Enregistrer sous") : d.titre, d.dossier,
                         FiltreQt(d.filtre));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setDefaultSuffix(d.extensionParDefaut);
    // Qt asks before overwriting only when confirmeEcrasement is set.
    if (!d.confirmeEcrasement) dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
    return dialogue.selectedFiles().first();
}

QString DialoguesQt::ChoisirDossier(const QString& titre, const QString& dossier) {
    // Returns an empty string when cancelled.
    return QFileDialog::getExistingDirectory(parent_, titre, dossier);
}

}  // namespace qrv
