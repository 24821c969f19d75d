/*
 * Builds the water test entry dialog and keeps its controls in step with a SaisieEau, plus a small
 * dialog that edits a test's remarks. The constructor lays out three group boxes, sets the tab
 * order and connects the signals. Each user edit passes its text to the matching SaisieEau call,
 * and the kind, method and verdict controls pass their choices the same way. After each of these,
 * Affiche writes every derived text, colour and visibility back. While FormShow and Affiche set
 * controls they raise affichage_, so the index and value signals those sets emit are ignored.
 * Execute loads the record through FormShow and runs the dialog. An accepted OK then writes the
 * controls and SaisieEau into the record through EcritRecord.
 */
#include "saisietesteauform.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "dialogues.h"
#include "editbranchdlg.h"
#include "qtexte.h"

namespace qrv {
namespace {

// This window's own lists, shorter than the air test's.
constexpr std::array<std::string_view, 8> kSituationsEau = {
    "en domaine privé", "en élévation",     "sous accotement", "sous chaussée",
    "sous espace vert", "sous immeuble",    "sous trottoir",   "sous voie ferrée"};
// Both lists are shown sorted through Triee, whatever their order here.
constexpr std::array<std::string_view, 7> kMateriauxEau = {"Amiante ciment", "Béton", "Béton armé", "Fonte",
                                                           "Grès",           "PHED",  "PVC"};

// The colours of verdicts, red-marked values and the Branchement field's background; the green is
// a dark one.
const QColor kRouge(0xFF, 0x00, 0x00);
const QColor kVert(0x00, 0x80, 0x00);
const QColor kNoir(0x00, 0x00, 0x00);
const QColor kArgent(0xC0, 0xC0, 0xC0);
const QColor kBlanc(0xFF, 0xFF, 0xFF);

// Used by Champ by default. Commune and Rue pass 0 to keep a free width.
constexpr int kLargeurNombre = 80;  // the numeric fields, in pixels

QColor CouleurDe(CouleurVerdict c) {
    switch (c) {
        case CouleurVerdict::Vert: return kVert;
        case CouleurVerdict::Rouge: return kRouge;
        case CouleurVerdict::Noir: break;
    }
    return kNoir;
}

void Couleur(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    // Setting the palette is skipped when the colour already matches, so the repeated Affiche
    // calls change nothing needlessly.
    QPalette p = w->palette();
    if (p.color(role) == c) return;
    p.setColor(role, c);
    w->setPalette(p);
}

// Writes a line edit only when its text differs, so that typing keeps the
// cursor where it is.
void Ecrit(QLineEdit* e, const std::string& texte) {
    // Q's conversion runs on both sides: a field typed as "1,5" and a model holding "1.5" differ,
    // and the field is rewritten.
    if (e->text() != Q(texte)) e->setText(Q(texte));
}

template <std::size_t N>
QStringList Triee(const std::array<std::string_view, N>& textes) {
    QStringList l;
    for (std::string_view t : textes) l << Q(t);
    // French collation compares accented letters with their base letter, so "Béton" sorts among
    // the B words rather than by byte value.
    QCollator ordre(QLocale(QLocale::French, QLocale::France));
    std::sort(l.begin(), l.end(), ordre);
    return l;
}

// An editable, sorted list that takes free text without adding it.
QComboBox* ListeLibre(QWidget* parent, const char* nom, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nom));
    c->setEditable(true);
    // With NoInsert, Enter on free text keeps the text in the edit line but never adds it to the
    // list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

// Selects the item of that text, or shows the text as typed.
void ChoisitTexte(QComboBox* c, const std::string& texte) {
    const int i = c->findText(Q(texte));
    if (i >= 0) c->setCurrentIndex(i);
    // The edit text is set in both cases, so text outside the list shows exactly as stored.
    c->setEditText(Q(texte));
}

QLineEdit* Champ(QWidget* parent, const char* nom, int largeur = kLargeurNombre) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    // A width of 0 or less leaves the field free to stretch with its grid column.
    if (largeur > 0) e->setFixedWidth(largeur);
    return e;
}

