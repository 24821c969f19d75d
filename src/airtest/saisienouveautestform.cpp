/*
 * Loads a test record into the dialog's controls and leaves the linked pipe and protocol values to
 * DefinitionAir, writing everything back only when ">>" passes validation. FormShow fills the
 * plain fields while affichage_ is set, then loads the definition from the record, and Affiche
 * pushes the definition's values into the linked controls. Each operator edit of a linked control
 * calls a DefinitionAir setter and then Affiche again. Execute shows the form modally and clears
 * test_ afterwards, so BtnSuiteClick does nothing outside that call. The four-column branch grid
 * has its own cell editors and is read and written as a GrilleBranchements.
 */
#include "saisienouveautestform.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "dialogues.h"
#include "listesair.h"
#include "qtexte.h"
#include "test.h"
#include "ui_saisienouveautestform.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Keeps the array's order, which is the order the combo boxes show.
template <std::size_t N>
QStringList Liste(const std::array<std::string_view, N>& textes) {
    QStringList l;
    for (std::string_view t : textes) l << Q(t);
    return l;
}

// A list control loaded by text look-up: a text that is not in the list
// leaves it without a selection, unless the box takes free text.
void ChoisitTexte(QComboBox* c, const std::string& texte) {
    const int i = c->findText(Q(texte));
    if (i >= 0 || !c->isEditable()) c->setCurrentIndex(i);
    else c->setEditText(Q(texte));
}

// Writes a line edit only when its text differs, as the linking expects.
void Ecrit(QLineEdit* e, const std::string& texte) {
    // Affiche runs after every keystroke and rewrites all linked fields; skipping an equal text
    // avoids resetting the cursor of the field being typed in.
    if (e->text() != Q(texte)) e->setText(Q(texte));
}

// The material column of the branch grid is edited through a drop-down of
// the 24 materials placed over the cell, preset with the cell's text.
class DelegueMateriau : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* liste = new QComboBox(parent);
        liste->setObjectName(QStringLiteral("cbMateriauBranch"));
        // Editable, so a cell holding text outside the list still shows it; NoInsert keeps typed
        // text out of the item list.
        liste->setEditable(true);
        liste->setInsertPolicy(QComboBox::NoInsert);
        liste->addItems(Liste(kMateriauxBranchement));
        // Choosing an item writes it into the cell at once.
        connect(liste, &QComboBox::activated, this, [this, liste] {
            // commitData is a non-const signal, while createEditor is const, hence the cast.
            // Without this, the choice would reach the cell only when editing ends.
            emit const_cast<DelegueMateriau*>(this)->commitData(liste);
        });
        return liste;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override {
        // Uses setEditText, not a list look-up, so a stored material outside the list is shown
        // unchanged.
        static_cast<QComboBox*>(editeur)->setEditText(index.data().toString());
    }
    void setModelData(QWidget* editeur, QAbstractItemModel* modele, const QModelIndex& index) const override {
        // currentText is either the chosen item or the text typed, since the box is editable.
        modele->setData(index, static_cast<QComboBox*>(editeur)->currentText());
    }
};

// The length and diameter cells of the branch grid take a decimal comma.
class DelegueDecimal : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor gets the decimal-comma setup; any other editor is returned as
        // the base delegate made it.
        if (auto* ligne = qobject_cast<QLineEdit*>(editeur)) ChampDecimal(ligne);
        return editeur;
    }
};

}  // namespace

