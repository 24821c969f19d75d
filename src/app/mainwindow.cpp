#include "mainwindow.h"

#include <QAction>
#include <array>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "assistrealisetestform.h"
#include "catalogue.h"
#include "configurationdlg.h"
#include "defauts.h"
#include "dialogues.h"
#include "liaisonconsole.h"
#include "definitionair.h"
#include "finsursignal.h"
#include "gardedossier.h"
#include "inventaireserieqt.h"
#include "libelles.h"
#include "ordonnetestdlg.h"
#include "pagedegardeform.h"
#include "qtexte.h"
#include "resumeetanchform.h"
#include "copiesecours.h"
#include "ecran.h"
#include "etatfenetre.h"
#include "essaietanchform.h"
#include "impressiondlg.h"
#include "miseenpagedlg.h"
#include "previewproform.h"
#include "saisieeau.h"
#include "saisienouveautestform.h"
#include "saisietesteauform.h"
#include "saisieetalonform.h"
#include "supptestform.h"
#include "version.h"
#include "vocabulaire.h"
#include "voyant.h"

// The icons live in this static library; its resources are registered by hand.
static void InitIcones() { Q_INIT_RESOURCE(icones); }

namespace qrv {
namespace {

constexpr int kRoleGenre = Qt::UserRole;
constexpr int kRoleIdentifiant = Qt::UserRole + 1;

QIcon Icone(const char* nom) { return QIcon(QStringLiteral(":/icones/%1.svg").arg(QLatin1String(nom))); }

Noeud GenreDe(const QTreeWidgetItem* n) { return static_cast<Noeud>(n->data(0, kRoleGenre).toInt()); }

}  // namespace

TMainWindow::TMainWindow(Reglages& reglages, const QString& base, Dialogues& dialogues, bool modeDebug,
                         QWidget* parent)
    : QMainWindow(parent), ModeDebug(modeDebug), reglages_(reglages), base_(base), dialogues_(dialogues) {
    InitIcones();
    // FormCreate. The surface the windows have, in logical pixels (once
    // QT_SCALE_FACTOR and the desktop's scaling are applied).
    const QScreen* ecran = QApplication::primaryScreen();
    const QString avertissement = AvertissementEcran(ecran ? ecran->availableGeometry().size() : QSize());
    if (!avertissement.isEmpty()) dialogues_.Avertissement(avertissement);
    // Every number the program converts is written with ".".
    QLocale::setDefault(QLocale::c());
    ConstruitFenetre();
    ConstruitMenus();
    ConstruitBarreEtat();
    setWindowTitle(TitreFenetre());
    AfficherConnexion();
    reactionArbre_.setSingleShot(true);
    reactionArbre_.setInterval(50);
    connect(&reactionArbre_, &QTimer::timeout, this, &TMainWindow::TreeRapportsChange);
    connect(arbre_, &QTreeWidget::currentItemChanged, this, [this] { reactionArbre_.start(); });
    secours_ = std::make_unique<CopiesSecours>(DossierSecours(), static_cast<long>(QCoreApplication::applicationPid()));
    garde_ = std::make_unique<GardeDossier>(ProcessusEnVie);
    minuterieSecours_.setInterval(30'000);
    connect(&minuterieSecours_, &QTimer::timeout, this, &TMainWindow::MajCopieSecours);
}

// The line between the page and the tree is kept for the next run. The
// program ends normally: no recovery copy is left behind.
TMainWindow::~TMainWindow() {
    RetientEtatSeparateur(separateur_->saveState());
    // Ended by a signal, the dossier's copy stays for the next start.
    if (!finSurSignal_) secours_->Supprime();
}

void TMainWindow::ConstruitFenetre() {
    DimensionneFenetre();
    ConstruitBarreOutils();
    ConstruitCentre();
    ConstruitPages();
    ConstruitDialogues();
    ConstruitImpression();
    ConstruitLiaison();
}

// Most of the screen, maximised on a small one; no largest size, and a least
// one that a 1280 x 720 screen holds.
void TMainWindow::DimensionneFenetre() {
    setMinimumSize(kTailleMinimale);
    const QScreen* ecran = QApplication::primaryScreen();
    const Ouverture o = OuvertureFenetre(ecran ? ecran->availableGeometry() : QRect(QPoint(), kSurfaceRequise));
    setGeometry(o.normale);
    if (o.maximisee) setWindowState(Qt::WindowMaximized);
}

void TMainWindow::ConstruitBarreOutils() {
    auto* barre = addToolBar(QStringLiteral("Outils"));
    barre->setObjectName(QStringLiteral("BarreOutils"));
    barre->setMovable(false);
    barre->setIconSize(QSize(18, 18));
    const auto bouton = [&](const char* nom, const char* icone, const QString& aide) {
        QAction* a = barre->addAction(Icone(icone), aide);
        a->setObjectName(QLatin1String(nom));
        a->setToolTip(aide);
        a->setStatusTip(aide);
        return a;
    };
    connect(bouton("BtnOuvrir", "ouvrir", QStringLiteral("Ouvrir un dossier")), &QAction::triggered, this,
            &TMainWindow::OpenItemClick);
    connect(bouton("BtnEnregistrer", "enregistrer", QStringLiteral("Enregistrer le dossier")), &QAction::triggered,
            this, &TMainWindow::SaveItemClick);
    barre->addSeparator();
    connect(bouton("BtnPdf", "pdf", QStringLiteral("Exporter le rapport au format Acrobat (PDF)")),
            &QAction::triggered, this, &TMainWindow::ExportAcrobatPDFClick);
    connect(bouton("BtnImprimer", "imprimer", QStringLiteral("Imprimer le rapport")), &QAction::triggered, this,
            &TMainWindow::PrintItemClick);
    connect(bouton("BtnApercu", "apercu", QStringLiteral("Apperçu avant impression")), &QAction::triggered, this,
            &TMainWindow::PreviewItemClick);
    barre->addSeparator();
    connect(bouton("BtnQuitter", "quitter", QStringLiteral("Quitter l'application")), &QAction::triggered, this,
            &QWidget::close);
    ConstruitPanneauConnexion(barre);
}

// The connection panel sits at the right end of the toolbar.
void TMainWindow::ConstruitPanneauConnexion(QToolBar* barre) {
    auto* ressort = new QWidget(barre);
    ressort->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barre->addWidget(ressort);
    auto* panneau = new QWidget(barre);
    panneau->setFixedSize(161, 33);
    auto* ligne = new QHBoxLayout(panneau);
    ligne->setContentsMargins(4, 2, 4, 2);
    voyant_ = new TVoyant(panneau);
    labelConnexion_ = new QLabel(QStringLiteral("Pas de connection..."), panneau);
    labelConnexion_->setObjectName(QStringLiteral("LabelConnexion"));
    ligne->addWidget(voyant_);
    ligne->addWidget(labelConnexion_, 1);
    barre->addWidget(panneau);
}

// The page shown on the left, the tree on the right, the line between them
// where the operator left it.
void TMainWindow::ConstruitCentre() {
    separateur_ = new QSplitter(Qt::Horizontal, this);
    separateur_->setObjectName(QStringLiteral("Separateur"));
    separateur_->setChildrenCollapsible(false);
    separateur_->setHandleWidth(4);
    pages_ = new QStackedWidget(separateur_);
    // The stack is as narrow as its widest page allows: the line between it
    // and the tree stops there rather than cut the page.
    pages_->setObjectName(QStringLiteral("FormDisplay"));
    arbre_ = new QTreeWidget(separateur_);
    arbre_->setObjectName(QStringLiteral("TreeRapports"));
    arbre_->setMinimumWidth(150);
    arbre_->setHeaderHidden(true);
    // Long labels scroll sideways rather than being cut.
    arbre_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    arbre_->header()->setStretchLastSection(false);
    arbre_->setRootIsDecorated(false);
    arbre_->setIndentation(21);
    arbre_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arbre_->setMouseTracking(true);
    arbre_->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    separateur_->addWidget(pages_);
    separateur_->addWidget(arbre_);
    // A wider window widens the page; the tree keeps its width.
    separateur_->setStretchFactor(0, 1);
    separateur_->setStretchFactor(1, 0);
    // At first the tree is as wide as a long test label.
    const int libelle = arbre_->fontMetrics().horizontalAdvance(
        QStringLiteral("Br. B77 / cana. R123 - R124 le 01/02/2008 à 10:00:00"));
    separateur_->setSizes({width() - libelle, libelle + arbre_->indentation() + 2 * arbre_->iconSize().width() + 16});
    if (const QByteArray etat = EtatSeparateur(); !etat.isEmpty()) separateur_->restoreState(etat);
    setCentralWidget(separateur_);
}

void TMainWindow::ConstruitPages() {
    pageDeGarde_ = new TPageDeGardeForm(Rapport, reglages_, base_, dialogues_, pages_);
    resume_ = new TResumeEtanchForm(Rapport, pages_);
    TEssaiEtanchForm::Services services;
    // What the sheet has typed is stored before the test is run again.
    services.LancerTest = [this] {
        ValideAffichage();
        LancerTest(true);
    };
    services.LiaisonPrete = [this] {
        if (ModeDebug || liaison_->Connecte()) return true;
        dialogues_.Erreur(Q(kMessageLiaison));
        return false;
    };
    services.ModifierTestEau = [this] { ModifierTestEauClick(); };
    feuilleTest_ = new TEssaiEtanchForm(Rapport, dialogues_, ModeDebug, std::move(services), pages_);
    // The tree names a test by its manholes, date and time: an edit on the
    // sheet renames the node of the test edited. That is the dossier's
    // current test, not the tree's current node: an edit the sheet stores
    // when another node is clicked comes once the tree has moved on.
    connect(feuilleTest_, &TEssaiEtanchForm::DossierModifie, this, [this] {
        const TTest* test = Rapport.TestCourant();
        QTreeWidgetItem* noeud = NoeudDuTest(Rapport.IndexCourant());
        if (!test || !noeud) return;
        noeud->setText(0, Q(LibelleNoeud(*test)));
        noeud->setToolTip(0, noeud->text(0));
    });
    pages_->addWidget(pageDeGarde_);
    pages_->addWidget(resume_);
    pages_->addWidget(feuilleTest_);
}

void TMainWindow::ConstruitDialogues() {
    configuration_ = new TConfigurationDlg(reglages_, base_, dialogues_, this);
    configuration_->Inventaire = [] { return PeripheriquesPresents(); };
    ordonner_ = new TOrdonneTestDlg(Rapport, this);
    suppression_ = new TSuppTestForm(Rapport, dialogues_, this);
    etalon_ = new TSaisieDonneesEtalonForm(dialogues_, this);
    saisieTest_ = new TSaisieNouveauTestForm(dialogues_, this);
    saisieEau_ = new TSaisieTestEau(dialogues_, this);
    run_ = new TAssistRealiseTestForm(dialogues_, {}, this);
    // However the run ends, the main window takes the keyboard back.
    run_->installEventFilter(this);
}

// The report: the system's current printer, the print dialog, the preview
// (its printer button prints as the menu does) and the page set-up.
void TMainWindow::ConstruitImpression() {
    imprimante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impression_ = new TImpressionDlg(*imprimante_, dialogues_, this);
    apercu_ = new TPreviewProForm(Rapport, reglages_, S(base_), *imprimante_, this);
    apercu_->Imprime = [this] { PrintItemClick(); };
    miseEnPage_ = new TMiseEnPageDlg(Rapport, this);
}

// The link starts not connected; it is opened when the window first shows.
void TMainWindow::ConstruitLiaison() {
    liaison_ = new TLiaisonConsole(reglages_, dialogues_, this);
    liaison_->SaisieEtalon = [this]() -> std::optional<std::string> {
        if (etalon_->exec() != QDialog::Accepted) return std::nullopt;
        return etalon_->DonneesEtalon();
    };
    connect(liaison_, &TLiaisonConsole::affichageChange, this, &TMainWindow::AfficherConnexion);
    BrancheRun(*liaison_, *run_, run_);
    // A logout, a shutdown or a closed terminal ends the program as "&Quitter"
    // does, without its questions.
    new TFinSurSignal([this] { TermineSurSignal(); }, this);
}

void TMainWindow::AfficherConnexion() {
    const AffichageLiaison& a = liaison_->Etat().Affichage;
    voyant_->FixeEtat(a.voyant ? TVoyant::Etat::Vert : TVoyant::Etat::Eteint);
    labelConnexion_->setText(Q(a.label));
    // While the port cannot be opened, the operator sees which device the
    // link waits for (the adapter to plug in); a stable name, long, shows
    // its last part, whole in the tip.
    const QString attente = liaison_->EnAttenteDe();
    const QString nom = attente.startsWith(QStringLiteral("/dev/serial/")) ? QFileInfo(attente).fileName() : attente;
    attentePort_->setVisible(!attente.isEmpty());
    attentePort_->setToolTip(attente);
    attentePort_->setText(QStringLiteral("En attente de ") + nom);
    for (size_t i = 0; i < panneaux_.size(); ++i) panneaux_[i]->setText(Q(a.panneaux[i]));
}

QAction* TMainWindow::NouvelleAction(QMenu* menu, const QString& nom, const QString& texte, const QString& aide) {
    QAction* a = menu->addAction(texte);
    a->setObjectName(nom);
    a->setStatusTip(aide);
    return a;
}

void TMainWindow::ConstruitMenus() {
    menuChantier_ = menuBar()->addMenu(QStringLiteral("&Chantier"));
    QMenu* m = menuChantier_;
    connect(NouvelleAction(m, "Nouveau1", "&Nouveau", "Créer un nouveau rapport"), &QAction::triggered, this,
            &TMainWindow::Nouveau1Click);
    connect(NouvelleAction(m, "OpenItem", "&Ouvrir...", "Ouvrir un fichier"), &QAction::triggered, this,
            &TMainWindow::OpenItemClick);
    QAction* enregistrer = NouvelleAction(m, "SaveItem", "&Enregistrer...", "Enregistrer le fichier en cours");
    enregistrer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(enregistrer, &QAction::triggered, this, &TMainWindow::SaveItemClick);
    connect(NouvelleAction(m, "Enregistrersous1", "E&nregistrer sous...", "Enregistrer en changeant le nom"),
            &QAction::triggered, this, &TMainWindow::Enregistrersous1Click);
    connect(NouvelleAction(m, "Supprimer1", "&Supprimer", "Supprime le rapport en cours"), &QAction::triggered, this,
            &TMainWindow::Supprimer1Click);
    connect(NouvelleAction(m, "Fusionner1", "Fusionner..."), &QAction::triggered, this,
            &TMainWindow::Fusionner1Click);
    QMenu* archivage = m->addMenu(QStringLiteral("&Archivage"));
    archivage->menuAction()->setObjectName(QStringLiteral("Archivage"));
    archivage->menuAction()->setVisible(false);
    connect(NouvelleAction(archivage, "VersZIP", "Vers &ZIP", "Envoie le rapport vers le ZIP"), &QAction::triggered,
            this, &TMainWindow::VersZIPClick);
    connect(NouvelleAction(archivage, "DepuisZIP", "Depuis ZI&P", "Récupère depuis le ZIP"), &QAction::triggered,
            this, &TMainWindow::DepuisZIPClick);
    m->addSeparator();
    connect(NouvelleAction(m, "MiseEnPage", "Mise en &page...", "Configurer le format d'impression"),
            &QAction::triggered, this, &TMainWindow::ConfigImpClick);
    QAction* imprimer = NouvelleAction(m, "Imprimer", "&Imprimer...", "Imprimer le rapport");
    imprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(imprimer, &QAction::triggered, this, &TMainWindow::PrintItemClick);
    connect(NouvelleAction(m, "Apercu", "&Aperçu avant impression", "Prévisualisation du rapport"),
            &QAction::triggered, this, &TMainWindow::PreviewItemClick);
    // What the toolbar's PDF button does, within reach of the keyboard.
    // Not Ctrl+E: on Linux a text field takes it to go to the end of its line.
    QAction* pdf = NouvelleAction(m, "ExporterPdf", "E&xporter en PDF...", "Exporter le rapport au format Acrobat (PDF)");
    pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(pdf, &QAction::triggered, this, &TMainWindow::ExportAcrobatPDFClick);
    separateurRecents_ = m->addSeparator();
    QAction* quitter = NouvelleAction(m, "Quitter", "&Quitter", "Quitter l'application");
    quitter->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(quitter, &QAction::triggered, this, &QWidget::close);

    m = menuBar()->addMenu(QStringLiteral("E&ssai d'étanchéité"));
    m->menuAction()->setObjectName(QStringLiteral("MenuEssai"));
    QMenu* nouveau = m->addMenu(QStringLiteral("&Nouveau test..."));
    nouveau->menuAction()->setObjectName(QStringLiteral("NouveauTest"));
    nouveau->menuAction()->setStatusTip(QStringLiteral("Lancer un nouveau test"));
    nouveau->menuAction()->setEnabled(false);  // until the window is shown
    for (const GenreEssai* genre : GenresProposes(Milieu::Air))
        connect(NouvelleAction(nouveau, Q(genre->action), Q(genre->creation), "Lancer un nouveau test"),
                &QAction::triggered, this, [this, genre] { NouvTestAirClick(*genre); });
    connect(NouvelleAction(m, "BtnSupprTest", "&Supprimer", "Supprime le défaut sélectionné"), &QAction::triggered,
            this, &TMainWindow::BtnSupprTestClick);
    connect(NouvelleAction(m, "MenuSuppMulti", "Suppression &multiple"), &QAction::triggered, this,
            &TMainWindow::MenuSuppMultiClick);
    connect(NouvelleAction(m, "OrdonnerTest", "O&rdonner..."), &QAction::triggered, this,
            &TMainWindow::OrdonnerTestClick);
    m->addSeparator();
    connect(NouvelleAction(m, "SaisieEau", "S&aisie d'un test à l'eau...", "Saisie manuelle d'un test à l'eau"),
            &QAction::triggered, this, &TMainWindow::NouveauTestEauManuelClick);
    connect(NouvelleAction(m, "ModifEau", "M&odification d'un test à l'eau...", "Modification manuelle d'un test à l'eau"),
            &QAction::triggered, this, &TMainWindow::ModifierTestEauClick);

    m = menuBar()->addMenu(QStringLiteral("&Outils"));
    connect(NouvelleAction(m, "Configuration", "&Configuration...", "Choix des paramètres de configuration"),
            &QAction::triggered, this, &TMainWindow::ConfigurationClick);
    connect(NouvelleAction(m, "MenuZeroCap", "Remise à 0 capteur"), &QAction::triggered, this,
            [this] { liaison_->MenuZeroCapClick(); });
    m = menuBar()->addMenu(QStringLiteral("&Aide"));
    connect(NouvelleAction(m, "APropos", "&A propos..."), &QAction::triggered, this, &TMainWindow::AProposClick);

    MajRecents();
}

void TMainWindow::ConstruitBarreEtat() {
    // Each panel is as wide as the layout says, or as its longest text needs
    // in the font of this system, so that nothing is cut.
    static constexpr std::array<int, 6> kLargeurs = {130, 90, 130, 80, 150, 155};
    static const std::array<QString, 6> kTextesTypes = {
        QStringLiteral("Console :   321-1234"),   QStringLiteral("Version :   01.00"),
        QStringLiteral("Capteur :   Y12345/67"),  QStringLiteral("Type :   HP/NG"),
        QStringLiteral("Etalonnage :   01/01/2007"), QStringLiteral("Pression actuelle :   1000.00 mB")};
    for (size_t i = 0; i < panneaux_.size(); ++i) {
        panneaux_[i] = new QLabel(statusBar());
        panneaux_[i]->setFrameShape(QFrame::StyledPanel);
        panneaux_[i]->setFrameShadow(QFrame::Sunken);
        const int texte = panneaux_[i]->fontMetrics().horizontalAdvance(kTextesTypes[i]) + 12;
        panneaux_[i]->setFixedWidth(std::max(kLargeurs[i], texte));
        statusBar()->addWidget(panneaux_[i]);
    }
    // While the port cannot be opened: the device the link waits for.
    attentePort_ = new QLabel(statusBar());
    attentePort_->setObjectName(QStringLiteral("LabelAttentePort"));
    attentePort_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    attentePort_->hide();
    statusBar()->addWidget(attentePort_, 1);
}

QAction* TMainWindow::Action(const QString& nom) const { return findChild<QAction*>(nom); }

QWidget* TMainWindow::PageAffichee() const { return pages_->currentWidget(); }

QString TMainWindow::TitreFenetre() const {
    QString titre = QStringLiteral("Quorvel 2 v%1.%2%3 - Essais d'étanchéité EN 1610")
                        .arg(kVersionMajeure)
                        .arg(kVersionMineure)
                        .arg(kVersionCorrective);
    if (ModeDebug) titre += QStringLiteral(" - *********** DEBUG MODE ***********");
    return titre;
}

void TMainWindow::MajTitre() {
    if (DossierEstNouveau()) setWindowTitle(TitreFenetre());
    else
        setWindowTitle(TitreFenetre() + QStringLiteral(" - ") + Q(NomDeFichier(Rapport.NomFichier)) +
                       (lectureSeule_ ? QStringLiteral(" (lecture seule)") : QString()));
}

bool TMainWindow::DossierEstNouveau() const { return NomDeFichier(Rapport.NomFichier) == kNomNouveau; }

void TMainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!montree_) {
        montree_ = true;
        FormShow();
    }
}

