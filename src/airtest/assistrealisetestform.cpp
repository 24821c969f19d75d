/*
 * Hosts a DeroulementAir run in a two-page dialog and passes every input to it: the 200 ms serial
 * ticks, readings from the link or the debug slider, link changes and the buttons. Each run call
 * returns a SortieRun, which Applique handles in one place. It sends the bytes to the link and
 * redraws the curve when asked. Rafraichit then copies the run's state into the dial, arrows,
 * LEDs, bar, page, buttons and emergency window. The 250 ms LED timer advances the run's
 * countdowns and blinks the widgets. FormShow must come before the timers start, since every
 * handler returns early while no run exists.
 */
#include "assistrealisetestform.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <cmath>

#include "afficheurled.h"
#include "arreturgenceform.h"
#include "avisclignotant.h"
#include "barrepression.h"
#include "boutonstop.h"
#include "cadranpression.h"
#include "courbe.h"
#include "dialogues.h"
#include "fleche.h"
#include "qtexte.h"

namespace qrv {
namespace {

QColor Qc(const CouleurCadran& c) { return QColor(c.r, c.g, c.b); }

// What the pressure displays show while no current reading is known.
const QString kSansPression = QStringLiteral("  ---.-");

// Shown above both pages only while Rafraichit finds the readings interrupted.
const QString kAvisLiaison = QStringLiteral(
    "Liaison avec la console interrompue : reconnexion en cours...\n"
    "La pression n'est plus mesurée ; l'essai continue si les mesures reprennent.");


// The countdown and the pressure of a page, "LEDLabel<n>" and "LEDPression<n>".
QVBoxLayout* Afficheurs(QWidget* page, const char* n, TAfficheurLED*& decompte, TAfficheurLED*& pression) {
    // The column is returned unattached: the caller places it in its grid and may add widgets to
    // it, as the first page adds its start button.
    auto* colonne = new QVBoxLayout;
    const auto titre = [&](const QString& texte) {
        auto* l = new QLabel(texte, page);
        l->setAlignment(Qt::AlignCenter);
        colonne->addWidget(l);
    };
    titre(QStringLiteral("Temps restant"));
    // Five characters fit "00:00"; the pressure display takes seven, the width of LEDPression's
    // "%7.1f".
    decompte = new TAfficheurLED(5, page);
    decompte->setObjectName(QStringLiteral("LEDLabel") + QLatin1String(n));
    colonne->addWidget(decompte);
    titre(QStringLiteral("Pression (mB)"));
    pression = new TAfficheurLED(7, page);
    pression->setObjectName(QStringLiteral("LEDPression") + QLatin1String(n));
    colonne->addWidget(pression);
    colonne->addStretch();
    return colonne;
}

}  // namespace

TAssistRealiseTestForm::TAssistRealiseTestForm(Dialogues& dialogues, LiaisonRun liaison, QWidget* parent)
    : QDialog(parent), dialogues_(dialogues), liaison_(std::move(liaison)) {
    setObjectName(QStringLiteral("TAssistRealiseTestForm"));
    setWindowTitle(QStringLiteral("Réalisation de l'essai à l'air"));
    // The run's milliseconds count from this point, when the dialog is built, and every call to
    // the run takes its time from horloge_.
    depuis_.start();
    horloge_ = [this] { return depuis_.elapsed(); };

    auto* grille = new QGridLayout(this);
    labLiaison_ = new QLabel(kAvisLiaison, this);
    labLiaison_->setObjectName(QStringLiteral("LabLiaison"));
    labLiaison_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    labLiaison_->setAlignment(Qt::AlignCenter);
    labLiaison_->hide();
    grille->addWidget(labLiaison_, 0, 0, 1, 2);
    pages_ = new QStackedWidget(this);
    // The order matters: Rafraichit selects index Page() - 1, so pressurisation is page 1 and the
    // test is page 2.
    pages_->addWidget(PagePressurisation());
    pages_->addWidget(PageEssai());
    grille->addWidget(pages_, 1, 0);

    auto* cote = new QVBoxLayout;
    urgenceBtn_ = new TBoutonStop(this);
    urgenceBtn_->setObjectName(QStringLiteral("UrgenceBtn"));
    // STOP is pressed with the mouse only: with the focus, the Space meant
    // for "Pressurisation & stabilisation" would interrupt the next test.
    urgenceBtn_->setFocusPolicy(Qt::NoFocus);
    cote->addWidget(urgenceBtn_, 0, Qt::AlignHCenter);
    curseur_ = new QSlider(Qt::Vertical, this);
    curseur_->setObjectName(QStringLiteral("CurseurDebug"));
    cote->addWidget(curseur_, 1, Qt::AlignHCenter);
    grille->addLayout(cote, 1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    precedent_ = new QPushButton(QStringLiteral("Précédent"), this);
    suivant_ = new QPushButton(QStringLiteral("Suivant"), this);
    annuler_ = new QPushButton(QStringLiteral("Annuler"), this);
    precedent_->setObjectName(QStringLiteral("BtnPrecedent"));
    suivant_->setObjectName(QStringLiteral("BtnSuivant"));
    annuler_->setObjectName(QStringLiteral("BtnAnnuler"));
    for (QPushButton* b : {precedent_, suivant_, annuler_}) {
        // No button becomes the default when focused, so Enter presses none of them.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    grille->addLayout(boutons, 2, 0, 1, 2);

    // Built once as a child of this dialog and reused for each depressurisation.
    urgence_ = new TArretUrgenceForm(this);
    urgence_->TermineAttente = [this] {
        // Checked again at the click, since the offer can be up to 250 ms old: the way out is
        // taken only while the run still says the wait may be stuck.
        if (!run_ || !run_->SortieProposee(Maintenant())) return;
        // A missing reading is reported in preference to a pressure that no longer falls.
        const QString etat =
            run_->AttenteSansLecture(Maintenant())
                ? QStringLiteral("Aucune mesure ne parvient de la console : la pression de la section n'est pas connue.")
                : QStringLiteral("La pression de la section ne baisse plus : la console ne la dégonfle pas.");
        // If the operator declines, the run is left untouched and the wait goes on.
        if (dialogues_.ConfirmeDestruction(etat + QStringLiteral("\r\nVérifiez que la section est à l'air libre.\r\n"
                                                                 "Terminer l'attente de la dépressurisation ?")))
            Applique(run_->TermineAttente(Maintenant()));
    };

    // PreciseTimer keeps the tick close to the 200 ms period, which the run's timing counts on.
    timerSerie_.setInterval(kPeriodeTickMs);
    timerSerie_.setTimerType(Qt::PreciseTimer);
    timerLed_.setInterval(250);
    connect(&timerSerie_, &QTimer::timeout, this, &TAssistRealiseTestForm::TimerSerieTimer);
    connect(&timerLed_, &QTimer::timeout, this, &TAssistRealiseTestForm::TimerLedTimer);
    connect(btnStabilisation_, &QPushButton::clicked, this, &TAssistRealiseTestForm::BtnStabilisationClick);
    connect(suivant_, &QPushButton::clicked, this, &TAssistRealiseTestForm::SuivantClick);
    connect(annuler_, &QPushButton::clicked, this, &QWidget::close);
    connect(urgenceBtn_, &QAbstractButton::clicked, this, &TAssistRealiseTestForm::UrgenceBtnClick);
    // Each slider step is a reading in millibars; the code's own moves of the slider are made
    // under a signal blocker so they are not read back as readings.
    connect(curseur_, &QSlider::valueChanged, this, [this](int v) { NouvelleMesure(v); });
}

TAssistRealiseTestForm::~TAssistRealiseTestForm() = default;

QWidget* TAssistRealiseTestForm::PagePressurisation() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    cadran_ = new TCadranPression(page);
    cadran_->setObjectName(QStringLiteral("CadranPression"));
    cadran_->setMinimumSize(320, 320);
    flecheMonte_ = new TFleche(TFleche::Sens::Monte, page);
    flecheMonte_->setObjectName(QStringLiteral("FlecheMonte"));
    flecheDescend_ = new TFleche(TFleche::Sens::Descend, page);
    flecheDescend_->setObjectName(QStringLiteral("FlecheDescend"));
    g->addWidget(cadran_, 0, 0, 3, 1);
    g->addWidget(flecheMonte_, 0, 1, Qt::AlignTop);
    g->addWidget(flecheDescend_, 2, 1, Qt::AlignBottom);
    auto* droite = Afficheurs(page, "1", led1_, ledPression1_);
    // The doubled ampersand shows a single "&" instead of marking a shortcut.
    btnStabilisation_ = new QPushButton(QStringLiteral("Pressurisation && stabilisation"), page);
    btnStabilisation_->setObjectName(QStringLiteral("BtnStabilisation"));
    droite->addWidget(btnStabilisation_);
    g->addLayout(droite, 0, 2, 3, 1);
    return page;
}

QWidget* TAssistRealiseTestForm::PageEssai() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    barre_ = new TBarrePression(page);
    barre_->setObjectName(QStringLiteral("BarrePression"));
    g->addWidget(barre_, 0, 0, 2, 1);
    labAttente_ = new TAvisClignotant(page);
    labAttente_->setObjectName(QStringLiteral("LabAttente"));
    g->addWidget(labAttente_, 0, 1);
    graphTest_ = new QLabel(page);
    graphTest_->setObjectName(QStringLiteral("GraphTest"));
    // The curve takes what the window gives it beyond this, and is drawn
    // again at each new size.
    graphTest_->setMinimumSize(420, 260);
    // Ignored lets the layout size the label whatever the size of its pixmap, so a drawn curve
    // never forces the window to grow.
    graphTest_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    graphTest_->setStyleSheet(QStringLiteral("background: white;"));
    // The filter redraws the curve each time the label is resized.
    graphTest_->installEventFilter(this);
    g->addWidget(graphTest_, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    auto* droite = Afficheurs(page, "2", led2_, ledPression2_);
    g->addLayout(droite, 0, 2, 2, 1);
    return page;
}

void TAssistRealiseTestForm::FormShow(TTest& test, OptionsRun options, const QString& nom) {
    // Kept so RedessineCourbe can draw the curve from the record.
    test_ = &test;
    setWindowTitle(nom.isEmpty() ? QStringLiteral("Réalisation de l'essai à l'air")
                                 : QStringLiteral("Réalisation de l'essai à l'air - ") + nom);
    options_ = options;
    // Each run may show its warning about an ended test once.
    messageMontre_ = false;
    run_ = std::make_unique<DeroulementAir>(test, std::move(options));
    const SortieRun affiche = run_->Affiche(Maintenant());
    const EchelleCadran& e = run_->Cadran();
    // Three zones given by their width in percent, the high zone taking the rest: zone1 20 and
    // zone2 30 leave 50.
    cadran_->FixeEchelle(e.minimum, e.maximum, e.graduations, e.etiquettes,
                         {{Qc(e.couleurs[0]), double(e.zone1)},
                          {Qc(e.couleurs[1]), double(e.zone2)},
                          {Qc(e.couleurs[2]), double(100 - e.zone1 - e.zone2)}},
                         e.aiguilleEnBas ? TCadranPression::Repos::Bas : TCadranPression::Repos::Haut);
    {
        // Blocked so that resetting the slider to 0 is not sent to the run as a reading.
        const QSignalBlocker bloque(curseur_);
        // The range always includes 0: a scale of 85 to 120 gives 0 to 120, and a scale of -900 to
        // -100 gives -900 to 0.
        curseur_->setRange(static_cast<int>(std::floor(std::min(e.minimum, 0.0))),
                           static_cast<int>(std::ceil(std::max(e.maximum, 0.0))));
        curseur_->setValue(0);
    }
    curseur_->setVisible(options_.modeDebug);
    graphTest_->clear();
    urgence_->FixePression(QStringLiteral("0 mb"));
    // Applied after the dial, slider and curve are set up, so the first refresh already shows the
    // new run's scale.
    Applique(affiche);
    // Each run opens on its first action.
    btnStabilisation_->setFocus();
}

void TAssistRealiseTestForm::Execute(TTest& test, OptionsRun options, const QString& nom) {
    FormShow(test, std::move(options), nom);
    // The timers run only while exec() blocks, and always after FormShow has created the run.
    timerSerie_.start();
    timerLed_.start();
    exec();
    timerSerie_.stop();
    timerLed_.stop();
    test_ = nullptr;
}

void TAssistRealiseTestForm::NouvelleMesure(double pression, const QString& texte) {
    // Readings that arrive before the window is shown or after it is hidden are dropped.
    if (!run_ || !isVisible()) return;
    // The caller's text is used when given; otherwise the value is formatted by TextePression, so
    // 95 gives "95.0 mB".
    urgence_->FixePression(texte.isEmpty() ? Q(TextePression(pression)) + QStringLiteral(" mB") : texte);
    Applique(run_->Mesure(pression, Maintenant()));
}

void TAssistRealiseTestForm::ConnexionChange(bool connecte) {
    if (!run_ || !isVisible()) return;
    if (connecte) {
        // Reconnexion sends the current phase's order again, so its bytes must go through
        // Applique.
        Applique(run_->Reconnexion(Maintenant()));
        return;
    }
    // A lost link only changes what is shown; the run decides the test's fate from the gap in
    // readings at later ticks.
    run_->FixeConnecte(false);
    Rafraichit();
}

void TAssistRealiseTestForm::TimerSerieTimer() {
    // A tick that falls due while the previous one still runs is dropped.
    if (!run_ || dansTick_) return;
    dansTick_ = true;
    // In debug mode the run is told the link is up, whatever its real state.
    Applique(run_->Tick(Maintenant(), options_.modeDebug || liaison_.connecte()));
    dansTick_ = false;
}

void TAssistRealiseTestForm::TimerLedTimer() {
    if (!run_) return;
    // Moves the countdowns on from the stopwatch before the LEDs copy them.
    run_->Indicateur(Maintenant());
    flecheMonte_->Clignote();
    flecheDescend_->Clignote();
    labAttente_->Clignote();
    led1_->FixeTexte(Q(run_->LEDLabel1()));
    led2_->FixeTexte(Q(run_->LEDLabel2()));
    const std::int64_t t = Maintenant();
    // When there is no reading, that reason is given first. Outside a depressurisation, or while
    // the pressure still falls, the empty reason hides the way out.
    urgence_->ProposeFin(!run_->EnDepressurisation() ? QString()
                         : run_->AttenteSansLecture(t) ? QStringLiteral("Aucune mesure ne parvient de la console.")
                         : run_->PressionBloquee(t)
                             ? QStringLiteral("La pression ne baisse plus depuis 30 secondes.")
                             : QString());
}

void TAssistRealiseTestForm::BtnStabilisationClick() {
    if (!run_) return;
    // Read once, so the warning below matches the link state the run was given.
    const bool connecte = liaison_.connecte();
    const auto sortie = run_->DemarreStabilisation(Maintenant(), connecte, liaison_.console());
    if (!sortie) {
        // A refusal with a link, or in debug mode, means the button was disabled, and nothing is
        // shown.
        if (!connecte && !options_.modeDebug)
            dialogues_.Avertissement(QStringLiteral("La transmission avec le matériel de test semble interrompue.\r\n"
                                                    "Veuillez vérifier le câblage et l'alimentation du testeur."));
        return;
    }
    Applique(*sortie);
}

void TAssistRealiseTestForm::SuivantClick() {
    // The same conditions that enable the button, checked again in case the state changed before
    // the click.
    if (!run_ || run_->Page() != 1 || !run_->SuivantActif()) return;
    bool confirme = true;
    // Phase 2: stabilisation is not over, so the operator must confirm.
    if (run_->DemandeConfirmation())
        confirme = dialogues_.OuiNonPrudent(GenreMessage::Confirmation,
                                            QStringLiteral("La durée de stabilisation n'est pas terminée !\r\n"
                                                           "Etes-vous sûr de vouloir passer à la phase suivante ?"));
    // A No leaves the run untouched; Suivant is called only with the Yes, or when no question was
    // needed.
    if (confirme) Applique(run_->Suivant(Maintenant(), true));
}

void TAssistRealiseTestForm::UrgenceBtnClick() {
    if (run_) Applique(run_->Stop(Maintenant()));
}

void TAssistRealiseTestForm::closeEvent(QCloseEvent* e) {
    // With no run, or once the run allows the close, the window closes without asking.
    if (!run_ || run_->Fermee()) {
        e->accept();
        return;
    }
    bool annule = true;
    // Without pressure, or in phase 5, no question is asked and the close counts as a cancel.
    if (run_->QuestionFermeture())
        annule = dialogues_.Message(GenreMessage::Avertissement,
                                    QStringLiteral("Appuyez sur ESC ou cliquez sur ANNULER pour tout arrêter\r\n"
                                                   "ou cliquez sur IGNORER pour continuer."),
                                    {Bouton::Annuler, Bouton::Ignorer}, Bouton::Ignorer) == Bouton::Annuler;
    // Ferme may start a depressurisation instead of closing. The close is then refused, and
    // Applique closes the window later, once the run reports Fermee.
    Applique(run_->Ferme(Maintenant(), annule));
    if (run_->Fermee()) e->accept();
    else e->ignore();
}

void TAssistRealiseTestForm::Applique(const SortieRun& sortie) {
    // The bytes go to the console before the display shows the new state.
    if (!sortie.aEnvoyer.empty()) liaison_.envoie(sortie.aEnvoyer);
    for (const Evenement& ev : sortie.evenements)
        if (ev.type == Evenement::Type::Phase && ev.phase == 4 && options_.modeDebug) {
            const QSignalBlocker bloque(curseur_);
            curseur_->setValue(static_cast<int>(run_->PressionActuelle()));
        }
    if (sortie.redessineCourbe) RedessineCourbe();
    Rafraichit();
    // Why a test ended without a verdict, told once, outside the tick.
    if (!run_->Message().empty() && !messageMontre_) {
        messageMontre_ = true;
        // Deferred to the event loop, so the modal warning opens outside the tick or button
        // handler that produced it.
        QTimer::singleShot(0, this, [this] {
            if (run_) dialogues_.Avertissement(Q(run_->Message()));
        });
    }
    // The deferred close reaches closeEvent, which accepts it because Fermee is then true.
    if (run_->Fermee() && isVisible()) QTimer::singleShot(0, this, &QWidget::close);
}

bool TAssistRealiseTestForm::eventFilter(QObject* objet, QEvent* evenement) {
    // Only once a curve has been drawn, so resizes before that draw nothing.
    if (objet == graphTest_ && evenement->type() == QEvent::Resize && !graphTest_->pixmap().isNull())
        RedessineCourbe();
    return QDialog::eventFilter(objet, evenement);
}

void TAssistRealiseTestForm::RedessineCourbe() {
    graphTest_->setPixmap(
        QPixmap::fromImage(ImageDeCourbe(test_, graphTest_->size(), graphTest_->devicePixelRatioF())));
}

void TAssistRealiseTestForm::Rafraichit() {
    const DeroulementAir& r = *run_;
    // A pressure that is no longer measured is not shown, nor the guidance
    // drawn from it; the notice says why, until the readings come back.
    const bool interrompue = r.LectureInterrompue(Maintenant());
    labLiaison_->setVisible(interrompue && !r.Fermee());
    const EchelleCadran& e = r.Cadran();
    // Without a current reading, the needle goes to the end of the scale where it rests: the
    // minimum for a pressure test.
    const double p = interrompue ? (e.aiguilleEnBas ? e.minimum : e.maximum) : r.PressionActuelle();
    cadran_->FixeValeur(p);
    flecheMonte_->FixeActive(r.FlecheMonte() && !interrompue);
    flecheDescend_->FixeActive(r.FlecheDescend() && !interrompue);
    led1_->FixeTexte(Q(r.LEDLabel1()));
    led2_->FixeTexte(Q(r.LEDLabel2()));
    ledPression1_->FixeTexte(interrompue ? kSansPression : Q(r.LEDPression()));
    ledPression2_->FixeTexte(interrompue ? kSansPression : Q(r.LEDPression()));
    // The emergency window says the pressure is unknown rather than keep the last value.
    if (interrompue) urgence_->FixePression(QStringLiteral("inconnue (liaison interrompue)"));
    // The focus stays with the window when its button goes grey: passed on to
    // the next button, a second Space would press "Annuler".
    if (!r.BtnStabilisationActif() && btnStabilisation_->hasFocus()) setFocus();
    // The focus is moved first: disabling a focused button would hand the focus to the next one.
    btnStabilisation_->setEnabled(r.BtnStabilisationActif());
    barre_->FixeBornes(r.BarreMin(), r.BarreMax());
    // The bar keeps its bounds but shows no value.
    if (interrompue) barre_->EffaceValeur();
    else barre_->FixeValeur(p);
    switch (r.Barre()) {
        case CouleurBarre::Neutre: barre_->FixeCouleur(TBarrePression::kNeutre); break;
        case CouleurBarre::Verte: barre_->FixeCouleur(Qc(kCadranVert)); break;
        case CouleurBarre::Ambre: barre_->FixeCouleur(Qc(kCadranAmbre)); break;
        case CouleurBarre::Rouge: barre_->FixeCouleur(Qc(kCadranRouge)); break;
    }
    labAttente_->setText(Q(r.LabAttente()));
    labAttente_->setVisible(r.LabAttenteVisible());
    pages_->setCurrentIndex(r.Page() - 1);

    const bool page2 = r.Page() == 2;
    // Page 2 is the test phase, from its start to its end: going back to
    // page 1 would leave the completion, which runs on page 2, out of reach.
    precedent_->setEnabled(false);
    suivant_->setText(page2 ? QStringLiteral("Fin") : QStringLiteral("Suivant"));
    // "Fin" is enabled only in phase 5, before the finished state and outside a depressurisation.
    suivant_->setEnabled(page2 ? r.PhaseEssai() == 5 && !r.Termine() && !r.EnDepressurisation() : r.SuivantActif());
    annuler_->setText(r.Termine() ? QStringLiteral("Fermer") : QStringLiteral("Annuler"));

    // The emergency window follows the run's depressurisation state at each refresh, and is shown
    // or closed only when that state changes.
    if (r.EnDepressurisation() && !urgence_->isVisible()) urgence_->Montre();
    else if (!r.EnDepressurisation() && urgence_->isVisible()) urgence_->Ferme();
}

}  // namespace qrv

#include "moc_assistrealisetestform.cpp"