TSaisieNouveauTestForm::TSaisieNouveauTestForm(Dialogues& dialogues, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TSaisieNouveauTestForm>()), dialogues_(dialogues) {
    ui_->setupUi(this);
    ChargeListes();
    // The dimension row stays hidden, although FormShow still loads CoteA and CoteB.
    for (QWidget* cache : {static_cast<QWidget*>(ui_->LabelDim), static_cast<QWidget*>(ui_->CoteA),
                           static_cast<QWidget*>(ui_->LabelX), static_cast<QWidget*>(ui_->CoteB)})
        cache->hide();

    QTableWidget* grille = ui_->SGDefBranchements;
    // One row per possible branch. The four columns match the inner index that ChargeGrille and
    // Grille use.
    grille->setRowCount(kNbBranchementsMax);
    grille->setColumnCount(4);
    grille->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Longueur (m)"),
                                       QStringLiteral("Diamètre (mm)"), QStringLiteral("Matériau")});
    grille->horizontalHeader()->setSectionResizeMode(kColonneMateriau, QHeaderView::Stretch);
    grille->setItemDelegateForColumn(kColonneMateriau, new DelegueMateriau(grille));
    for (int colonne : {kColonneLongueur, kColonneDiametre})
        grille->setItemDelegateForColumn(colonne, new DelegueDecimal(grille));
    // Any click or key starts editing a cell, so no double-click is needed.
    grille->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grille->setTabKeyNavigation(false);  // Tab leaves the grid, as in every field
    connect(grille, &QTableWidget::cellPressed, this, &TSaisieNouveauTestForm::SGDefBranchementsClick);

    // Fills methodes_, which Affiche and Champ index, so this must come before the first Affiche.
    ConstruitMethodes();
    // Each linked line edit passes the operator's text to its DefinitionAir setter through a
    // member pointer, then refreshes all linked controls. textEdited fires only on user edits, so
    // Affiche's own writes do not come back here.
    const auto suit = [this](QLineEdit* e, void (DefinitionAir::*change)(std::string)) {
        connect(e, &QLineEdit::textEdited, this, [this, change](const QString& t) {
            (definition_.*change)(S(t));
            Affiche();
        });
    };
    suit(ui_->Diam, &DefinitionAir::ChangeDiametre);
    suit(ui_->Long, &DefinitionAir::ChangeLongueur);
    suit(ui_->EditPressDep, &DefinitionAir::ChangePressionDepart);
    suit(ui_->EditDeltaP, &DefinitionAir::ChangeChute);
    suit(ui_->EditPressFin, &DefinitionAir::ChangePressionFinale);
    suit(ui_->EditDureeTest, &DefinitionAir::ChangeDuree);
    connect(ui_->ComboMater, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // currentTextChanged also fires when FormShow or Affiche set the box, and affichage_ keeps
        // those writes from reaching the definition.
        if (affichage_) return;
        definition_.ChangeMateriau(S(t));
        Affiche();
    });
    // clicked, unlike toggled, fires only on user action, so Affiche's setChecked does not loop
    // back.
    connect(ui_->CBImpregnation, &QCheckBox::clicked, this, [this](bool coche) {
        definition_.ChangeImpregnation(coche);
        Affiche();
    });
    connect(ui_->CBSousNappe, &QCheckBox::toggled, this, [this](bool coche) {
        ui_->EditProfNappe->setEnabled(coche);
        // Unchecking clears the depth, so EcritRecord stores an empty depth when the box is off.
        if (!coche) ui_->EditProfNappe->clear();
    });
    connect(ui_->BtnSuite, &QPushButton::clicked, this, &TSaisieNouveauTestForm::BtnSuiteClick);
    connect(ui_->BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* nombre : {ui_->Diam, ui_->Long, ui_->LongTotal, ui_->CoteA, ui_->CoteB, ui_->EditPressDep,
                              ui_->EditDeltaP, ui_->EditPressFin, ui_->EditDureeTest, ui_->EditProfNappe})
        ChampDecimal(nombre);
    FiltreSaisieCp1252(this);
}

TSaisieNouveauTestForm::~TSaisieNouveauTestForm() = default;

// One button per method the catalogue offers, two to a row, in the tab
// chain between the branch grid and the protocol fields.
void TSaisieNouveauTestForm::ConstruitMethodes() {
    const auto methodes = MethodesProposees(Milieu::Air);
    QWidget* precedent = ui_->SGDefBranchements;
    for (std::size_t i = 0; i < methodes.size(); ++i) {
        const MethodeEssai& m = *methodes[i];
        auto* bouton = new QRadioButton(Q(m.libelle), ui_->GroupeProtocole);
        bouton->setObjectName(QStringLiteral("RadioMethode%1").arg(i));
        // Two to a row: the fifth method (i = 4) goes to row 2, column 0.
        ui_->grilleProtocole->addWidget(bouton, static_cast<int>(i / 2), static_cast<int>(i % 2));
        connect(bouton, &QRadioButton::toggled, this, [this, &m](bool coche) {
            // toggled also fires on the button being unchecked, and on Affiche's setChecked; only
            // an operator's check reaches MethodeChange.
            if (coche && !affichage_) MethodeChange(m);
        });
        // Chains each button after the previous one, starting from the grid.
        setTabOrder(precedent, bouton);
        precedent = bouton;
        methodes_.push_back(bouton);
    }
}

void TSaisieNouveauTestForm::ChargeListes() {
    ui_->ComboMater->addItems(Liste(kMateriaux));
    ui_->CBSituation->addItems(Liste(kEmplacements));
    for (int i = 0; i < static_cast<int>(kNaturesEffluent.size()); ++i)
        ui_->ComboTypeReseau->addItem(Q(kNaturesEffluent[static_cast<std::size_t>(i)]), i);
    ui_->ComboEcoulement->addItems(Liste(kEcoulements));
    ui_->ComboVoirie->addItems(Liste(kVoiries));
    ui_->ComboRemblai->addItems(Liste(kRemblais));
    ui_->ComboMeteo->addItems(Liste(kMeteos));
}