void TMainWindow::FormShow() {
    ReinitialiseDossier(Rapport, reglages_);
    ConstruitArbre();
    pageDeGarde_->ChargeCartouche();
    SelectionneNoeud(0);
    Rapport.Modifie = false;
    Action(QStringLiteral("NouveauTest"))->setEnabled(true);
    // Once the window is on the screen, so that a port warning shows over it
    // and not on an empty screen before it.
    if (!ModeDebug) QTimer::singleShot(0, liaison_, &TLiaisonConsole::OuvrirLiaison);
    // A dossier taken back from its recovery copy comes before the one named
    // on the command line.
    QTimer::singleShot(0, this, [this] {
        if (!ProposeRecuperation() && !fichierDemarrage_.isEmpty()) OuvreEtRetient(fichierDemarrage_);
        minuterieSecours_.start();
    });
}

void TMainWindow::TermineSurSignal() {
    // A live test stops as with STOP: the console is told to deflate.
    if (run_->isVisible()) run_->UrgenceBtnClick();
    ValideAffichage();
    // The modified dossier keeps its copy, written now, for the next start.
    MajCopieSecours();
    finSurSignal_ = true;
    garde_->Libere();
    liaison_->Fermer();
    QCoreApplication::exit(0);
}

bool TMainWindow::eventFilter(QObject* objet, QEvent* e) {
    // The run's window goes: at its verdict, after STOP and the emergency
    // window, with "Annuler", or before it started. The window system has
    // to see it and its emergency window go before the main window asks for
    // the focus, or the request may be lost between them.
    if (objet == run_ && e->type() == QEvent::Hide) QTimer::singleShot(0, this, &TMainWindow::RendFocus);
    return QMainWindow::eventFilter(objet, e);
}

