/*
 * Provides two dialogs over a ListeBranchements. TEditBranchDlg shows the rows in a read-only
 * table, runs Ajouter, Supprimer, Modifier and OK on the list, and redraws the table from it after
 * each command. TBranchTestModifDlg edits the four visible fields of the current row. Edite loads
 * the list from a test, runs the dialog modally and saves the list back only on OK. The table's
 * current row and the list's current row are kept in step in both directions: moving in the table
 * moves the list's cursor, and Affiche places the table on the list's row.
 */
#include "editbranchdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogues.h"
#include "qtexte.h"
#include "test.h"

namespace qrv {
namespace {

// The branch dialog's own materials, shorter than the air form's list; any
// other text may be typed.
const QStringList kMateriauxBranche = {QStringLiteral("Amiante ciment"), QStringLiteral("Béton"),
                                       QStringLiteral("Béton armé"),     QStringLiteral("Fonte"),
                                       QStringLiteral("Grès"),           QStringLiteral("PVC")};

// Only the first four columns (name, length, diameter, material) are visible; the constructor
// hides the rest.
constexpr int kColonnesVisibles = 4;

// Builds an OK/Cancel box and sets the button texts explicitly, so they read "OK" and "Annuler".
QDialogButtonBox* BoutonsOkAnnuler(QDialog* dialogue) {
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogue);
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    return boutons;
}

}  // namespace

// --- One branch ------------------------------------------------------------------

TBranchTestModifDlg::TBranchTestModifDlg(Dialogues& dialogues, QWidget* parent) : QDialog(parent), dialogues_(dialogues) {
    setObjectName(QStringLiteral("BranchTestModifDlg"));
    setWindowTitle(QStringLiteral("Matériau"));
    auto* groupe = new QGroupBox(QStringLiteral("Caractéristiques"), this);
    auto* champs = new QFormLayout(groupe);
    const auto ligne = [&](const char* nom, const QString& libelle) {
        auto* e = new QLineEdit(groupe);
        e->setObjectName(QLatin1String(nom));
        champs->addRow(libelle, e);
        return e;
    };
    nom_ = ligne("EditNom", QStringLiteral("&Nom :"));
    longueur_ = ligne("EditLongueur", QStringLiteral("&Longueur (m) :"));
    diametre_ = ligne("EditDiametre", QStringLiteral("&Diamètre (mm) :"));
    materiau_ = new QComboBox(groupe);
    materiau_->setObjectName(QStringLiteral("CBMateriau"));
    // The combo is editable so any material can be typed, and NoInsert keeps the typed text out of
    // the item list.
    materiau_->setEditable(true);
    materiau_->setInsertPolicy(QComboBox::NoInsert);
    materiau_->addItems(kMateriauxBranche);
    champs->addRow(QStringLiteral("&Matériau :"), materiau_);
    nom_->setMinimumWidth(220);

    auto* boutons = BoutonsOkAnnuler(this);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOK"));
    boutons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &TBranchTestModifDlg::BtnOKClick);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(groupe);
    disposition->addWidget(boutons);
    // Fixing the size to the layout's size hint keeps it constant, and this happens only after
    // every field has been added.
    setFixedSize(sizeHint());
    ChampDecimal(longueur_);
    ChampDecimal(diametre_);
    FiltreSaisieCp1252(this);
}

void TBranchTestModifDlg::Charge(const LigneBranchement& valeurs) {
    nom_->setText(Q(valeurs[kColonneNom]));
    longueur_->setText(Q(valeurs[kColonneLongueur]));
    diametre_->setText(Q(valeurs[kColonneDiametre]));
    // setEditText shows the stored material even when it is not one of the listed items.
    materiau_->setEditText(Q(valeurs[kColonneMateriau]));
    nom_->setFocus();
}

LigneBranchement TBranchTestModifDlg::Valeurs() const {
    LigneBranchement v;
    v[kColonneNom] = S(nom_->text());
    v[kColonneLongueur] = S(longueur_->text());
    v[kColonneDiametre] = S(diametre_->text());
    // For an editable combo, currentText is whatever is typed, so a free-text material is kept.
    v[kColonneMateriau] = S(materiau_->currentText());
    return v;
}

void TBranchTestModifDlg::BtnOKClick() {
    // VerifieBranche returns a message only when the length does not read as a number. The dialog
    // then stays open with the length selected so it can be retyped.
    if (const auto message = VerifieBranche(Valeurs())) {
        dialogues_.Erreur(Q(*message));
        longueur_->setFocus();
        longueur_->selectAll();
        return;
    }
    accept();
}

// --- The list ---------------------------------------------------------------------

