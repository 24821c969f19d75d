/*
 * Shows the current test of the report on a sheet of grouped controls and writes edits back to it,
 * plus a small dialog that changes the test's date and time. The constructor builds the widgets
 * and finds each control named in Liaisons() by object name, so controles_[i] always pairs with
 * Liaisons()[i]. It then connects them and loads the test. ChargeEssai shows the values inside a
 * DebutRemplissage/FinRemplissage bracket of regles_. Each later edit snapshots all controls
 * through Instantane and lets regles_ decide whether the dossier is marked modified. The curve is
 * redrawn into a label at each resize. Debug mode adds saving and loading of samples as a CSV
 * file.
 */
#include "essaietanchform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "airrun.h"
#include "courbe.h"
#include "dialogues.h"
#include "editbranchdlg.h"
#include "fichiersur.h"
#include "listesair.h"
#include "qtexte.h"
#include "rapport.h"
#include "saisieeau.h"
#include "test.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// The curve takes the height the page leaves below the test, down to this.
constexpr QSize kCourbeMinimale(280, 150);

// The dialog writes dates and times back in these zero-padded forms. DateEffetMouseUp reads them
// back more loosely.
const QString kFormatDate = QStringLiteral("dd/MM/yyyy");
const QString kFormatHeure = QStringLiteral("HH:mm:ss");
const QString kQuestionRelance =
    QStringLiteral("Etes-vous sûr de vouloir relancer ce test ?\r\nLes données actuelles du test seront remplacées.");
const QColor kVert(0, 128, 0);
const QColor kRouge(255, 0, 0);

// A list control loaded by text look-up: a text that is not an item leaves a
// fixed list without a selection and shows as typed in an editable one.
void ChoisitTexte(QComboBox* c, const std::string& texte) {
    // The match is exact and case-sensitive. On a fixed list, a miss gives index -1, which clears
    // the selection.
    const int i = c->findText(Q(texte), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0 || !c->isEditable()) c->setCurrentIndex(i);
    else c->setEditText(Q(texte));
}

QLabel* Etiquette(QWidget* parent, const QString& texte, const char* nom = nullptr) {
    auto* l = new QLabel(texte, parent);
    if (nom) l->setObjectName(QLatin1String(nom));
    return l;
}

QLabel* Valeur(QWidget* parent, const char* nom, bool gras = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nom));
    l->setTextFormat(Qt::PlainText);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLineEdit* Champ(QWidget* parent, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    return e;
}

// The name must be one of the controls in Liaisons(). The result of the search is dereferenced as
// found.
const LiaisonChamp& LiaisonDe(std::string_view controle) {
    const auto liaisons = Liaisons();
    return *std::find_if(liaisons.begin(), liaisons.end(), [&](const LiaisonChamp& l) { return l.controle == controle; });
}

// A list of texts, editable or coded as its control's binding says: a coded
// list's items carry their position, the code the record stores, as item data.
template <std::size_t N>
QComboBox* Liste(QWidget* parent, const char* nom, const std::array<std::string_view, N>& items) {
    // The binding with the same object name decides the list's genre, so the name given here must
    // match Liaisons().
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nom));
    const GenreControle genre = LiaisonDe(nom).genre;
    const bool editable = genre == GenreControle::ListeLibre;
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    for (std::size_t i = 0; i < N; ++i) {
        // A coded list stores its position as the code: the third item carries 2, and Montre/Lit
        // use that data, not the text.
        if (genre == GenreControle::ListeCodee) c->addItem(Q(items[i]), static_cast<int>(i));
        else c->addItem(Q(items[i]));
    }
    c->setMaxVisibleItems(24);
    // The page must fit a small screen: a long item may be cut in the closed box.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

QCheckBox* Case(QWidget* parent, const QString& texte, const char* nom) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}

// A control of Liaisons() shows a value of its genre...
void Montre(QWidget* controle, GenreControle genre, const ValeurControle& valeur) {
    // The variant must hold the alternative this genre reads, or std::get throws. A coded value
    // with no matching item leaves no selection, since findData gives -1.
    switch (genre) {
        case GenreControle::Ligne:
            qobject_cast<QLineEdit*>(controle)->setText(Q(std::get<std::string>(valeur)));
            break;
        case GenreControle::ListeLibre:
        case GenreControle::ListeFixe:
            ChoisitTexte(qobject_cast<QComboBox*>(controle), std::get<std::string>(valeur));
            break;
        case GenreControle::ListeCodee: {
            auto* c = qobject_cast<QComboBox*>(controle);
            c->setCurrentIndex(c->findData(std::get<int>(valeur)));
            break;
        }
        case GenreControle::Case: qobject_cast<QCheckBox*>(controle)->setChecked(std::get<bool>(valeur)); break;
        case GenreControle::Memo:
            qobject_cast<QPlainTextEdit*>(controle)->setPlainText(TexteDeLignes(std::get<TMaStringList>(valeur)));
            break;
    }
}

// ...and gives it back.
ValeurControle Lit(const QWidget* controle, GenreControle genre) {
    // Fixed and coded lists with no selection give a default ValeurControle rather than text or a
    // code. A free list gives whatever is typed, item or not.
    switch (genre) {
        case GenreControle::Ligne: return S(qobject_cast<const QLineEdit*>(controle)->text());
        case GenreControle::ListeLibre: return S(qobject_cast<const QComboBox*>(controle)->currentText());
        case GenreControle::ListeFixe: {
            const auto* c = qobject_cast<const QComboBox*>(controle);
            if (c->currentIndex() < 0) return {};
            return S(c->currentText());
        }
        case GenreControle::ListeCodee: {
            const auto* c = qobject_cast<const QComboBox*>(controle);
            if (c->currentIndex() < 0) return {};
            return c->currentData().toInt();
        }
        case GenreControle::Case: return qobject_cast<const QCheckBox*>(controle)->isChecked();
        case GenreControle::Memo: return LignesDeTexte(qobject_cast<const QPlainTextEdit*>(controle)->toPlainText());
    }
    return {};
}

}  // namespace