QLabel* Libelle(QWidget* parent, const QString& texte, const char* nom = nullptr) {
    auto* l = new QLabel(texte, parent);
    if (nom) l->setObjectName(QLatin1String(nom));
    return l;
}

// Several controls side by side in one cell of a grid.
QHBoxLayout* Rangee(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets) h->addWidget(w);
    // The trailing stretch keeps the row's controls packed to the left of the cell.
    h->addStretch(1);
    return h;
}

}  // namespace

// --- Remarks ---------------------------------------------------------------------

TRemarquesTestDlg::TRemarquesTestDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Remarques et observations sur le test"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoObs"));
    // Tab moves focus out of the memo instead of inserting a tab character.
    memo_->setTabChangesFocus(true);
    memo_->setMinimumSize(460, 200);
    auto* boutons = new QDialogButtonBox(this);
    auto* ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelBtn"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(memo_);
    v->addWidget(boutons);
    FiltreSaisieCp1252(this);
}

// Cancel returns false and leaves `lignes` untouched; OK replaces them with the memo's lines.
bool TRemarquesTestDlg::Edite(TMaStringList& lignes) {
    memo_->setPlainText(TexteDeLignes(lignes));
    memo_->setFocus();
    if (exec() != QDialog::Accepted) return false;
    lignes = LignesDeTexte(memo_->toPlainText());
    return true;
}

// --- The window ------------------------------------------------------------------

TSaisieTestEau::TSaisieTestEau(Dialogues& dialogues, QWidget* parent) : QDialog(parent), dialogues_(dialogues) {
    setWindowTitle(QStringLiteral("Saisie d'un test à l'eau"));
    // The branch list and remarks dialogs are created once, as children, and reused by each
    // Execute.
    branches_ = new TEditBranchDlg(dialogues_, this);
    remarques_ = new TRemarquesTestDlg(this);

    // The Construit calls create the widgets that OrdreTabulation, Relie and the ChampDecimal loop
    // below then use. They must run first, or those calls would meet null pointers.
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(ConstruitSite());
    gauche->addWidget(ConstruitOuvrage());
    gauche->addStretch(1);
    auto* colonnes = new QHBoxLayout;
    colonnes->addLayout(gauche);
    auto* droite = new QVBoxLayout;
    droite->addWidget(ConstruitTest());
    droite->addStretch(1);
    colonnes->addLayout(droite);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    annuler_ = new QPushButton(QStringLiteral("Annuler"), this);
    annuler_->setObjectName(QStringLiteral("CancelBtn"));
    // With auto-default off on the other buttons, Enter in any field triggers OK.
    annuler_->setAutoDefault(false);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(ok_);
    bas->addWidget(annuler_);

    auto* v = new QVBoxLayout(this);
    v->addLayout(colonnes);
    v->addLayout(bas);

    OrdreTabulation();
    Relie();
    for (QLineEdit* nombre : {longueur_, diametre_, coteA_, coteB_, nappe_, pression_, appointTolere_, duree_, mesure_})
        ChampDecimal(nombre);
    FiltreSaisieCp1252(this);
}

QGroupBox* TSaisieTestEau::ConstruitSite() {
    auto* g = new QGroupBox(QStringLiteral("Site"), this);
    commune_ = Champ(g, "EditCommune", 0);
    rue_ = Champ(g, "EditRue", 0);
    auto* grille = new QGridLayout(g);
    grille->addWidget(Libelle(g, QStringLiteral("Commune :")), 0, 0);
    grille->addWidget(commune_, 0, 1);
    grille->addWidget(Libelle(g, QStringLiteral("Rue :")), 1, 0);
    grille->addWidget(rue_, 1, 1);
    return g;
}