void TMainWindow::RendFocus() {
    // A message or a dialog that came up meanwhile keeps the operator.
    if (!isVisible() || run_->isVisible() || QApplication::activeModalWidget()) return;
    raise();
    activateWindow();
    arbre_->setFocus(Qt::ActiveWindowFocusReason);
    // A window manager that gives the focus elsewhere (or nowhere) as the
    // run's windows go, after the request above, is asked once more.
    QTimer::singleShot(300, this, [this] {
        if (QApplication::activeWindow() || QApplication::activeModalWidget() || !isVisible()) return;
        raise();
        activateWindow();
    });
}

void TMainWindow::closeEvent(QCloseEvent* e) {
    if (finSurSignal_) {
        e->accept();
        return;
    }
    ValideAffichage();
    if (DemandeSauvegarde()) {
        e->ignore();
        return;
    }
    liaison_->Fermer();
    secours_->Supprime();
    garde_->Libere();
    e->accept();
}

void TMainWindow::ConstruitArbre() {
    const QSignalBlocker bloque(arbre_);
    arbre_->setUpdatesEnabled(false);
    arbre_->clear();
    auto* garde = new QTreeWidgetItem(arbre_, {QStringLiteral("Page de garde")});
    garde->setData(0, kRoleGenre, static_cast<int>(Noeud::PageGarde));
    garde->setIcon(0, Icone("page"));
    auto* essais =
        new QTreeWidgetItem(arbre_, {QStringLiteral("Essais d'étanchéité (%1)").arg(Rapport.NbTests())});
    essais->setData(0, kRoleGenre, static_cast<int>(Noeud::Essais));
    essais->setIcon(0, Icone("dossier"));
    for (int i = 1; i <= Rapport.NbTests(); ++i) {
        TTest& t = Rapport.Test(i);
        auto* n = new QTreeWidgetItem(essais, {Q(LibelleNoeud(t))});
        n->setToolTip(0, n->text(0));  // whole, however narrow the tree
        n->setData(0, kRoleGenre, static_cast<int>(Noeud::Test));
        n->setData(0, kRoleIdentifiant, i);
        const bool conforme = t.Resultat == kConforme;
        if (MilieuDe(t.TypeTest) == Milieu::Eau) n->setIcon(0, Icone(conforme ? "eau-ok" : "eau-nok"));
        else n->setIcon(0, Icone(conforme ? "air-ok" : "air-nok"));
        t.IndexNoeud = i + 1;  // after the cover and the tests folder
    }
    arbre_->collapseAll();
    arbre_->setUpdatesEnabled(true);
}