// --- "Date ?" --------------------------------------------------------------------

TSaisieDateTestDlg::TSaisieDateTestDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SaisieDateTestDlg"));
    setWindowTitle(QStringLiteral("Date ?"));
    // The date and time editors follow French conventions for the calendar popup.
    const QLocale francais(QLocale::French, QLocale::France);

    labDate_ = Valeur(this, "LabDate", true);
    datePick_ = new QDateEdit(this);
    datePick_->setObjectName(QStringLiteral("DatePick"));
    datePick_->setLocale(francais);
    datePick_->setDisplayFormat(kFormatDate);
    datePick_->setCalendarPopup(true);
    timePick_ = new QTimeEdit(this);
    timePick_->setObjectName(QStringLiteral("TimePick"));
    timePick_->setLocale(francais);
    timePick_->setDisplayFormat(kFormatHeure);

    auto* grille = new QGridLayout;
    grille->addWidget(Etiquette(this, QStringLiteral("Ancienne date :")), 0, 0);
    grille->addWidget(labDate_, 0, 1);
    auto* libDate = Etiquette(this, QStringLiteral("Nouvelle date :"));
    libDate->setBuddy(datePick_);
    grille->addWidget(libDate, 1, 0);
    grille->addWidget(datePick_, 1, 1);
    auto* libHeure = Etiquette(this, QStringLiteral("Nouvelle heure :"));
    libHeure->setBuddy(timePick_);
    grille->addWidget(libHeure, 2, 0);
    grille->addWidget(timePick_, 2, 1);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnAnnuler"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(grille);
    disposition->addWidget(boutons);
    // The width is at least 260. The height is the layout's and cannot be changed by the user.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

// The old date is shown as the test stored it. Focus starts on the new date.
void TSaisieDateTestDlg::Prepare(const QString& ancienneDate, const QDate& date, const QTime& heure) {
    labDate_->setText(ancienneDate);
    datePick_->setDate(date);
    timePick_->setTime(heure);
    datePick_->setFocus();
}

QDate TSaisieDateTestDlg::Date() const { return datePick_->date(); }
QTime TSaisieDateTestDlg::Heure() const { return timePick_->time(); }

// --- The sheet -------------------------------------------------------------------

TEssaiEtanchForm::TEssaiEtanchForm(TRapport& rapport, Dialogues& dialogues, bool modeDebug, Services services,
                                   QWidget* parent)
    : QWidget(parent),
      rapport_(rapport),
      dialogues_(dialogues),
      modeDebug_(modeDebug),
      services_(std::move(services)) {
    // The order is fixed. Widgets must exist before the name look-up fills controles_. Connecte
    // indexes controles_. ChargeEssai shows values in controls already connected. A name with no
    // widget leaves nullptr in its slot.
    setObjectName(QStringLiteral("EssaiEtanchForm"));
    setWindowTitle(QStringLiteral("Essai d'étanchéité"));
    // Both dialogs are parented to the sheet and live as long as it does.
    dlgDate_ = new TSaisieDateTestDlg(this);
    dlgBranch_ = new TEditBranchDlg(dialogues_, this);
    Construit();
    for (const LiaisonChamp& l : Liaisons())
        controles_.push_back(findChild<QWidget*>(Q(l.controle), Qt::FindChildrenRecursively));
    Connecte();
    ChargeEssai();
}

TEssaiEtanchForm::~TEssaiEtanchForm() = default;

void TEssaiEtanchForm::Construit() {
    groupeLocalisation_ = ConstruitLocalisation();
    groupeOuvrage_ = ConstruitOuvrage();
    groupeConditions_ = ConstruitConditions();
    groupeMateriel_ = ConstruitMateriel();
    groupeTest_ = ConstruitTest();

    // The trailing stretch keeps the three groups at the top of the left column.
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(groupeLocalisation_);
    gauche->addWidget(groupeOuvrage_);
    gauche->addWidget(groupeConditions_);
    gauche->addStretch(1);

    // What height the page has beyond the minimum goes to the curve and, less,
    // to the observations.
    auto* droite = new QVBoxLayout;
    droite->addWidget(groupeMateriel_);
    // Extra height goes one part to the test group and two parts to the curve.
    droite->addWidget(groupeTest_, 1);
    droite->addLayout(ConstruitCourbe(), 2);

    // A page area narrower than the sheet (the window at its first size on a
    // large screen) scrolls the sheet rather than cutting its labels.
    auto* contenu = new QWidget;
    auto* page = new QHBoxLayout(contenu);
    // The left column gets three fifths of the width and the right column two fifths.
    page->addLayout(gauche, 3);
    page->addLayout(droite, 2);
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("DefilementFeuille"));
    defilement->setFrameShape(QFrame::NoFrame);
    // With a resizable widget, the sheet follows the viewport and scrolls only below its minimum
    // size.
    defilement->setWidgetResizable(true);
    defilement->setWidget(contenu);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);

    // This is done after all groups exist, and before Connecte, which relies on the filter already
    // being in place.
    for (QLineEdit* nombre : {longTotal_, long_, diam_, coteA_, coteB_, editProfNappe_}) ChampDecimal(nombre);
    FiltreSaisieCp1252(this);
}

