// Renders the run window and its emergency window in the states a faulty
// line brings, into PNG files, to look at them:
//   apercu_run <folder>
// Not a test: nothing is checked here.

#include <QApplication>
#include <QDir>

#include "arreturgenceform.h"
#include "assistrealisetestform.h"
#include "dialoguesscript.h"
#include "test.h"

using namespace qrv;

namespace {

// A run window driven by hand: the clock is the field t, the link state is the flag connecte, and
// the test is a "100mB-85mB" air test with a 10 s stabilisation.
struct Banc {
    DialoguesScript dialogues;
    bool connecte = true;
    std::int64_t t = 0;
    TTest test{Instant{2026, 12, 12, 9, 0, 0}};
    // Declared after dialogues, connecte and t, because members are built in declaration order and
    // the window is handed dialogues and a link that reads connecte.
    TAssistRealiseTestForm fenetre{dialogues, Lien()};

    LiaisonRun Lien() {
        LiaisonRun l;
        l.connecte = [this] { return connecte; };
        return l;
    }
    Banc() {
        // The window reads time only through this clock, so advancing t is what moves it forward.
        fenetre.FixeHorloge([this] { return t; });
        test.TypeTest = "TEST A L'AIR DE CANALISATION";
        test.Methode = "100mB-85mB";
        test.PressionDepart = "100";
        test.ChutePression = "15";
        test.DureeTest = "300";
        OptionsRun o;
        o.stabilisationS = 10;
        fenetre.FormShow(test, o, QStringLiteral("Cana. R2 - R3 le 12/12/2026"));
        fenetre.show();
    }
    // Each step advances 200 ms, gives the window a reading, then runs its acquisition timer and
    // its indicator timer.
    void Ticks(int n, double p) {
        for (int i = 0; i < n; ++i) {
            t += 200;
            fenetre.NouvelleMesure(p, QString::number(p, 'f', 2) + QStringLiteral(" mB"));
            fenetre.TimerSerieTimer();
            fenetre.TimerLedTimer();
        }
    }
    // The same steps without a reading, as when the console is silent.
    void Sans(int n) {
        for (int i = 0; i < n; ++i) {
            t += 200;
            fenetre.TimerSerieTimer();
            fenetre.TimerLedTimer();
        }
    }
    void Capture(const QString& dossier, const QString& nom, QWidget* w) {
        // Pending events are processed first, so the grab shows the latest painting.
        QApplication::processEvents();
        w->grab().save(dossier + "/" + nom + ".png");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dossier);
    {
        Banc b;
        b.fenetre.BtnStabilisationClick();
        b.Ticks(5, 74.8);
        b.connecte = false;
        // The link is dropped in both places: the flag the window polls and the change notice it
        // receives.
        b.fenetre.ConnexionChange(false);
        b.Sans(3);
        b.Capture(dossier, "stabilisation-liaison-perdue", &b.fenetre);
    }
    {
        Banc b;
        b.fenetre.BtnStabilisationClick();
        b.Ticks(2, 50);  // from the ground up: the stopwatch starts at 108.5 %
        b.Ticks(60, 110);
        b.Ticks(100, 95);
        b.connecte = false;
        b.fenetre.ConnexionChange(false);
        b.Sans(40);
        b.Capture(dossier, "essai-liaison-perdue", &b.fenetre);
    }
    {
        Banc b;
        b.fenetre.BtnStabilisationClick();
        b.Ticks(2, 50);  // from the ground up: the stopwatch starts at 108.5 %
        b.Ticks(60, 110);
        b.Ticks(20, 95);
        b.fenetre.UrgenceBtnClick();
        b.Ticks(160, 65.0);  // readings that no longer fall
        b.Capture(dossier, "urgence-pression-bloquee", b.fenetre.Urgence());
        b.connecte = false;
        b.fenetre.ConnexionChange(false);
        b.Sans(60);
        b.Capture(dossier, "urgence-sans-mesure", b.fenetre.Urgence());
    }
    return 0;
}