int TSaisieNouveauTestForm::Execute(TTest& test, const GenreEssai& genre) {
    test.TypeTest = std::string(genre.typeTest);
    FormShow(test, genre);
    const int resultat = exec();
    // Cleared so that a ">>" handled after exec returns has no record to write.
    test_ = nullptr;
    return resultat;
}

void TSaisieNouveauTestForm::PrepareGenre(const GenreEssai& genre) {
    // Labels and visibility follow the structure kind: the second manhole, the branch reference
    // and the branch grid appear or are enabled only where the description allows.
    const DescriptionOuvrage& o = DescriptionDe(*genre.ouvrage);
    ui_->GroupeOuvrage->setTitle(Q(o.titreGroupe));
    ui_->LabelReg1->setText(Q(o.libelleRegard1));
    ui_->LabelReg2->setVisible(o.regard2);
    ui_->Reg2->setVisible(o.regard2);
    // The branch's own reference, for the tree and the report.
    ui_->LabelRefBranch->setText(Q(o.libelleReference));
    ui_->LabelRefBranch->setVisible(o.reference);
    ui_->RefBranch->setVisible(o.reference);
    ui_->LabelLongTotal->setText(Q(genre.libelleLongueur));
    ui_->SGDefBranchements->setEnabled(o.listeBranchements);
}

void TSaisieNouveauTestForm::FormShow(TTest& test, const GenreEssai& genre) {
    test_ = &test;
    PrepareGenre(genre);
    // Set while the plain fields are written, so combo signals fired by loading do not reach the
    // definition.
    affichage_ = true;
    ui_->EditCommune->setText(Q(test.Commune));
    ui_->EditRue->setText(Q(test.Adresse));
    ChoisitTexte(ui_->CBSituation, test.Emplacement);
    ui_->EditOperateur->setText(Q(test.Operateur));
    ui_->Reg1->setText(Q(test.Regard1));
    ui_->Reg2->setText(Q(test.Regard2));
    ui_->RefBranch->setText(Q(test.RefBranchement));
    ui_->LongTotal->setText(Q(test.LongueurTotale));
    ui_->Long->setText(Q(test.LongueurTestee));
    ui_->CoteA->setText(Q(test.CoteA));
    ui_->CoteB->setText(Q(test.CoteB));
    // findData gives -1 for a stored type not in the list, which leaves the box unselected.
    ui_->ComboTypeReseau->setCurrentIndex(ui_->ComboTypeReseau->findData(test.TypeReseau));
    ChoisitTexte(ui_->ComboEcoulement, test.Ecoulement);
    ChoisitTexte(ui_->ComboVoirie, test.Voirie);
    ChoisitTexte(ui_->ComboRemblai, test.Remblai);
    ChoisitTexte(ui_->ComboMeteo, test.Meteo);
    ui_->CBTempInfZero->setChecked(test.TempInfZero != 0);
    ui_->CBSousNappe->setChecked(test.SousNappe != 0);
    ui_->EditProfNappe->setEnabled(test.SousNappe != 0);
    ui_->EditProfNappe->setText(Q(test.ProfNappe));
    affichage_ = false;
    // Loaded after the plain fields, then Affiche fills the linked controls from it.
    definition_.Charge(test);
    Affiche();
    // The grid is filled after Affiche, with all four cells of every row created.
    ChargeGrille(test);
    ui_->EditCommune->setFocus();
}

void TSaisieNouveauTestForm::MethodeChange(const MethodeEssai& methode) {
    definition_.ChoisitMethode(methode);
    Affiche();
}

void TSaisieNouveauTestForm::Affiche() {
    affichage_ = true;
    Ecrit(ui_->Diam, definition_.Diametre());
    Ecrit(ui_->Long, definition_.Longueur());
    // The box is touched only when its text differs; an unlisted material stays as free text only
    // if the box is editable.
    if (ui_->ComboMater->currentText() != Q(definition_.Materiau())) ChoisitTexte(ui_->ComboMater, definition_.Materiau());
    ui_->CBImpregnation->setEnabled(definition_.ImpregnationActive());
    ui_->CBImpregnation->setChecked(definition_.ImpregnationCochee());
    const auto methodes = MethodesProposees(Milieu::Air);
    // Relies on MethodesProposees giving the same entries in the same order as when the buttons
    // were built; each button is compared to the definition's method by pointer.
    for (std::size_t i = 0; i < methodes_.size(); ++i) methodes_[i]->setChecked(definition_.Methode() == methodes[i]);
    Ecrit(ui_->EditPressDep, definition_.PressionDepart());
    Ecrit(ui_->EditDeltaP, definition_.Chute());
    Ecrit(ui_->EditPressFin, definition_.PressionFinale());
    Ecrit(ui_->EditDureeTest, definition_.Duree());
    ui_->LabelDeltaP->setText(Q(definition_.LibelleChute()));
    for (QLineEdit* e : {ui_->EditPressDep, ui_->EditDeltaP, ui_->EditPressFin, ui_->EditDureeTest})
        e->setReadOnly(!definition_.ProtocoleEditable());
    affichage_ = false;
}

