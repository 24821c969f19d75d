// The windows of a test at the least screen they are laid out for, 1280 × 720
// logical pixels (1366 × 768 at 100 %, 1920 × 1080 at 150 %, 2560 × 1440 at
// 200 %): the test sheet in the main window, the run's two pages, the
// emergency window, the water window and the characteristics form. Nothing
// scrolls, and what the operator reads or presses is inside its window, at
// no less than its least size, over nothing else.
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "catalogue.h"
#include "controles.h"
#include "dialoguesscript.h"
#include "essaietanchform.h"
#include "mainwindow.h"
#include "qtexte.h"
#include "reglages.h"
#include "saisienouveautestform.h"
#include "saisietesteauform.h"
#include "test.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

// What a window keeps of the 1280 × 720 screen once a desktop panel and a
// title bar are taken: the main window maximised, a dialog at most.
constexpr QSize kSurface(1280, 720 - 70);

enum class Fenetre { Feuille, Pressurisation, Essai, Urgence, Eau, Caracteristiques };

TTest Essai(const QString& type, const QString& methode, const QString& verdict) {
    TTest t{Instant{2026, 12, 12, 9, 0, 0}};
    t.TypeTest = S(type);
    t.Methode = S(methode);
    t.Resultat = S(verdict);
    t.Commune = "Saint-Étienne-de-Crossey";
    t.Adresse = "Route des Étangs";
    t.Regard1 = "R12";
    t.Regard2 = "R13";
    t.LongueurTestee = "42.50";
    t.Diametre = "200";
    t.PressionDepart = "100";
    t.ChutePression = "15";
    t.DureeTest = "300";
    t.PressionFinale = "97.9";
    t.DureeEffective = "300";
    t.AppointEffectif = "0.65";
    t.Observations = {"Branchements obturés par ballons.", "Regard R13 : cunette à reprendre."};
    return t;
}

}  // namespace

Q_DECLARE_METATYPE(Fenetre)

class TestSurfaceEcran : public QObject {
    Q_OBJECT

    DialoguesScript d_;
    Reglages reglages_;
    TTest test_{Instant{2026, 12, 12, 9, 0, 0}};
    std::int64_t t_ = 0;

    // Each of `noms`, a child of `fenetre`, is shown whole inside `zone` (in
    // `fenetre`'s coordinates), at no less than its least size, over none of
    // the others.
    static void Entiers(QWidget* fenetre, const QRect& zone, const QStringList& noms) {
        QList<QRect> places;
        for (const QString& nom : noms) {
            auto* w = fenetre->findChild<QWidget*>(nom);
            QVERIFY2(w && w->isVisible(), qPrintable(nom + " is not shown"));
            const QRect place(w->mapTo(fenetre, QPoint()), w->size());
            QVERIFY2(zone.contains(place), qPrintable(nom + " is not inside its window"));
            // A minimum set on the control wins over the one it reckons.
            const QSize fixe = w->minimumSize(), calcule = w->minimumSizeHint();
            const QSize minimum(fixe.width() > 0 ? fixe.width() : calcule.width(),
                                fixe.height() > 0 ? fixe.height() : calcule.height());
            QVERIFY2(w->width() >= minimum.width() && w->height() >= minimum.height(),
                     qPrintable(nom + " is squeezed"));
            for (const QRect& autre : places) QVERIFY2(!autre.intersects(place), qPrintable(nom + " overlaps"));
            places << place;
        }
    }

    // A dialog at the size it needs, no larger than the surface; its least
    // size fits the surface.
    static void Montre(QWidget* fenetre) {
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre));
        const QSize minimum = fenetre->minimumSizeHint();
        QVERIFY2(minimum.width() <= kSurface.width() && minimum.height() <= kSurface.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(minimum.width()).arg(minimum.height())));
        fenetre->resize(fenetre->sizeHint().boundedTo(kSurface).expandedTo(minimum));
        Pose();
    }

    // The run window on a 100mB-85mB test, on page 1, or on page 2 once the
    // pressure has held 10 s of stabilisation.
    std::unique_ptr<TAssistRealiseTestForm> Run(bool page2) {
        test_ = Essai(Q(kAirCanalisation), QStringLiteral("100mB-85mB"), Q(kNonEffectue));
        LiaisonRun lien;
        lien.connecte = [] { return true; };
        auto run = std::make_unique<TAssistRealiseTestForm>(d_, std::move(lien));
        run->FixeHorloge([this] { return t_; });
        OptionsRun options;
        options.stabilisationS = 10;
        run->FormShow(test_, std::move(options), QStringLiteral("Cana. R12 - R13 le 12/12/2026"));
        run->show();  // readings are heard while the window shows
        const auto ticks = [&](int n, double p) {
            for (int i = 0; i < n; ++i) {
                t_ += 200;
                run->NouvelleMesure(p);
                run->TimerSerieTimer();
            }
        };
        if (page2) {
            // From the ground up, 12 s above 108.5 %, then the test phase.
            run->BtnStabilisationClick();
            ticks(2, 50);
            ticks(60, 110);
            ticks(2, 95);
        }
        return run;
    }