QGroupBox* TEssaiEtanchForm::ConstruitLocalisation() {
    auto* g = new QGroupBox(QStringLiteral("Localisation / Identification"), this);
    g->setObjectName(QStringLiteral("GroupeLocalisation"));
    auto* grille = new QGridLayout(g);
    // Commune and address span three columns. Emplacement and operator share the third row.
    editCommune_ = Champ(g, "EditCommune");
    editRue_ = Champ(g, "EditRue");
    cbSituation_ = Liste(g, "CBSituation", kEmplacements);
    editOperateur_ = Champ(g, "EditOperateur");
    grille->addWidget(Etiquette(g, QStringLiteral("Commune :")), 0, 0);
    grille->addWidget(editCommune_, 0, 1, 1, 3);
    grille->addWidget(Etiquette(g, QStringLiteral("Adresse :")), 1, 0);
    grille->addWidget(editRue_, 1, 1, 1, 3);
    grille->addWidget(Etiquette(g, QStringLiteral("Emplacement :")), 2, 0);
    grille->addWidget(cbSituation_, 2, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Opérateur :")), 2, 2);
    grille->addWidget(editOperateur_, 2, 3);
    grille->setColumnStretch(1, 3);
    grille->setColumnStretch(3, 2);
    return g;
}

QGroupBox* TEssaiEtanchForm::ConstruitOuvrage() {
    auto* g = new QGroupBox(QStringLiteral("Caractéristiques de l'ouvrage"), this);
    g->setObjectName(QStringLiteral("GroupeOuvrage"));
    auto* grille = new QGridLayout(g);
    nameReg1_ = Etiquette(g, QStringLiteral("Du regard :"), "NameReg1");
    reg1_ = Champ(g, "Reg1");
    nameReg2_ = Etiquette(g, QStringLiteral("Au regard :"), "NameReg2");
    reg2_ = Champ(g, "Reg2");
    nameBranc_ = Etiquette(g, QStringLiteral("Branchement :"), "NameBranc");
    // The count label and the typed reference occupy the same cell. AppliqueGenre shows exactly
    // one of them.
    nbBranchTest_ = Valeur(g, "NbBranchTest", true);
    refBranch_ = Champ(g, "RefBranch");
    boutonBranchTest_ = new QPushButton(QStringLiteral("Visualiser / Modifier"), g);
    boutonBranchTest_->setObjectName(QStringLiteral("BoutonBranchTest"));
    nameLong_ = Etiquette(g, Q(kLongueurTotale), "NameLong");
    longTotal_ = Champ(g, "LongTotal");
    nameLongTest_ = Etiquette(g, Q(kLongueurTestee), "NameLongTest");
    long_ = Champ(g, "Long");
    nameDiam_ = Etiquette(g, QStringLiteral("Diamètre (mm) :"), "NameDiam");
    diam_ = Champ(g, "Diam");
    nameDims_ = Etiquette(g, QStringLiteral("Dim. :"), "NameDims");
    coteA_ = Champ(g, "CoteA");
    nameDims2_ = Etiquette(g, QStringLiteral(" x "), "NameDims2");
    coteB_ = Champ(g, "CoteB");
    auto* materiau = Etiquette(g, QStringLiteral("Matériau :"));
    comboMater_ = Liste(g, "ComboMater", kMateriauxBranchement);
    cbImpregnation_ = Case(g, QStringLiteral("Imprégnation"), "CBImpregnation");
    auto* nature = Etiquette(g, QStringLiteral("Nature des effluents :"));
    comboTypeReseau_ = Liste(g, "ComboTypeReseau", kNaturesEffluent);
    auto* ecoulement = Etiquette(g, QStringLiteral("Type d'écoulement :"));
    comboEcoulement_ = Liste(g, "ComboEcoulement", kEcoulements);

    grille->addWidget(nameReg1_, 0, 0);
    grille->addWidget(reg1_, 0, 1);
    grille->addWidget(nameReg2_, 0, 2);
    grille->addWidget(reg2_, 0, 3);
    grille->addWidget(nameBranc_, 1, 0);
    grille->addWidget(nbBranchTest_, 1, 1);
    grille->addWidget(refBranch_, 1, 1);  // in place of the count, for a branch or a joint
    grille->addWidget(boutonBranchTest_, 1, 2, 1, 2, Qt::AlignLeft);
    grille->addWidget(nameLong_, 2, 0);
    grille->addWidget(longTotal_, 2, 1);
    grille->addWidget(nameLongTest_, 2, 2);
    grille->addWidget(long_, 2, 3);
    // The diameter and the two sides of a rectangular section share a row;
    // the sheet shows one or the other.
    grille->addWidget(nameDiam_, 3, 0);
    grille->addWidget(diam_, 3, 1);
    // The label for the sides shares the diameter label's cell. The two sides with their " x " sit
    // in the diameter field's place.
    grille->addWidget(nameDims_, 3, 0);
    auto* cotes = new QHBoxLayout;
    cotes->setContentsMargins(0, 0, 0, 0);
    cotes->addWidget(coteA_);
    cotes->addWidget(nameDims2_);
    cotes->addWidget(coteB_);
    grille->addLayout(cotes, 3, 1, 1, 2);
    grille->addWidget(materiau, 4, 0);
    grille->addWidget(comboMater_, 4, 1);
    grille->addWidget(cbImpregnation_, 4, 2, 1, 2, Qt::AlignLeft);
    grille->addWidget(nature, 5, 0);
    grille->addWidget(comboTypeReseau_, 5, 1, 1, 2);
    grille->addWidget(ecoulement, 6, 0);
    grille->addWidget(comboEcoulement_, 6, 1);
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(3, 1);
    return g;
}

QGroupBox* TEssaiEtanchForm::ConstruitConditions() {
    auto* g = new QGroupBox(QStringLiteral("Conditions d'intervention"), this);
    g->setObjectName(QStringLiteral("GroupeConditions"));
    auto* grille = new QGridLayout(g);
    // The lists on the left, the boxes on the right; Tab goes down the lists
    // first.
    comboMeteo_ = Liste(g, "ComboMeteo", kMeteos);
    comboVoirie_ = Liste(g, "ComboVoirie", kVoiries);
    comboRemblai_ = Liste(g, "ComboRemblai", kRemblais);
    cbTempInfZero_ = Case(g, QStringLiteral("Température < 0°C"), "CBTempInfZero");
    cbSousNappe_ = Case(g, QStringLiteral("Ouvrage sous nappe"), "CBSousNappe");
    // Enabled only while "Ouvrage sous nappe" is ticked; see ChargeEssai and CBSousNappeChange.
    editProfNappe_ = Champ(g, "EditProfNappe");
    grille->addWidget(Etiquette(g, QStringLiteral("Météo :")), 0, 0);
    grille->addWidget(comboMeteo_, 0, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Etat de la voirie :")), 1, 0);
    grille->addWidget(comboVoirie_, 1, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Etat du remblai :")), 2, 0);
    grille->addWidget(comboRemblai_, 2, 1);
    grille->addWidget(cbTempInfZero_, 0, 2, 1, 2);
    grille->addWidget(cbSousNappe_, 1, 2, 1, 2);
    grille->addWidget(Etiquette(g, QStringLiteral("Prof. de la nappe (m) :")), 2, 2);
    grille->addWidget(editProfNappe_, 2, 3);
    grille->setColumnStretch(1, 3);
    grille->setColumnStretch(3, 1);
    return g;
}

QGroupBox* TEssaiEtanchForm::ConstruitMateriel() {
    auto* g = new QGroupBox(QStringLiteral("Identification du matériel"), this);
    g->setObjectName(QStringLiteral("GroupeMateriel"));
    auto* grille = new QGridLayout(g);
    // Read-only labels, filled from the test by ChargeEssai and cleared by Vide.
    serNumTesteur_ = Valeur(g, "SerNumTesteur");
    serNumCapteur_ = Valeur(g, "SerNumCapteur");
    etalonnage_ = Valeur(g, "Etalonnage");
    grille->addWidget(Etiquette(g, QStringLiteral("N° de la console :")), 0, 0);
    grille->addWidget(serNumTesteur_, 0, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("N° du capteur :")), 0, 2);
    grille->addWidget(serNumCapteur_, 0, 3);
    grille->addWidget(Etiquette(g, QStringLiteral("Date d'étalonnage :")), 1, 0);
    grille->addWidget(etalonnage_, 1, 1);
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(3, 1);
    return g;
}

QGroupBox* TEssaiEtanchForm::ConstruitTest() {
    auto* g = new QGroupBox(QStringLiteral("Test à l'air"), this);
    g->setObjectName(QStringLiteral("GroupeTest"));
    auto* grille = new QGridLayout(g);
    proto_ = Valeur(g, "Proto");
    dateEffet_ = Valeur(g, "DateEffet");
    heureEffet_ = Valeur(g, "HeureEffet");
    pTest_ = Valeur(g, "PTest");
    namePDiff_ = Etiquette(g, QStringLiteral("Chute de pression tolérée :"), "NamePDiff");
    pDiff_ = Valeur(g, "PDiff");
    nameDureTest_ = Etiquette(g, QStringLiteral("Durée du test :"), "NameDureTest");
    dureTest_ = Valeur(g, "DureTest");
    stabilisation_ = Valeur(g, "Stabilisation");
    status_ = Valeur(g, "Status", true);
    namePFinale_ = Etiquette(g, QStringLiteral("Pression finale :"), "NamePFinale");
    pFinale_ = Valeur(g, "Pfinale");
    nameTFinal_ = Etiquette(g, QStringLiteral("après :"), "NameTFinal");
    tFinal_ = Valeur(g, "Tfinal");
    auto* observations = Etiquette(g, QStringLiteral("Observations :"));
    memoObs_ = new QPlainTextEdit(g);
    memoObs_->setObjectName(QStringLiteral("MemoObs"));
    memoObs_->setTabChangesFocus(true);
    observations->setBuddy(memoObs_);
    btnRelancerTest_ = new QPushButton(QStringLiteral("Recommencer le test"), g);
    btnRelancerTest_->setObjectName(QStringLiteral("BtnRelancerTest"));

    // Packs widgets into one grid cell with the grid's own spacing. The trailing stretch keeps
    // them together at the left.
    const auto ligne = [grille](std::initializer_list<QWidget*> elements) {
        auto* l = new QHBoxLayout;
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(grille->horizontalSpacing());
        for (QWidget* w : elements) l->addWidget(w);
        l->addStretch(1);
        return l;
    };
    // One label and its value a row; the time and the final row's duration
    // beside their date and pressure.
    grille->addWidget(Etiquette(g, QStringLiteral("Protocole :")), 0, 0);
    grille->addWidget(proto_, 0, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Réalisé le :")), 1, 0);
    grille->addLayout(ligne({dateEffet_, Etiquette(g, QStringLiteral("à")), heureEffet_}), 1, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Pression de test :")), 2, 0);
    grille->addWidget(pTest_, 2, 1);
    grille->addWidget(namePDiff_, 3, 0);
    grille->addWidget(pDiff_, 3, 1);
    grille->addWidget(nameDureTest_, 4, 0);
    grille->addWidget(dureTest_, 4, 1);
    grille->addWidget(Etiquette(g, QStringLiteral("Stabilisation :")), 5, 0);
    grille->addWidget(stabilisation_, 5, 1);
    // The verdict right after its label, across both columns: in the column
    // of values, the longest ("NON MAINTIEN DE PRESSION PAR OPERATEUR") would
    // widen the sheet beyond a small screen's page.
    grille->addLayout(ligne({Etiquette(g, QStringLiteral("Résultat :")), status_}), 6, 0, 1, 2);
    grille->addWidget(namePFinale_, 7, 0);
    grille->addLayout(ligne({pFinale_, nameTFinal_, tFinal_}), 7, 1);
    grille->addWidget(observations, 8, 0, 1, 2);
    grille->addWidget(memoObs_, 9, 0, 1, 2);
    grille->addWidget(btnRelancerTest_, 10, 0, 1, 2, Qt::AlignRight);
    grille->setColumnStretch(1, 1);
    // Row 9, the observations, absorbs the extra height of the group.
    grille->setRowStretch(9, 1);
    // Rows of text: closer than rows of fields, for the curve's sake.
    grille->setVerticalSpacing(3);
    // Three lines at least, more when the page is tall.
    memoObs_->setMinimumHeight(3 * memoObs_->fontMetrics().lineSpacing() + 10);
    // With an ignored vertical policy, the memo's height comes from the layout rather than its
    // hint, never below three lines.
    memoObs_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The rows keep their height when the final row is hidden.
    for (int r = 0; r <= 7; ++r) grille->setRowMinimumHeight(r, pFinale_->sizeHint().height());
    return g;
}

// The curve in its sunken frame, and beside it the sample file's buttons
// (debug mode).
QLayout* TEssaiEtanchForm::ConstruitCourbe() {
    cadreCourbe_ = new QFrame(this);
    cadreCourbe_->setObjectName(QStringLiteral("CadreCourbe"));
    cadreCourbe_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cadreCourbe_->setLineWidth(2);
    graphTest_ = new QLabel(cadreCourbe_);
    graphTest_->setObjectName(QStringLiteral("GraphTest"));
    // Its size is the layout's: the curve is drawn again at each new size.
    graphTest_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    graphTest_->setMinimumSize(kCourbeMinimale);
    auto* l = new QVBoxLayout(cadreCourbe_);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(graphTest_);
    // Shown only in debug mode; ChargeEssai sets their visibility.
    btnSauveDonnees_ = new QPushButton(QStringLiteral("Sau&ver les mesures"), this);
    btnSauveDonnees_->setObjectName(QStringLiteral("BtnSauveDonnees"));
    btnChargeDonnees_ = new QPushButton(QStringLiteral("Char&ger les mesures"), this);
    btnChargeDonnees_->setObjectName(QStringLiteral("BtnChargeDonnees"));

    auto* boutonsMesures = new QVBoxLayout;
    boutonsMesures->addWidget(btnSauveDonnees_);
    boutonsMesures->addWidget(btnChargeDonnees_);
    boutonsMesures->addStretch(1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(cadreCourbe_, 1);
    bas->addLayout(boutonsMesures);
    return bas;
}

void TEssaiEtanchForm::Connecte() {
    // After the input filter, so that a field is read once it has dropped
    // what the dossier file cannot hold.
    const auto liaisons = Liaisons();
    // The same index addresses the binding and its control.
    for (std::size_t i = 0; i < liaisons.size(); ++i) {
        QWidget* w = controles_[i];
        switch (liaisons[i].stockage) {
            // A control stored with the next one gets no signal of its own. Its value reaches the
            // test when another control's change is stored, since Instantane reads every control.
            case Stockage::AvecLeSuivant: continue;
            case Stockage::SousNappe:
                // The "sous nappe" box has its own handler, which enables the depth field before
                // anything is stored.
                connect(qobject_cast<QCheckBox*>(w), &QCheckBox::toggled, this, &TEssaiEtanchForm::CBSousNappeChange);
                continue;
            case Stockage::AChaqueChange: break;
        }
        switch (liaisons[i].genre) {
            case GenreControle::Ligne:
                connect(qobject_cast<QLineEdit*>(w), &QLineEdit::textChanged, this, &TEssaiEtanchForm::EditChange);
                break;
            case GenreControle::ListeLibre:
                // A free list is watched on its text, so typing counts. Fixed and coded lists are
                // watched on the selected index.
                connect(qobject_cast<QComboBox*>(w), &QComboBox::currentTextChanged, this,
                        &TEssaiEtanchForm::EditChange);
                break;
            case GenreControle::ListeFixe:
            case GenreControle::ListeCodee:
                connect(qobject_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this,
                        &TEssaiEtanchForm::EditChange);
                break;
            case GenreControle::Case:
                connect(qobject_cast<QCheckBox*>(w), &QCheckBox::toggled, this, &TEssaiEtanchForm::EditChange);
                break;
            case GenreControle::Memo:
                connect(qobject_cast<QPlainTextEdit*>(w), &QPlainTextEdit::textChanged, this,
                        &TEssaiEtanchForm::EditChange);
                break;
        }
    }
    connect(boutonBranchTest_, &QPushButton::clicked, this, &TEssaiEtanchForm::BoutonBranchTestClick);
    connect(btnRelancerTest_, &QPushButton::clicked, this, &TEssaiEtanchForm::BtnRelancerTestClick);
    connect(btnSauveDonnees_, &QPushButton::clicked, this, &TEssaiEtanchForm::BtnSauveDonneesClick);
    connect(btnChargeDonnees_, &QPushButton::clicked, this, &TEssaiEtanchForm::BtnChargeDonneesClick);
    // The three value labels take Ctrl+right-click commands. The curve label is watched for its
    // resizes.
    for (QLabel* l : {dateEffet_, heureEffet_, stabilisation_, graphTest_}) l->installEventFilter(this);
}

void TEssaiEtanchForm::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    FormShow();
}

// montre_ limits the reload to the first show. The constructor has already loaded once, and later
// shows keep what is on screen.
void TEssaiEtanchForm::FormShow() {
    if (montre_) return;
    montre_ = true;
    ChargeEssai();
}

bool TEssaiEtanchForm::eventFilter(QObject* objet, QEvent* evenement) {
    // A resize is redrawn and still passed on, since the filter does not return here.
    if (objet == graphTest_ && evenement->type() == QEvent::Resize) TraceCourbe();
    if (evenement->type() == QEvent::MouseButtonRelease) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        // A Ctrl+right-button release on any filtered label, the curve included, is consumed. Only
        // the date, time and stabilisation labels act on it.
        if (souris->button() == Qt::RightButton && (souris->modifiers() & Qt::ControlModifier)) {
            if (objet == dateEffet_ || objet == heureEffet_) DateEffetMouseUp();
            else if (objet == stabilisation_) StabilisationMouseUp();
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

// --- Filling -----------------------------------------------------------------------

void TEssaiEtanchForm::Vide() {
    // The equipment group stays enabled; it only holds labels.
    for (QGroupBox* g : {groupeOuvrage_, groupeLocalisation_, groupeTest_, groupeConditions_}) g->setEnabled(false);
    for (QLineEdit* e : {editCommune_, editRue_, editOperateur_, reg1_, reg2_, refBranch_, longTotal_, long_, diam_,
                         coteA_, coteB_})
        e->clear();
    for (QComboBox* c : {cbSituation_, comboMater_, comboMeteo_}) c->setEditText(QString());
    // Index -1 leaves these lists without a selection. The lists below go back to their first
    // item.
    for (QComboBox* c : {cbSituation_, comboMater_, comboTypeReseau_}) c->setCurrentIndex(-1);
    for (QComboBox* c : {comboEcoulement_, comboMeteo_, comboVoirie_, comboRemblai_}) c->setCurrentIndex(0);
    for (QLabel* l : {nbBranchTest_, serNumTesteur_, serNumCapteur_, etalonnage_, proto_, dateEffet_, heureEffet_,
                      pTest_, pDiff_, dureTest_, stabilisation_, status_, pFinale_, tFinal_})
        l->clear();
    for (QCheckBox* c : {cbImpregnation_, cbTempInfZero_, cbSousNappe_}) c->setChecked(false);
    // With no test, the depth field is disabled and the branch button hidden, whatever the last
    // test's kind showed.
    editProfNappe_->setEnabled(false);
    editProfNappe_->clear();
    boutonBranchTest_->hide();
    memoObs_->clear();
    EffaceCourbe();
}

void TEssaiEtanchForm::ChargeEssai() {
    // Every signal the filling below fires happens inside this bracket. FinRemplissage gets the
    // snapshot of the filled controls, or nullopt when there is no test.
    regles_.DebutRemplissage();
    btnSauveDonnees_->setVisible(modeDebug_);
    btnChargeDonnees_->setVisible(modeDebug_);
    const TTest* t = rapport_.TestCourant();
    if (!t) {
        Vide();
        regles_.FinRemplissage(std::nullopt);
        return;
    }
    for (QGroupBox* g : {groupeOuvrage_, groupeLocalisation_, groupeTest_, groupeConditions_}) g->setEnabled(true);

    const ValeursFeuille valeurs = ValeursDe(*t);
    const auto liaisons = Liaisons();
    // Values come in Liaisons() order, matching controles_.
    for (std::size_t i = 0; i < liaisons.size(); ++i) Montre(controles_[i], liaisons[i].genre, valeurs[i]);
    // Set here because CBSousNappeChange returns early while the sheet is being filled.
    editProfNappe_->setEnabled(cbSousNappe_->isChecked());
    serNumTesteur_->setText(Q(t->NumConsole));
    serNumCapteur_->setText(Q(t->NumCapteur));
    etalonnage_->setText(Q(t->DateEtalonnage));
    proto_->setText(Q(t->Methode));
    dateEffet_->setText(Q(t->DateTest));
    heureEffet_->setText(Q(t->HeureTest));
    pTest_->setText(Q(t->PressionDepart) + QStringLiteral(" mB"));
    stabilisation_->setText(Q(t->Stabilisation));
    status_->setText(Q(t->Resultat));
    CouleurResultat(t->Resultat);

    // Runs after the values, so the kind's labels, visibility and test block replace anything that
    // came from the previous test.
    AppliqueGenre(*t);

    // Shows the start of each long text rather than its end.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setCursorPosition(0);
    TraceCourbe();
    // Taken last, so the snapshot holds every control exactly as loaded.
    regles_.FinRemplissage(Instantane());
}

void TEssaiEtanchForm::AppliqueGenre(const TTest& t) {
    const std::optional<PresentationFeuille> p = PresentationDe(t);
    // PresentationDe gives nothing for a kind without a structure.
    if (!p) {
        // A kind without a structure keeps the layout of the test shown
        // before, but none of that test's figures.
        nameLong_->setText(Q(kLongueurTotale));
        nameLongTest_->setText(Q(kLongueurTestee));
        for (QLabel* l : {pDiff_, dureTest_, pFinale_, tFinal_}) l->clear();
        return;
    }
    groupeOuvrage_->setTitle(Q(p->titreGroupe));
    nameReg1_->setText(Q(p->libelleRegard1));
    nameReg2_->setVisible(p->regard2);
    reg2_->setVisible(p->regard2);
    nameBranc_->setText(Q(p->libelleReference));
    nbBranchTest_->setText(Q(p->branchements));
    // The count and the typed reference share a cell; exactly one of them is visible.
    nbBranchTest_->setVisible(!p->referenceSaisie);
    refBranch_->setVisible(p->referenceSaisie);
    boutonBranchTest_->setVisible(p->boutonBranchements);
    nameLong_->setText(Q(p->libelleLongueurTotale));
    nameLongTest_->setText(Q(p->libelleLongueurTestee));
    for (QWidget* w : std::initializer_list<QWidget*>{nameLong_, nameLongTest_, long_, longTotal_})
        w->setVisible(p->longueurs);
    nameDiam_->setVisible(p->diametre);
    diam_->setVisible(p->diametre);
    for (QWidget* w : std::initializer_list<QWidget*>{nameDims_, nameDims2_, coteA_, coteB_}) w->setVisible(p->cotes);
    AfficheBlocTest(p->test);
}

void TEssaiEtanchForm::AfficheBlocTest(const BlocTest& bloc) {
    groupeTest_->setTitle(Q(bloc.titre));
    namePDiff_->setText(Q(bloc.libelleTolerance));
    pDiff_->setText(Q(bloc.tolerance));
    dureTest_->setText(Q(bloc.duree));
    namePFinale_->setText(Q(bloc.libelleFinale));
    pFinale_->setText(Q(bloc.finale));
    tFinal_->setText(Q(bloc.dureeFinale));
    // The whole final row appears or disappears together. The rows above keep their height because
    // of the minimum set in ConstruitTest.
    for (QWidget* w : std::initializer_list<QWidget*>{namePFinale_, pFinale_, nameTFinal_, tFinal_})
        w->setVisible(bloc.ligneFinale);
}

void TEssaiEtanchForm::CouleurResultat(const std::string& resultat) {
    QColor couleur = Qt::black;
    // Green for a conforming result, red for the four failure verdicts, black for anything else,
    // an empty verdict included.
    if (resultat == kConforme) couleur = kVert;
    else if (resultat == kNonConforme || resultat == kPressurisationImpossible || resultat == kNonMaintienPression ||
             resultat == kInterruptionOperateur)
        couleur = kRouge;
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, couleur);
    status_->setPalette(p);
}

// A null test gives a blank white image of the label's size.
void TEssaiEtanchForm::EffaceCourbe() { DessineImage(nullptr); }

void TEssaiEtanchForm::TraceCourbe() { DessineImage(rapport_.TestCourant()); }

void TEssaiEtanchForm::DessineImage(const TTest* t) {
    // The size is in logical pixels. The device ratio lets ImageDeCourbe draw at the screen's real
    // resolution.
    graphTest_->setPixmap(QPixmap::fromImage(ImageDeCourbe(t, graphTest_->size(), graphTest_->devicePixelRatioF())));
}

// --- Storing -----------------------------------------------------------------------

ValeursFeuille TEssaiEtanchForm::Instantane() const {
    // One value per binding, in Liaisons() order, read according to each control's genre.
    ValeursFeuille valeurs;
    const auto liaisons = Liaisons();
    for (std::size_t i = 0; i < liaisons.size(); ++i) valeurs.push_back(Lit(controles_[i], liaisons[i].genre));
    return valeurs;
}

void TEssaiEtanchForm::SauveEssai() {
    // A diameter typed alone, or "Ouvrage sous nappe" ticked alone, reaches
    // the test only here, when the page is left: the dossier is then
    // modified too, or closing the program would drop it without a word.
    ValeursFeuille valeurs = Instantane();
    // Sauve reports whether anything reached the test. Only then is the dossier marked modified.
    if (regles_.Sauve(valeurs, rapport_.TestCourant())) MarqueModifie(std::move(valeurs));
}

void TEssaiEtanchForm::MarqueModifie() { MarqueModifie(Instantane()); }

// The snapshot kept by regles_ becomes the reference for the next comparison. Observers learn of
// the change through DossierModifie.
void TEssaiEtanchForm::MarqueModifie(ValeursFeuille valeurs) {
    rapport_.Modifie = true;
    regles_.Retient(std::move(valeurs));
    emit DossierModifie();
}

// Any bound control's change reads the whole sheet, not just that control. regles_ decides whether
// it is stored.
void TEssaiEtanchForm::EditChange() {
    ValeursFeuille valeurs = Instantane();
    if (regles_.Stocke(valeurs, rapport_.TestCourant())) MarqueModifie(std::move(valeurs));
}

void TEssaiEtanchForm::CBSousNappeChange() {
    // Showing a test toggles the box without being a user change.
    if (regles_.EnRemplissage()) return;
    const bool coche = cbSousNappe_->isChecked();
    editProfNappe_->setEnabled(coche);
    // ChangeSousNappe decides from the new tick and whether the depth is empty: do nothing, clear
    // the depth, or store the sheet.
    switch (ChangeSousNappe(coche, editProfNappe_->text().isEmpty())) {
        case SuiteSousNappe::Rien: break;
        case SuiteSousNappe::VideProfondeur: editProfNappe_->clear(); break;
        case SuiteSousNappe::Stocke: EditChange(); break;
    }
}

// --- Commands ----------------------------------------------------------------------

void TEssaiEtanchForm::BoutonBranchTestClick() {
    TTest* t = rapport_.TestCourant();
    // Nothing happens when there is no test or when Edite returns false. On success the count
    // label is refreshed from the test.
    if (!t || !dlgBranch_->Edite(*t)) return;
    nbBranchTest_->setText(Q(t->NbBranchements));
    MarqueModifie();
}

void TEssaiEtanchForm::BtnRelancerTestClick() {
    TTest* t = rapport_.TestCourant();
    if (!t) return;
    // A test that can be modified as a water test goes to that service instead of a new air run.
    if (EstModifiableALEau(*t)) {
        if (services_.ModifierTestEau) services_.ModifierTestEau();
        return;
    }
    // Nothing is asked, nor cleared, when no run can start.
    if (services_.LiaisonPrete && !services_.LiaisonPrete()) return;
    // Enter keeps the test as it is. The run replaces the date, the verdict
    // and the samples only once it has started.
    if (dialogues_.Message(GenreMessage::Avertissement, kQuestionRelance, {Bouton::Ok, Bouton::Annuler},
                           Bouton::Annuler) != Bouton::Ok)
        return;
    if (services_.LancerTest) services_.LancerTest();
}

void TEssaiEtanchForm::DateEffetMouseUp() {
    TTest* t = rapport_.TestCourant();
    if (!t) return;
    const QString texteDate = Q(t->DateTest);
    // A one- or two-digit day and month are both accepted. An unparsable date is reported with the
    // text as stored.
    const QDate date = QDate::fromString(texteDate.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!date.isValid()) {
        dialogues_.Erreur(QStringLiteral("« %1 » n'est pas une date correcte.").arg(texteDate));
        return;
    }
    const QString texteHeure = Q(t->HeureTest).trimmed();
    // Seconds are optional: "14:05" is read as 14:05:00.
    QTime heure = QTime::fromString(texteHeure, QStringLiteral("H:m:s"));
    if (!heure.isValid()) heure = QTime::fromString(texteHeure, QStringLiteral("H:m"));
    if (!heure.isValid()) {
        dialogues_.Erreur(QStringLiteral("« %1 » n'est pas une heure correcte.").arg(Q(t->HeureTest)));
        return;
    }
    dlgDate_->Prepare(texteDate, date, heure);
    if (dlgDate_->exec() != QDialog::Accepted) return;
    // The test may have changed while the dialog was open.
    t = rapport_.TestCourant();
    if (!t) return;
    // The new date and time are always written zero-padded, in the formats the dialog displays.
    t->DateTest = S(dlgDate_->Date().toString(kFormatDate));
    t->HeureTest = S(dlgDate_->Heure().toString(kFormatHeure));
    dateEffet_->setText(Q(t->DateTest));
    heureEffet_->setText(Q(t->HeureTest));
    MarqueModifie();
}

void TEssaiEtanchForm::StabilisationMouseUp() {
    TTest* t = rapport_.TestCourant();
    if (!t) return;
    // The Ctrl+right-click on the stabilisation label sets this fixed text and marks the dossier
    // modified.
    t->Stabilisation = "5mn 0s";
    stabilisation_->setText(Q(t->Stabilisation));
    MarqueModifie();
}

// --- Sample file (debug mode) -------------------------------------------------

QString TEssaiEtanchForm::FichierMesures() const {
    // The name is the dossier file name, a dot, the current test index and ".csv": "X.QRV" with
    // index 2 gives "X.QRV.2.csv".
    return Q(rapport_.NomFichier) + QLatin1Char('.') + QString::number(rapport_.IndexCourant()) +
           QStringLiteral(".csv");
}

void TEssaiEtanchForm::BtnSauveDonneesClick() {
    const TTest* t = rapport_.TestCourant();
    if (!t) return;
    const int n = t->NbMesuresValides();
    // The first line holds the count. Then one valid sample per line, with two decimals and a
    // comma: 12.5 becomes "12,50". Lines end with CRLF.
    std::string contenu = std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        std::string v = FormatReel("%2.2f", static_cast<double>(t->Mesures[static_cast<std::size_t>(i)]));
        std::replace(v.begin(), v.end(), '.', ',');
        contenu += v + "\r\n";
    }
    const QString chemin = FichierMesures();
    std::string erreur;
    // A write failure is only reported; the test is not touched.
    if (!EcritFichierSur(S(chemin), contenu, erreur))
        dialogues_.Erreur(QStringLiteral("Impossible d'écrire le fichier des mesures %1 :\r\n%2").arg(chemin, Q(erreur)));
}

void TEssaiEtanchForm::BtnChargeDonneesClick() {
    TTest* t = rapport_.TestCourant();
    if (!t) return;
    const QString chemin = FichierMesures();
    std::string octets, erreur;
    if (!LitFichier(S(chemin), octets, erreur)) {
        dialogues_.Erreur(QStringLiteral("Impossible de lire le fichier des mesures %1 :\r\n%2").arg(chemin, Q(erreur)));
        return;
    }
    const std::vector<std::string_view> lignes = DecoupeLignes(octets);

    // A file with no lines, or whose first line is not a whole number of at least 0, is refused
    // before the test changes.
    const auto n = lignes.empty() ? std::nullopt : LitEntier(lignes[0]);
    if (!n || *n < 0) {
        dialogues_.Erreur(QStringLiteral("Le fichier des mesures %1 ne commence pas par un nombre de mesures.")
                              .arg(chemin));
        return;
    }
    // The store's size is the capacity the run gave the test: a file that
    // holds more samples is refused as a whole.
    if (static_cast<unsigned long long>(*n) > t->Mesures.size()) {
        dialogues_.Erreur(QStringLiteral("Le fichier des mesures %1 contient %2 mesures ; ce test ne peut en "
                                         "contenir que %3.\r\nLes mesures du test n'ont pas été modifiées.")
                              .arg(chemin, QString::number(*n), QString::number(t->Mesures.size())));
        return;
    }

    // The part of the store that the file does not fill holds zeros, where the
    // curve ends.
    std::fill(t->Mesures.begin(), t->Mesures.end(), 0.0f);
    // The count follows the samples stored so far, so a stop part-way leaves the test consistent
    // with what was read.
    t->NbMesures = 0;
    const int total = static_cast<int>(*n);
    for (int i = 0; i < total; ++i) {
        const std::size_t numero = static_cast<std::size_t>(i) + 1;  // 0-based line of sample i
        std::optional<double> v;
        std::string texte;
        // A line past the end of the file leaves v empty and is reported as the file stopping.
        if (numero < lignes.size()) {
            texte = std::string(lignes[numero]);
            std::string point = texte;
            // The comma decimals written by BtnSauveDonneesClick are turned back into points for
            // LitNombre.
            std::replace(point.begin(), point.end(), ',', '.');
            v = LitNombre(point);
        }
        // A sample is a single-precision float: a number beyond its range
        // (about ±3.4e38) would be kept as infinite, and is a faulty line.
        const bool horsLimites = v && !std::isfinite(static_cast<float>(*v));
        // On error, the samples read so far are kept and drawn. With a count of 10 and a bad fifth
        // line, 3 samples stay and the message says "ligne 5" and "3 mesures sur 10".
        if (!v || horsLimites) {
            t->NbMesures = i;
            TraceCourbe();
            QString raison;
            // The file's line count is reported as the line where it stops.
            if (numero >= lignes.size())
                raison = QStringLiteral("le fichier s'arrête à la ligne %1").arg(lignes.size());
            else if (horsLimites)
                raison = QStringLiteral("la ligne %1 est hors des limites d'une mesure : « %2 »")
                             .arg(numero + 1)
                             .arg(Q(texte));
            else
                raison = QStringLiteral("la ligne %1 n'est pas un nombre : « %2 »").arg(numero + 1).arg(Q(texte));
            dialogues_.Erreur(QStringLiteral("Fichier des mesures %1 : %2.\r\n%3 mesures sur %4 ont été lues.")
                                  .arg(chemin, raison, QString::number(i), QString::number(total)));
            return;
        }
        t->Mesures[static_cast<std::size_t>(i)] = static_cast<float>(*v);
        t->NbMesures = i + 1;
    }
    // The final pressure is taken from the last sample, only when at least one was read. An error
    // return above leaves it unchanged.
    if (total > 0) {
        t->PressionFinale = TextePression(t->Mesures[static_cast<std::size_t>(total - 1)]);
        pFinale_->setText(Q(t->PressionFinale) + QStringLiteral(" mB"));
    }
    TraceCourbe();
}

}  // namespace qrv

#include "moc_essaietanchform.cpp"
