// The air test run: the work of one 200 ms tick in the test phase of a
// 30-minute test, and the once-a-second redraw of its curve at the run
// window's size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <memory>

#include "airrun.h"
#include "assistrealisetestform.h"
#include "courbe.h"
#include "dialogues.h"

namespace {

constexpr int kDuree = 1800;  // 30 minutes: 9000 samples
constexpr int kLargeur = 600, kHauteur = 300;

qrv::TTest EssaiDe30Minutes() {
    qrv::TTest test(qrv::Instant{2024, 6, 14, 15, 0, 0});
    test.DureeTest = std::to_string(kDuree);
    return test;
}

// A run in its test phase, the time running.
struct RunEnCours {
    qrv::TTest test = EssaiDe30Minutes();
    qrv::DeroulementAir run{test, qrv::OptionsRun{}};
    std::int64_t t = 0;

    RunEnCours() {
        run.Affiche(t);
        run.Suivant(t, true);
        Lecture(95.0);
    }
    void Lecture(double p) {
        t += qrv::kPeriodeTickMs;
        run.Mesure(p, t);
        run.Tick(t, true);
    }
};

void BM_TickPhaseTest(benchmark::State& state) {
    auto run = std::make_unique<RunEnCours>();
    int ticks = 0;
    for (auto _ : state) {
        run->Lecture(95.0 - 0.001 * ticks);
        if (++ticks == kDuree * qrv::kMesuresParSeconde - 1) {
            state.PauseTiming();
            run = std::make_unique<RunEnCours>();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(run->test.NbMesures);
}
BENCHMARK(BM_TickPhaseTest);

void AssureApplication() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench_airrun";
    static char* argv[] = {nom, nullptr};
    static QApplication application(argc, argv);
}

void BM_DessineCourbe30Minutes(benchmark::State& state) {
    AssureApplication();
    qrv::TTest test = EssaiDe30Minutes();
    const int n = kDuree * qrv::kMesuresParSeconde;
    test.Mesures.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) test.Mesures[static_cast<std::size_t>(i)] = 100.0f - 0.001f * static_cast<float>(i);
    test.NbMesures = n;
    test.DureeEffective = std::to_string(kDuree);
    QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        qrv::DessineCourbe(painter, test, 0, 0, kLargeur, kHauteur);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_DessineCourbe30Minutes)->Unit(benchmark::kMillisecond);

// Nobody answers: the run window never asks anything in a held test.
struct SansDialogue : qrv::Dialogues {
    qrv::Bouton Message(qrv::GenreMessage, const QString&, QList<qrv::Bouton> b, qrv::Bouton) override {
        return b.isEmpty() ? qrv::Bouton::Ok : b.first();
    }
    QString OuvrirFichier(const qrv::DemandeFichier&) override { return {}; }
    QString EnregistrerFichier(const qrv::DemandeFichier&) override { return {}; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }
};

// A whole 30-minute test through the run window, its curve redrawn once a
// second: the work of every tick (the run, the displays, the redraw) is
// timed; a tick whose work passes the 200 ms period would make the next
// one fall due while it runs, and be dropped.
void BM_Run30MinutesDansLaFenetre(benchmark::State& state) {
    AssureApplication();
    for (auto _ : state) {
        SansDialogue dialogues;
        qrv::TAssistRealiseTestForm fenetre(dialogues, qrv::LiaisonRun{});
        std::int64_t t = 0;
        fenetre.FixeHorloge([&t] { return t; });
        qrv::TTest test = EssaiDe30Minutes();
        test.PressionDepart = "100";
        test.ChutePression = "15";
        test.Methode = "100mB-85mB";
        qrv::OptionsRun options;
        options.modeDebug = true;
        options.stabilisationS = 1;
        fenetre.FormShow(test, options);
        fenetre.show();
        fenetre.BtnStabilisationClick();
        double pireMs = 0;
        int lents = 0, ticks = 0;
        const auto tick = [&](double p) {
            t += qrv::kPeriodeTickMs;
            QElapsedTimer chrono;
            chrono.start();
            fenetre.NouvelleMesure(p);
            fenetre.TimerSerieTimer();
            const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
            pireMs = std::max(pireMs, ms);
            lents += ms >= qrv::kPeriodeTickMs ? 1 : 0;
            ++ticks;
        };
        for (int i = 0; i < 2; ++i) tick(50);
        for (int i = 0; i < 10; ++i) tick(110);
        while (fenetre.Run()->PhaseEssai() == 4 || fenetre.Run()->PhaseEssai() == 3) tick(95);
        state.counters["ticks"] = ticks;
        state.counters["pire_tick_ms"] = pireMs;
        state.counters["ticks_perdus"] = lents;
        state.counters["echantillons"] = test.NbMesures;
    }
}
BENCHMARK(BM_Run30MinutesDansLaFenetre)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