private slots:
    void init() {
        d_ = DialoguesScript();
        reglages_ = Reglages();
        reglages_.Peripheriques[0] = "/dev/null/pas-de-console";
        t_ = 0;
    }

    void everythingFits_data() {
        QTest::addColumn<Fenetre>("fenetre");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("methode");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QStringList>("cles");
        const QStringList feuille{"Status", "MemoObs", "BtnRelancerTest", "GraphTest"};
        const QString air = Q(kAirCanalisation), w = Q(kEauMethodeW), norme = QStringLiteral("100mB-85mB");
        QTest::newRow("sheet, air pipe") << Fenetre::Feuille << air << norme << Q(kConforme) << feuille;
        QTest::newRow("sheet, air manhole") << Fenetre::Feuille << Q(kAirRegard) << norme << Q(kConforme) << feuille;
        QTest::newRow("sheet, longest verdict")
            << Fenetre::Feuille << air << norme << Q(kNonMaintienPression) << feuille;
        QTest::newRow("sheet, water pipe") << Fenetre::Feuille << Q(kEauCanalisation) << w << Q(kNonConforme)
                                           << feuille;
        QTest::newRow("sheet, water branch by exfiltration")
            << Fenetre::Feuille << Q(kEauBranchementRegard) << Q(kEauExfiltration) << Q(kInterruptionOperateur)
            << feuille;
        QTest::newRow("run, pressurisation")
            << Fenetre::Pressurisation << air << norme << Q(kNonEffectue)
            << QStringList{"CadranPression", "LEDLabel1", "LEDPression1", "BtnStabilisation", "UrgenceBtn",
                           "BtnSuivant", "BtnAnnuler"};
        QTest::newRow("run, test") << Fenetre::Essai << air << norme << Q(kNonEffectue)
                                   << QStringList{"BarrePression", "GraphTest", "LEDLabel2", "LEDPression2",
                                                  "UrgenceBtn", "BtnSuivant", "BtnAnnuler"};
        QTest::newRow("emergency") << Fenetre::Urgence << air << norme << Q(kNonEffectue)
                                   << QStringList{"LabelPression", "LabAttenteBloquee", "BtnTermineAttente"};
        QTest::newRow("water, measure") << Fenetre::Eau << Q(kEauCanalisation) << w << Q(kConforme)
                                        << QStringList{"PFinale", "UpDownStatus", "Status", "BtnObservTest",
                                                       "OKBtn", "CancelBtn"};
        QTest::newRow("water, longest verdict")
            << Fenetre::Eau << Q(kEauBranchementRegard) << Q(kEauExfiltration) << Q(kNonMaintienPression)
            << QStringList{"UpDownStatus", "Status", "BtnObservTest", "OKBtn", "CancelBtn"};
        QTest::newRow("characteristics") << Fenetre::Caracteristiques << air << norme << Q(kNonEffectue)
                                         << QStringList{"SGDefBranchements", "EditDureeTest", "BtnAnnuler",
                                                        "BtnSuite"};
    }
    void everythingFits() {
        QFETCH(Fenetre, fenetre);
        QFETCH(QString, type);
        QFETCH(QString, methode);
        QFETCH(QString, verdict);
        QFETCH(QStringList, cles);
        switch (fenetre) {
            case Fenetre::Feuille: {
                // The main window maximised: the sheet in the page the tree
                // and the bars leave.
                TMainWindow principale(reglages_, QCoreApplication::applicationDirPath(), d_, false);
                principale.setWindowState(Qt::WindowNoState);
                principale.resize(kSurface);
                principale.show();
                QVERIFY(QTest::qWaitForWindowExposed(&principale));
                QCoreApplication::processEvents();  // what the window does once shown
                principale.Rapport.AjouteTest() = Essai(type, methode, verdict);
                principale.ConstruitArbre();
                principale.SelectionneNoeud(2);
                Pose();
                TEssaiEtanchForm* feuille = principale.FeuilleTest();
                QCOMPARE(principale.PageAffichee(), static_cast<QWidget*>(feuille));
                QCOMPARE(principale.size(), kSurface);
                auto* defilement = feuille->findChild<QScrollArea*>(QStringLiteral("DefilementFeuille"));
                QVERIFY(!defilement->horizontalScrollBar()->isVisible());
                QVERIFY(!defilement->verticalScrollBar()->isVisible());
                QWidget* vue = defilement->viewport();
                Entiers(feuille, QRect(vue->mapTo(feuille, QPoint()), vue->size()), cles);
                break;
            }
            case Fenetre::Pressurisation:
            case Fenetre::Essai: {
                const auto run = Run(fenetre == Fenetre::Essai);
                Montre(run.get());
                QCOMPARE(run->Run()->Page(), fenetre == Fenetre::Essai ? 2 : 1);
                Entiers(run.get(), run->rect(), cles);
                break;
            }
            case Fenetre::Urgence: {
                TArretUrgenceForm urgence;
                urgence.ProposeFin(QStringLiteral("Aucune mesure ne parvient de la console."));
                Montre(&urgence);
                Entiers(&urgence, urgence.rect(), cles);
                urgence.Ferme();
                break;
            }
            case Fenetre::Eau: {
                TSaisieTestEau eau(d_);
                eau.FormShow(Essai(type, methode, verdict));
                Montre(&eau);
                Entiers(&eau, eau.rect(), cles);
                break;
            }
            case Fenetre::Caracteristiques: {
                TSaisieNouveauTestForm caracteristiques(d_);
                TTest t = Essai(type, methode, verdict);
                caracteristiques.FormShow(t, *GenresProposes(Milieu::Air)[0]);
                Montre(&caracteristiques);
                Entiers(&caracteristiques, caracteristiques.rect(), cles);
                break;
            }
        }
    }
};

QTEST_MAIN(TestSurfaceEcran)
#include "test_surfaceecran.moc"
