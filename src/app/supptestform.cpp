/*
 * Shows every test of the report as one line and lets several be selected and deleted after a
 * confirmation, either with Supprimer or with the Delete key. List row p stands for test p+1 of
 * the report, so Remplit must run before the dialog is used. Each deletion removes both the test
 * and its line, which keeps that match. Quitter only closes the dialog, since deletions were
 * already applied to the report.
 */
#include "supptestform.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialogues.h"
#include "libelles.h"
#include "qtexte.h"
#include "rapport.h"

namespace qrv {

TSuppTestForm::TSuppTestForm(TRapport& rapport, Dialogues& dialogues, QWidget* parent)
    : QDialog(parent), rapport_(rapport), dialogues_(dialogues) {
    setWindowTitle(QStringLiteral("Suppression multiple"));
    resize(560, 420);
    auto* grille = new QGridLayout(this);
    grille->addWidget(new QLabel(QStringLiteral("Liste des tests :"), this), 0, 0, 1, 3);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("ListeTests"));
    liste_->setToolTip(QStringLiteral("Liste des tests"));
    // ExtendedSelection provides the Ctrl/Shift multi-selection that the label below describes.
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The dialog filters the list's events so that Delete on the list runs the same deletion as
    // the button.
    liste_->installEventFilter(this);
    grille->addWidget(liste_, 1, 0, 1, 3);
    grille->addWidget(new QLabel(QStringLiteral("Appuyez sur CTRL ou SHIFT pour sélectionner plusieurs tests"), this), 2, 0, 1, 3);
    auto* supprimer = new QPushButton(QStringLiteral("&Supprimer"), this);
    supprimer->setObjectName(QStringLiteral("BtnSupprimer"));
    auto* quitter = new QPushButton(QStringLiteral("&Quitter"), this);
    quitter->setObjectName(QStringLiteral("BtnQuitter"));
    // Column 0 takes all the extra width, which pushes both buttons to the right.
    grille->setColumnStretch(0, 1);
    grille->addWidget(supprimer, 3, 1);
    grille->addWidget(quitter, 3, 2);
    connect(supprimer, &QPushButton::clicked, this, &TSuppTestForm::SupprimerClick);
    connect(quitter, &QPushButton::clicked, this, &QDialog::accept);
}

void TSuppTestForm::Remplit() {
    liste_->clear();
    // Tests are numbered from 1 in the report, while list rows count from 0.
    for (int i = 1; i <= rapport_.NbTests(); ++i) liste_->addItem(Q(LigneListe(rapport_.Test(i))));
}

bool TSuppTestForm::eventFilter(QObject* objet, QEvent* e) {
    if (objet == liste_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        SupprimerClick();
        // Returning true consumes the key, so the list does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(objet, e);
}

void TSuppTestForm::SupprimerClick() {
    const int nombre = static_cast<int>(liste_->selectedItems().size());
    // With nothing selected, no question is asked and nothing changes.
    if (nombre == 0) return;
    const QString question = nombre == 1 ? QStringLiteral("Etes-vous certain de vouloir supprimer ce test ?")
                                         : QStringLiteral("Etes-vous certain de vouloir supprimer ces tests ?");
    if (!dialogues_.ConfirmeDestruction(question)) return;
    // From the last line up, so that the positions still to delete stay valid.
    for (int p = liste_->count() - 1; p >= 0; --p) {
        if (!liste_->item(p)->isSelected()) continue;
        // Deletion acts on the report's current test, so the test is first selected by its 1-based
        // number p+1.
        rapport_.SelectionneTest(p + 1);
        rapport_.SupprimeTestCourant();
        // takeItem detaches the line and delete frees it, keeping the rows in step with the tests
        // that remain.
        delete liste_->takeItem(p);
    }
}

}  // namespace qrv

#include "moc_supptestform.cpp"