void TSaisieNouveauTestForm::ChargeGrille(const TTest& test) {
    // The qrv:: prefix calls the free function of that name, not this member.
    const GrilleBranchements g = qrv::ChargeGrille(test);
    for (int l = 0; l < kNbBranchementsMax; ++l)
        for (int c = 0; c < 4; ++c)
            ui_->SGDefBranchements->setItem(l, c, new QTableWidgetItem(Q(g[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)])));
}

GrilleBranchements TSaisieNouveauTestForm::Grille() const {
    GrilleBranchements g;
    for (int l = 0; l < kNbBranchementsMax; ++l)
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem* i = ui_->SGDefBranchements->item(l, c))
                g[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] = S(i->text());
    return g;
}

void TSaisieNouveauTestForm::SGDefBranchementsClick(int ligne, int colonne) {
    GrilleBranchements g = Grille();
    // The grid is passed with row ligne + 1. When CopieLigneAuDessus reports no copy, the grid is
    // left alone.
    if (!CopieLigneAuDessus(g, ligne + 1, colonne)) return;
    for (int c = 1; c < 4; ++c)
        ui_->SGDefBranchements->item(ligne, c)->setText(Q(g[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(c)]));
}

// Maps a validation error's field to the control to focus; for the method it is the first radio
// button.
QWidget* TSaisieNouveauTestForm::Champ(ChampDefinition champ) const {
    switch (champ) {
        case ChampDefinition::Diametre: return ui_->Diam;
        case ChampDefinition::Longueur: return ui_->Long;
        case ChampDefinition::Materiau: return ui_->ComboMater;
        case ChampDefinition::Methode: return methodes_.front();
        case ChampDefinition::PressionDepart: return ui_->EditPressDep;
        case ChampDefinition::Chute: return ui_->EditDeltaP;
        case ChampDefinition::PressionFinale: return ui_->EditPressFin;
        case ChampDefinition::Duree: return ui_->EditDureeTest;
    }
    // Reached only for a value outside the listed cases.
    return ui_->Diam;
}

void TSaisieNouveauTestForm::BtnSuiteClick() {
    if (test_ == nullptr) return;
    const auto erreur = definition_.Valide();
    // Runs even on error, so the controls show the definition as it was checked.
    Affiche();
    if (erreur) {
        dialogues_.Erreur(Q(erreur->message));
        Champ(erreur->champ)->setFocus();
        return;
    }
    // The record is written before accept, so an accepted dialog always comes with a written
    // record.
    EcritRecord();
    accept();
}

void TSaisieNouveauTestForm::EcritRecord() {
    TTest& t = *test_;
    t.Commune = S(ui_->EditCommune->text());
    t.Adresse = S(ui_->EditRue->text());
    t.Emplacement = S(ui_->CBSituation->currentText());
    t.Operateur = S(ui_->EditOperateur->text());
    t.Regard1 = S(ui_->Reg1->text());
    t.Regard2 = S(ui_->Reg2->text());
    // isVisibleTo checks against this dialog, so it holds before the dialog is shown; when the
    // kind hides the reference, the record keeps its value.
    if (ui_->RefBranch->isVisibleTo(this)) t.RefBranchement = S(ui_->RefBranch->text());
    t.LongueurTotale = S(ui_->LongTotal->text());
    // With no type selected, the stored type is left unchanged.
    if (ui_->ComboTypeReseau->currentIndex() >= 0)
        t.TypeReseau = static_cast<std::uint8_t>(ui_->ComboTypeReseau->currentData().toInt());
    t.Ecoulement = S(ui_->ComboEcoulement->currentText());
    t.Voirie = S(ui_->ComboVoirie->currentText());
    t.Remblai = S(ui_->ComboRemblai->currentText());
    t.Meteo = S(ui_->ComboMeteo->currentText());
    t.TempInfZero = ui_->CBTempInfZero->isChecked() ? 1 : 0;
    t.SousNappe = ui_->CBSousNappe->isChecked() ? 1 : 0;
    t.ProfNappe = S(ui_->EditProfNappe->text());
    // The definition writes the linked pipe and protocol values after the plain fields, then the
    // grid gives the branches.
    definition_.Ecrit(t);
    RetientBranchements(t, Grille());
}

}  // namespace qrv

#include "moc_saisienouveautestform.cpp"