QGroupBox* TSaisieTestEau::ConstruitOuvrage() {
    ouvrage_ = new QGroupBox(this);
    ouvrage_->setObjectName(QStringLiteral("GroupeOuvrage"));
    QGroupBox* g = ouvrage_;
    // The first label's text and the group title depend on the kind; AffichePresentation fills
    // them.
    labRegard1_ = Libelle(g, QString(), "LabVisit1");
    regard1_ = ListeLibre(g, "CBVisit1");
    labRegard2_ = Libelle(g, QStringLiteral("Au regard :"), "LabVisit2");
    regard2_ = ListeLibre(g, "CBVisit2");
    branchement_ = Champ(g, "NbBranchTest");
    branchement_->setAutoFillBackground(true);
    boutonBranches_ = new QPushButton(QStringLiteral("Visualiser / Modifier"), g);
    boutonBranches_->setObjectName(QStringLiteral("BoutonBranchTest"));
    boutonBranches_->setAutoDefault(false);
    situation_ = ListeLibre(g, "CBSituation", Triee(kSituationsEau));
    materiau_ = ListeLibre(g, "ComboMater", Triee(kMateriauxEau));
    labLongueur_ = Libelle(g, QString(), "LabLong");
    longueur_ = Champ(g, "Long");
    diametre_ = Champ(g, "Diam");
    coteA_ = Champ(g, "CoteA");
    coteB_ = Champ(g, "CoteB");
    impregnation_ = new QCheckBox(QStringLiteral("Imprégnation"), g);
    impregnation_->setObjectName(QStringLiteral("CBImpregnation"));
    nappe_ = Champ(g, "Napp");

    auto* grille = new QGridLayout(g);
    int ligne = 0;
    // Each call fills one grid row and moves `ligne` to the next, so the order of the calls below
    // is the order of the rows.
    const auto ajoute = [&](QWidget* libelle, QWidget* champ) {
        grille->addWidget(libelle, ligne, 0);
        grille->addWidget(champ, ligne++, 1);
    };
    const auto ajouteRangee = [&](QWidget* libelle, std::initializer_list<QWidget*> champs) {
        grille->addWidget(libelle, ligne, 0);
        grille->addLayout(Rangee(champs), ligne++, 1);
    };
    ajoute(labRegard1_, regard1_);
    ajoute(labRegard2_, regard2_);
    ajouteRangee(Libelle(g, QStringLiteral("Branchement :")), {branchement_, boutonBranches_});
    ajoute(Libelle(g, QStringLiteral("Situation :")), situation_);
    ajoute(Libelle(g, QStringLiteral("Matériau :")), materiau_);
    ajouteRangee(labLongueur_, {longueur_});
    ajouteRangee(Libelle(g, QStringLiteral("Diamètre (mm) :")),
                 {diametre_, Libelle(g, QStringLiteral("ou")), coteA_, Libelle(g, QStringLiteral("x")), coteB_});
    // The check box sits alone in the field column, with no label beside it.
    grille->addWidget(impregnation_, ligne++, 1);
    ajouteRangee(Libelle(g, QStringLiteral("Hauteur nappe phréatique (m) :")), {nappe_});
    grille->setColumnStretch(1, 1);
    return g;
}

QGroupBox* TSaisieTestEau::ConstruitTest() {
    auto* g = new QGroupBox(QStringLiteral("Test à l'eau"), this);
    // These create siBranch_, typeTest_, upDown_ and the other widgets the grid below places, so
    // they must run before it.
    ConstruitChoix(g);
    ConstruitMesures(g);
    ConstruitVerdict(g);

    // "Surface mouillée (" avec/sans "branchements ) :", one label in three.
    auto* libelleSurface = new QHBoxLayout;
    // The surface label is split in three labels so the middle word can turn red alone when
    // branches count.
    libelleSurface->setSpacing(3);
    libelleSurface->addWidget(Libelle(g, QStringLiteral("Surface mouillée (")));
    libelleSurface->addWidget(siBranch_);
    libelleSurface->addWidget(Libelle(g, QStringLiteral("branchements ) :")));
    libelleSurface->addStretch(1);

    auto* grille = new QGridLayout(g);
    int ligne = 0;
    const auto ajoute = [&](QWidget* libelle, std::initializer_list<QWidget*> champs) {
        grille->addWidget(libelle, ligne, 0);
        grille->addLayout(Rangee(champs), ligne++, 1);
    };
    ajoute(Libelle(g, QStringLiteral("Type :")), {typeTest_});
    ajoute(Libelle(g, QStringLiteral("Protocole :")), {protocole_});
    ajoute(Libelle(g, QStringLiteral("Date d'effet :")), {date_, Libelle(g, QStringLiteral("à")), heure_});
    ajoute(labPression_, {pression_, theorique_});
    // This row's label cell holds a layout rather than a single label.
    grille->addLayout(libelleSurface, ligne, 0);
    grille->addWidget(surface_, ligne++, 1);
    ajoute(Libelle(g, QStringLiteral("Appoint en eau toléré (l) :")), {appointTolere_, taux_});
    ajoute(Libelle(g, QStringLiteral("Durée du test (min) :")), {duree_});
    ajoute(labMesure_, {mesure_, labApres_, apres_, volume_});
    ajoute(Libelle(g, QStringLiteral("Résultat :")), {upDown_, statut_});
    grille->addWidget(boutonRemarques_, ligne++, 0, Qt::AlignLeft);
    grille->setColumnStretch(1, 1);
    return g;
}