TEditBranchDlg::TEditBranchDlg(Dialogues& dialogues, QWidget* parent) : QDialog(parent), dialogues_(dialogues) {
    setObjectName(QStringLiteral("EditBranchDlg"));
    setWindowTitle(QStringLiteral("Edition des branchements"));
    // The column count comes from the shared header, so the table has one column per cell of a
    // list row, the hidden ones included.
    grille_ = new QTableWidget(0, static_cast<int>(kEnteteListeBranchements.size()), this);
    grille_->setObjectName(QStringLiteral("SGBranch"));
    QStringList entete;
    for (const std::string& t : kEnteteListeBranchements) entete << Q(t);
    grille_->setHorizontalHeaderLabels(entete);
    // Cells are never edited in place; every change goes through the branch dialog and the list's
    // rules.
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->verticalHeader()->hide();
    // The distance and the clock position travel with their row, unseen.
    for (int c = kColonnesVisibles; c < grille_->columnCount(); ++c) grille_->setColumnHidden(c, true);
    grille_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grille_->setMinimumSize(520, 240);

    const auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        // With auto-default off, a focused command button does not take over Enter from OK.
        b->setAutoDefault(false);
        return b;
    };
    ajouter_ = bouton("BtnAjouter", QStringLiteral("&Ajouter"));
    supprimer_ = bouton("BtnSupprimer", QStringLiteral("&Supprimer"));
    modifier_ = bouton("BtnModifier", QStringLiteral("&Modifier"));
    auto* boutons = BoutonsOkAnnuler(this);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));

    auto* disposition = new QGridLayout(this);
    disposition->addWidget(grille_, 0, 0, 4, 1);
    disposition->addWidget(ajouter_, 0, 1);
    disposition->addWidget(supprimer_, 1, 1);
    disposition->addWidget(modifier_, 2, 1);
    disposition->setRowStretch(3, 1);
    disposition->addWidget(boutons, 4, 0, 1, 2);

    connect(ajouter_, &QPushButton::clicked, this, &TEditBranchDlg::BtnAjouterClick);
    connect(supprimer_, &QPushButton::clicked, this, &TEditBranchDlg::BtnSupprimerClick);
    // Modifier and a double click run the same slot, and the double click's row and column
    // arguments are dropped.
    connect(modifier_, &QPushButton::clicked, this, &TEditBranchDlg::SGBranchDblClick);
    connect(grille_, &QTableWidget::cellDoubleClicked, this, &TEditBranchDlg::SGBranchDblClick);
    // Table rows count from 0 and list rows from 1; a row of -1, meaning no current cell, is
    // ignored.
    connect(grille_, &QTableWidget::currentCellChanged, this, [this](int ligne) {
        if (liste_ && ligne >= 0) liste_->SelectionneLigne(ligne + 1);
    });
    connect(boutons, &QDialogButtonBox::accepted, this, &TEditBranchDlg::OKBtnClick);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The branch dialog is created once as a child and reused for every edit.
    branche_ = new TBranchTestModifDlg(dialogues_, this);
}

bool TEditBranchDlg::Edite(TTest& test) {
    // ListeBranchements::Charge yields at least one row, even for a test with no branches.
    Charge(ListeBranchements::Charge(test));
    const bool ok = exec() == QDialog::Accepted;
    // The list goes back into the test only on OK, and by then OKBtnClick has already run Valide
    // on it.
    if (ok) liste_->Sauve(test);
    return ok;
}

void TEditBranchDlg::Charge(ListeBranchements liste) {
    liste_ = std::move(liste);
    Affiche();
    grille_->setFocus();
}

void TEditBranchDlg::Affiche() {
    // Signals are blocked during the rebuild so that filling cells and setting the current cell
    // does not feed back into SelectionneLigne.
    const QSignalBlocker bloque(grille_);
    // Rows are resized to match the list and existing items are reused. After a deletion, the
    // redraw drops the last table row and rewrites the others.
    grille_->setRowCount(liste_->NbLignes());
    for (int r = 1; r <= liste_->NbLignes(); ++r)
        for (int c = 0; c < grille_->columnCount(); ++c) {
            const QString texte = Q(liste_->Ligne(r)[static_cast<std::size_t>(c)]);
            if (QTableWidgetItem* cellule = grille_->item(r - 1, c)) cellule->setText(texte);
            else grille_->setItem(r - 1, c, new QTableWidgetItem(texte));
        }
    // The table's cursor follows the list's current row, e.g. list row 2 becomes table row 1.
    grille_->setCurrentCell(liste_->Courante() - 1, 0);
    // Button states are read from the list: Supprimer is off when only one empty row is left, and
    // Ajouter follows the list's own limit.
    supprimer_->setEnabled(liste_->SupprimerActif());
    ajouter_->setEnabled(liste_->AjouterActif());
}

void TEditBranchDlg::BtnAjouterClick() {
    // Ajoute refuses when the list cannot grow. Otherwise the new row, carrying its default name,
    // becomes current and opens at once in the branch dialog.
    if (!liste_ || !liste_->Ajoute()) return;
    Affiche();
    SGBranchDblClick();
}

void TEditBranchDlg::BtnSupprimerClick() {
    if (!liste_) return;
    liste_->Supprime();
    Affiche();
}

void TEditBranchDlg::SGBranchDblClick() {
    if (!liste_) return;
    branche_->Charge(liste_->ValeursCourantes());
    // Cancelling leaves the row unchanged, but the table is redrawn either way.
    if (branche_->exec() == QDialog::Accepted) liste_->Modifie(branche_->Valeurs());
    Affiche();
}

void TEditBranchDlg::OKBtnClick() {
    if (!liste_) return;
    // Valide drops rows with no length before the dialog closes, keeping one empty row if all of
    // them go.
    liste_->Valide();
    Affiche();
    accept();
}

}  // namespace qrv

#include "moc_editbranchdlg.cpp"