void TMainWindow::SelectionneNoeud(int position) {
    QTreeWidgetItem* noeud = nullptr;
    int rang = 0;
    for (QTreeWidgetItemIterator it(arbre_); *it; ++it, ++rang)
        if (rang == position) noeud = *it;
    if (noeud == nullptr) noeud = arbre_->topLevelItem(0);
    {
        const QSignalBlocker bloque(arbre_);
        arbre_->setCurrentItem(noeud);
    }
    reactionArbre_.stop();
    AfficheNoeud(noeud);
}

void TMainWindow::TreeRapportsChange() {
    QTreeWidgetItem* noeud = arbre_->currentItem();
    if (noeud == nullptr) return;
    ValideAffichage();
    AfficheNoeud(noeud);
}

QTreeWidgetItem* TMainWindow::NoeudDuTest(int index) const {
    for (QTreeWidgetItemIterator it(arbre_); *it; ++it)
        if (GenreDe(*it) == Noeud::Test && (*it)->data(0, kRoleIdentifiant).toInt() == index) return *it;
    return nullptr;
}

void TMainWindow::AfficheNoeud(QTreeWidgetItem* noeud) {
    if (noeud->parent()) noeud->parent()->setExpanded(true);
    switch (GenreDe(noeud)) {
        case Noeud::PageGarde:
            pages_->setCurrentWidget(pageDeGarde_);
            pageDeGarde_->FormShow();
            break;
        case Noeud::Essais:
            // The folder chosen, by the mouse or the keyboard, shows its tests.
            noeud->setExpanded(true);
            resume_->AfficheResume();
            pages_->setCurrentWidget(resume_);
            break;
        case Noeud::Test:
            Rapport.SelectionneTest(noeud->data(0, kRoleIdentifiant).toInt());
            pages_->setCurrentWidget(feuilleTest_);
            feuilleTest_->ChargeEssai();
            break;
    }
    MajMenus();
}