// The kind and the method, each list item carrying the text it stores; the
// date and time of the test, in French.
void TSaisieTestEau::ConstruitChoix(QGroupBox* g) {
    typeTest_ = new QComboBox(g);
    typeTest_->setObjectName(QStringLiteral("CBTypeTest"));
    // Each item shows its creation text and carries the kind string as data. Affiche and
    // CBTypeTestChange find and read items through that data, not through the shown text.
    for (const GenreEssai* genre : GenresProposes(Milieu::Eau)) typeTest_->addItem(Q(genre->creation), Q(genre->typeTest));
    protocole_ = new QComboBox(g);
    protocole_->setObjectName(QStringLiteral("CBProtocole"));
    for (const MethodeEssai* m : MethodesProposees(Milieu::Eau)) protocole_->addItem(Q(m->libelle), Q(m->chaine));

    date_ = new QDateEdit(g);
    date_->setObjectName(QStringLiteral("DateEffet"));
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date_->setCalendarPopup(true);
    // The French locale gives French month and day names, in the field and in its calendar popup.
    const QLocale francais(QLocale::French, QLocale::France);
    date_->setLocale(francais);
    date_->calendarWidget()->setLocale(francais);
    heure_ = new QTimeEdit(g);
    heure_->setObjectName(QStringLiteral("HeureEffet"));
    heure_->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    heure_->setLocale(francais);
}

