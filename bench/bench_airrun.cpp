// The air test run: the work of one 200 ms tick in the test phase of a
// 30-minute test, and the once-a-second redraw of its curve at the run
// window's size.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "airrun.h"
#include "courbe.h"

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
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench_airrun";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication application(argc, argv);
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

}  // namespace