void TMainWindow::MajMenus() {
    const QTreeWidgetItem* noeud = arbre_->currentItem();
    const bool surTest = noeud && GenreDe(noeud) == Noeud::Test;
    Action(QStringLiteral("MenuSuppMulti"))->setEnabled(Rapport.NbTests() >= 2);
    Action(QStringLiteral("OrdonnerTest"))->setEnabled(Rapport.NbTests() > 1);
    Action(QStringLiteral("BtnSupprTest"))->setEnabled(surTest);
    Action(QStringLiteral("VersZIP"))->setEnabled(!DossierEstNouveau());
    Action(QStringLiteral("SaisieEau"))->setEnabled(true);
    Action(QStringLiteral("ModifEau"))
        ->setEnabled(surTest && Rapport.TestCourant() && EstModifiableALEau(*Rapport.TestCourant()));
}

void TMainWindow::ValideAffichage() {
    if (pages_->currentWidget() == pageDeGarde_) pageDeGarde_->SauveCartouche();
    else if (pages_->currentWidget() == feuilleTest_) feuilleTest_->SauveEssai();
}

void TMainWindow::RafraichitAffichage() {
    if (pages_->currentWidget() == pageDeGarde_) pageDeGarde_->ChargeCartouche();
    else if (pages_->currentWidget() == feuilleTest_) feuilleTest_->ChargeEssai();
}

void TMainWindow::MontreCouverture() {
    ValideAffichage();
    SelectionneNoeud(0);
}

void TMainWindow::MontreTestCourant() {
    SelectionneNoeud(Rapport.TestCourant() ? Rapport.TestCourant()->IndexNoeud : 0);
}

void TMainWindow::MajRecents() {
    for (QAction* a : actionsRecents_) {
        menuChantier_->removeAction(a);
        a->deleteLater();
    }
    actionsRecents_.clear();
    const QStringList& chemins = recents_.Chemins();
    QAction* avant = menuChantier_->actions().at(menuChantier_->actions().indexOf(separateurRecents_) + 1);
    for (int i = 0; i < chemins.size(); ++i) {
        auto* a = new QAction(ListeRecents::Libelle(i + 1, chemins[i]), menuChantier_);
        a->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        a->setData(chemins[i]);
        connect(a, &QAction::triggered, this, [this, chemin = chemins[i]] { RecentClick(chemin); });
        menuChantier_->insertAction(avant, a);
        actionsRecents_ << a;
    }
}

}  // namespace qrv

#include "moc_mainwindow.cpp"