// The test pressure, the surfaces and additions, the duration and the measure.
void TSaisieTestEau::ConstruitMesures(QGroupBox* g) {
    labPression_ = Libelle(g, QStringLiteral("Pression de test (mB) :"), "LabPTest");
    pression_ = Champ(g, "PTest");
    theorique_ = Libelle(g, QString(), "LabPresTheorique");
    siBranch_ = Libelle(g, QString(), "LabSiBranch");
    surface_ = Libelle(g, QString(), "LabSurfaceMouillee");
    appointTolere_ = Champ(g, "PDiff");
    taux_ = Libelle(g, QString(), "LabTaux");
    duree_ = Champ(g, "DureTest");
    labMesure_ = Libelle(g, QString(), "LabPFinale");
    mesure_ = Champ(g, "PFinale");
    labApres_ = Libelle(g, QStringLiteral("après :"), "LabApres");
    apres_ = Libelle(g, QString(), "TFinal");
    volume_ = Libelle(g, QString(), "LabVolumExfiltr");
    // The verdict shows or hides the measure's row: hidden, the row keeps its
    // place, so that the verdict's up-down below it stays under the mouse.
    for (QWidget* w : std::initializer_list<QWidget*>{labMesure_, mesure_, labApres_, apres_, volume_}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

// The verdict's up-down, its text and the remarks button.
void TSaisieTestEau::ConstruitVerdict(QGroupBox* g) {
    // A short scroll bar stands in for an up-down. Its value is the verdict position itself, 1 to
    // 6.
    upDown_ = new QScrollBar(Qt::Vertical, g);
    upDown_->setObjectName(QStringLiteral("UpDownStatus"));
    upDown_->setRange(1, kPositionsVerdict);
    upDown_->setSingleStep(1);
    upDown_->setPageStep(1);
    // As an up-down: the upper arrow and the Up key move towards 6.
    upDown_->setInvertedAppearance(true);
    upDown_->setInvertedControls(false);
    upDown_->setFocusPolicy(Qt::StrongFocus);
    const int largeur = std::max(upDown_->sizeHint().width(), 16);
    // The scroll bar is at least 16 pixels wide and twice as tall as wide, so both arrows fit.
    upDown_->setFixedSize(largeur, 2 * largeur);
    statut_ = Libelle(g, QString(), "Status");
    QFont gras = statut_->font();
    gras.setBold(true);
    statut_->setFont(gras);
    // As wide as the longest verdict: the window keeps its size, and its
    // buttons their place, whatever the verdict.
    int plusLong = 0;
    for (int position = 1; position <= kPositionsVerdict; ++position)
        plusLong = std::max(plusLong, statut_->fontMetrics().horizontalAdvance(Q(ChaineVerdict(position))));
    statut_->setMinimumWidth(plusLong);
    boutonRemarques_ = new QPushButton(QStringLiteral("Remarques"), g);
    boutonRemarques_->setObjectName(QStringLiteral("BtnObservTest"));
    boutonRemarques_->setAutoDefault(false);
}

void TSaisieTestEau::OrdreTabulation() {
    // Each pair is chained to the next, 25 widgets in all; Cancel follows OK.
    const std::array<QWidget*, 25> ordre = {
        commune_, rue_,       regard1_,        regard2_,    branchement_, boutonBranches_, situation_,
        materiau_, longueur_, diametre_,       coteA_,      coteB_,       impregnation_,   nappe_,
        typeTest_, protocole_, date_,          heure_,      pression_,    appointTolere_,  duree_,
        mesure_,  upDown_,    boutonRemarques_, ok_};
    for (std::size_t i = 1; i < ordre.size(); ++i) setTabOrder(ordre[i - 1], ordre[i]);
    setTabOrder(ok_, annuler_);
}

void TSaisieTestEau::Relie() {
    const auto suit = [this](QLineEdit* e, auto change) {
        // textEdited fires only on the user's edits, not on setText, so Affiche writing the fields
        // back triggers no new change.
        connect(e, &QLineEdit::textEdited, this, [this, change](const QString& t) {
            (saisie_.*change)(S(t));
            Affiche();
        });
    };
    suit(longueur_, &SaisieEau::ChangeLongueur);
    suit(diametre_, &SaisieEau::ChangeDiametre);
    suit(coteA_, &SaisieEau::ChangeCoteA);
    suit(coteB_, &SaisieEau::ChangeCoteB);
    suit(mesure_, &SaisieEau::ChangeMesure);
    suit(duree_, &SaisieEau::ChangeDuree);
    suit(pression_, &SaisieEau::ChangePressionTest);
    suit(appointTolere_, &SaisieEau::ChangeAppointTolere);
    suit(branchement_, &SaisieEau::ChangeBranchement);
    // currentIndexChanged also fires when Affiche sets the index, hence the affichage_ guard on
    // this and the two signals below.
    connect(typeTest_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!affichage_) CBTypeTestChange(i);
    });
    connect(protocole_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!affichage_) CBProtocoleChange(i);
    });
    connect(upDown_, &QScrollBar::valueChanged, this, [this](int position) {
        if (!affichage_) UpDownStatusClick(position);
    });
    connect(boutonBranches_, &QPushButton::clicked, this, &TSaisieTestEau::BoutonBranchTestClick);
    connect(boutonRemarques_, &QPushButton::clicked, this, &TSaisieTestEau::BtnObservTestClick);
    connect(ok_, &QPushButton::clicked, this, &TSaisieTestEau::OKBtnClick);
    connect(annuler_, &QPushButton::clicked, this, &QDialog::reject);
}

int TSaisieTestEau::Execute(TTest& test) {
    // FormShow runs before test_ is set, and test_ is cleared after exec, so an OK outside Execute
    // does nothing.
    FormShow(test);
    test_ = &test;
    const int resultat = exec();
    test_ = nullptr;
    return resultat;
}

