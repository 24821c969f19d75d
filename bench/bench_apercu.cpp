// The preview window at its normal size (1036 x 780): the time from the
// choice of a page in the tree to that page drawn, for the cover, a full
// synthesis page and a test result page with its curve, at 100 % and at
// "Zoom x2"; and the showing of the window, which lists the pages and draws
// the first one with nothing read yet. The dossier is generated (20 tests
// of every kind) unless QRV_DOSSIER names a .QRV file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "previewproform.h"
#include "rapport.h"
#include "reglages.h"
#include "vocabulaire.h"

namespace {

using namespace qrv;

void Remplit(TRapport& r) {
    r.Cartouche.NumDossier = "BENCH-APERCU";
    r.Cartouche.Remarques = {"Dossier généré pour la mesure des performances."};
    const std::string_view sortes[] = {kAirCanalisation, kAirRegard, kAirJoint, kEauCanalisation, kAirBranchementRegard};
    for (int i = 0; i < 20; ++i) {
        TTest& t = r.AjouteTest();
        t.TypeTest = sortes[i % 5];
        t.Methode = t.TypeTest == kEauCanalisation ? std::string(kEauMethodeW) : std::string(kMethodeLC);
        t.Regard1 = "R" + std::to_string(i), t.Regard2 = "R" + std::to_string(i + 1), t.RefBranchement = "B1";
        t.Resultat = i % 7 ? kConforme : kNonConforme;
        t.DureeEffective = "300";
        t.NbBranchements = "2";
        t.Branchement(1).Longueur = "3.20", t.Branchement(2).Longueur = "4.10";
        t.Observations = {"Branchements obturés par ballons.", "Regard à reprendre."};
        t.NbMesures = 1500;
        t.Mesures.assign(1501, 0.0f);
        for (int k = 0; k <= t.NbMesures; ++k) t.Mesures[k] = 100.0f - 3.0f * static_cast<float>(k) / 1500.0f;
    }
}

struct Apercu {
    TRapport rapport{[] { return Instant{2026, 11, 16, 9, 0, 0}; }};
    Reglages reglages;
    QPrinter imprimante{QPrinter::HighResolution};
    std::unique_ptr<TPreviewProForm> form;

    Apercu() {
        if (const char* fichier = std::getenv("QRV_DOSSIER")) {
            if (!rapport.Ouvre(fichier)) std::fprintf(stderr, "Impossible d'ouvrir %s\n", fichier), std::exit(1);
        } else {
            Remplit(rapport);
        }
        form = std::make_unique<TPreviewProForm>(rapport, reglages, QCoreApplication::applicationDirPath().toStdString(),
                                                 imprimante);
        form->show();
    }
    QTreeWidget* Arbre() { return form->findChild<QTreeWidget*>("TreePage"); }
    void Zoom(bool x2) {
        auto* bouton = form->findChild<QToolButton*>("BtnZoom");
        if (bouton->isChecked() != x2) bouton->click();
    }
};

Apercu& LApercu() {
    static Apercu a;
    return a;
}

// Page 1 is the cover, page 2 the first synthesis page, page 3 the first
// test's result page. Between two timed choices another page is shown,
// as when the operator goes from page to page. The time runs until the
// page image is painted on the window.
void BM_ChoixDUnePage(benchmark::State& state) {
    Apercu& a = LApercu();
    const int page = static_cast<int>(state.range(0));
    a.Zoom(state.range(1) == 200);
    QTreeWidget* arbre = a.Arbre();
    if (arbre->topLevelItemCount() < 3) return state.SkipWithError("moins de 3 pages");
    int dessinees = 0;
    QObject::connect(a.form.get(), &TPreviewProForm::PageDessinee, a.form.get(), [&](int) { ++dessinees; });
    QWidget* image = a.form->findChild<QWidget*>("PBPage");
    for (auto _ : state) {
        state.PauseTiming();
        arbre->setCurrentItem(arbre->topLevelItem(page == 1 ? 1 : 0));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        arbre->setCurrentItem(arbre->topLevelItem(page - 1));  // TreePageChange, then the page drawn
        image->repaint();                                      // and put on the screen
    }
    QObject::disconnect(a.form.get(), &TPreviewProForm::PageDessinee, a.form.get(), nullptr);
    state.counters["pages_dessinees"] = static_cast<double>(dessinees) / static_cast<double>(2 * state.iterations());
    state.SetLabel(a.form->ImagePage().width() > 0 ? std::to_string(a.form->ImagePage().width()) + "x" +
                                                         std::to_string(a.form->ImagePage().height()) + " px"
                                                   : "");
}

// The showing: pages listed, tree built, first page drawn, pictures read.
void BM_Affichage(benchmark::State& state) {
    Apercu& a = LApercu();
    a.Zoom(false);
    for (auto _ : state) a.form->FormShow();
}

BENCHMARK(BM_ChoixDUnePage)
    ->ArgNames({"page", "zoom"})
    ->ArgsProduct({{1, 2, 3}, {100, 200}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_Affichage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen on a screen large enough for the window's normal size.
    QTemporaryFile ecran;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && ecran.open()) {
        ecran.write(R"({"screens": [{"name": "grand", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96}], "windowFrameMargins": false})");
        ecran.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ecran.fileName().toLocal8Bit());
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