void TSaisieTestEau::FormShow(const TTest& test) {
    // FormShow raises affichage_ while it sets controls, then lowers it before Charge; Affiche
    // raises it again on its own.
    affichage_ = true;
    commune_->setText(Q(test.Commune));
    rue_->setText(Q(test.Adresse));
    const QDate date = QDate::fromString(Q(test.DateTest), QStringLiteral("dd/MM/yyyy"));
    // A missing or malformed date or time opens as the current date or time.
    date_->setDate(date.isValid() ? date : QDate::currentDate());
    const QTime heure = QTime::fromString(Q(test.HeureTest), QStringLiteral("hh:mm:ss"));
    heure_->setTime(heure.isValid() ? heure : QTime::currentTime());
    // Each manhole list holds only the record's own text as its single item.
    for (auto [liste, nom] : {std::pair{regard1_, &test.Regard1}, std::pair{regard2_, &test.Regard2}}) {
        liste->clear();
        liste->addItem(Q(*nom));
        liste->setEditText(Q(*nom));
    }
    ChoisitTexte(materiau_, test.Materiau);
    ChoisitTexte(situation_, test.Emplacement);
    // Only "AVEC" checks the box; EcritRecord writes back "AVEC" or "SANS".
    impregnation_->setChecked(test.Impregnation == "AVEC");
    nappe_->setText(Q(test.ProfNappe));
    affichage_ = false;
    // Remarks are edited on this copy and reach the record only through EcritRecord.
    observations_ = test.Observations;
    saisie_.Charge(test);
    Affiche();
    commune_->setFocus();
}

void TSaisieTestEau::CBTypeTestChange(int index) {
    // An index of -1 comes from an empty selection and changes nothing.
    if (index < 0) return;
    // The item data is a kind string taken from GenresProposes(Milieu::Eau), so GenreEauDe finds
    // it.
    saisie_.ChoisitGenre(*GenreEauDe(S(typeTest_->itemData(index).toString())));
    Affiche();
}

void TSaisieTestEau::CBProtocoleChange(int index) {
    if (index < 0) return;
    saisie_.ChoisitMethode(*MethodeEauDe(S(protocole_->itemData(index).toString())));
    Affiche();
}

void TSaisieTestEau::UpDownStatusClick(int position) {
    saisie_.ChoisitVerdict(position);
    Affiche();
}

void TSaisieTestEau::BoutonBranchTestClick() {
    // The list edits a copy; the window keeps what it returns until OK.
    TTest liste{Instant{}};
    liste.Branchements = saisie_.Branchements();
    liste.NbBranchements = saisie_.NbBranchementsFiche();
    // Confirmed or cancelled, the surface is recomputed. On OK, the returned slots and count
    // replace those kept, and the field shows the count.
    if (branches_->Edite(liste)) saisie_.RetientBranchements(liste);
    else saisie_.ListeBranchementsAnnulee();
    Affiche();
}

void TSaisieTestEau::BtnObservTestClick() { remarques_->Edite(observations_); }

void TSaisieTestEau::OKBtnClick() {
    if (test_ == nullptr) return;
    // A refusal shows the message and puts the focus on the measure, with nothing written.
    if (const auto erreur = saisie_.ErreurOK()) {
        dialogues_.Erreur(Q(*erreur));
        mesure_->setFocus();
        return;
    }
    // A question answered No leaves the dialog open with nothing written.
    if (const auto question = saisie_.QuestionOK();
        question && !dialogues_.OuiNonPrudent(GenreMessage::Avertissement, Q(*question)))
        return;
    EcritRecord(*test_);
    accept();
}

void TSaisieTestEau::EcritRecord(TTest& t) const {
    // The controls SaisieEau does not hold are written first; saisie_.Ecrit then writes its own
    // fields.
    t.DateTest = S(date_->date().toString(QStringLiteral("dd/MM/yyyy")));
    t.HeureTest = S(heure_->time().toString(QStringLiteral("hh:mm:ss")));
    t.Commune = S(commune_->text());
    t.Adresse = S(rue_->text());
    t.Regard1 = S(regard1_->currentText());
    t.Regard2 = S(regard2_->currentText());
    t.Materiau = S(materiau_->currentText());
    t.Emplacement = S(situation_->currentText());
    t.Impregnation = impregnation_->isChecked() ? "AVEC" : "SANS";
    t.ProfNappe = S(nappe_->text());
    t.Observations = observations_;
    saisie_.Ecrit(t);
}

void TSaisieTestEau::AffichePresentation() {
    // Titles, labels and visibility follow the work's description and the chosen method.
    const DescriptionOuvrage& o = saisie_.Ouvrage();
    ouvrage_->setTitle(Q(o.titreGroupe));
    labRegard1_->setText(Q(o.libelleRegard1));
    labRegard2_->setVisible(o.regard2);
    regard2_->setVisible(o.regard2);
    boutonBranches_->setVisible(o.listeBranchements);
    labLongueur_->setText(Q(saisie_.Genre().libelleLongueur));
    // "Branchement :" is typed (white) for a branch, read-only (silver) otherwise.
    branchement_->setReadOnly(!o.reference);
    Couleur(branchement_, QPalette::Base, o.reference ? kBlanc : kArgent);

    pression_->setReadOnly(!saisie_.PressionTestEditable());
    pression_->setVisible(saisie_.PressionTestVisible());
    labPression_->setVisible(saisie_.PressionTestVisible());
    theorique_->setVisible(saisie_.TheoriqueVisible());
    appointTolere_->setReadOnly(!saisie_.AppointTolereEditable());
    duree_->setReadOnly(!saisie_.DureeEditable());
    labMesure_->setText(Q(saisie_.LibelleMesure()));
    const bool resultat = saisie_.BlocResultatVisible();
    // The measure's row is hidden but keeps its place, as set in ConstruitMesures.
    for (QWidget* w : std::initializer_list<QWidget*>{labMesure_, mesure_, labApres_, apres_}) w->setVisible(resultat);
    // The volume goes with the level loss it converts.
    volume_->setVisible(resultat && saisie_.VolumeVisible());
}

void TSaisieTestEau::Affiche() {
    affichage_ = true;
    // findData gives -1 when the stored string is absent, and setCurrentIndex(-1) then clears the
    // selection.
    typeTest_->setCurrentIndex(typeTest_->findData(Q(saisie_.TypeTest())));
    protocole_->setCurrentIndex(protocole_->findData(Q(saisie_.MethodeTexte())));
    // setValue emits valueChanged, which affichage_ keeps from feeding back into ChoisitVerdict.
    upDown_->setValue(saisie_.PositionVerdict());
    AffichePresentation();

    Ecrit(longueur_, saisie_.Longueur());
    Ecrit(diametre_, saisie_.Diametre());
    Ecrit(coteA_, saisie_.CoteA());
    Ecrit(coteB_, saisie_.CoteB());
    Ecrit(branchement_, saisie_.Branchement());
    Ecrit(pression_, saisie_.PressionTest());
    // The theoretical label is written even when hidden, so it is current once a method shows it.
    theorique_->setText(Q(saisie_.Theorique()));
    siBranch_->setText(Q(saisie_.AvecSans()));
    Couleur(siBranch_, QPalette::WindowText, saisie_.AvecSansRouge() ? kRouge : kNoir);
    surface_->setText(Q(saisie_.Surface()));
    taux_->setText(Q(saisie_.Taux()));
    Ecrit(appointTolere_, saisie_.AppointTolereTexte());
    Couleur(appointTolere_, QPalette::Text, saisie_.AppointTolereRouge() ? kRouge : kNoir);
    Ecrit(duree_, saisie_.Duree());
    apres_->setText(Q(saisie_.Apres()));
    Ecrit(mesure_, saisie_.Mesure());
    Couleur(mesure_, QPalette::Text, saisie_.MesureRouge() ? kRouge : kNoir);
    volume_->setText(Q(saisie_.Volume()));
    statut_->setText(Q(saisie_.Verdict()));
    // The verdict colour is black for position 1, green for 2 and red otherwise.
    Couleur(statut_, QPalette::WindowText, CouleurDe(saisie_.CouleurStatut()));
    affichage_ = false;
}

}  // namespace qrv

#include "moc_saisietesteauform.cpp"
