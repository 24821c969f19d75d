// The PDF export of a generated dossier of 500 tests (about 530 pages),
// beside the JPEG encoding of the same 500 curve bitmaps alone: every test
// page carries its curve as a JPEG picture, so that encoding is the floor of
// the export's time. Then an accredited dossier of 300 tests whose logo is a
// 4000 x 3000 camera photo, shown in the footer of every page.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "courbe.h"
#include "exportpdf.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"
#include "vocabulaire.h"

namespace {

using namespace qrv;

// The size of the main generated dossier.
constexpr int kTests = 500;

// The tests cycle through five kinds, and the water kind gets its own method. Each seventh test (i
// % 7 == 0) is non-conforming: it lasts 120 s with 600 samples and falls by 15.5. The others last
// 300 s with 1500 samples and fall by 3.0. For example, test 0 goes from 100 to 84.5 and test 1
// from 100 to 97.
void Remplit(TRapport& r, int tests) {
    r.Cartouche.NumDossier = "BENCH-" + std::to_string(tests);
    r.Cartouche.Remarques = {"Dossier généré pour la mesure des performances."};
    const std::string_view sortes[] = {kAirCanalisation, kAirRegard, kAirJoint, kEauCanalisation, kAirBranchementRegard};
    for (int i = 0; i < tests; ++i) {
        TTest& t = r.AjouteTest();
        t.TypeTest = sortes[i % 5];
        t.Methode = t.TypeTest == kEauCanalisation ? std::string(kEauMethodeW) : std::string(kMethodeLC);
        t.Regard1 = "R" + std::to_string(i), t.Regard2 = "R" + std::to_string(i + 1), t.RefBranchement = "B1";
        t.Resultat = i % 7 ? kConforme : kNonConforme;
        t.DureeEffective = i % 7 ? "300" : "120";
        t.NbBranchements = "2";
        t.Branchement(1).Longueur = "3.20", t.Branchement(2).Longueur = "4.10";
        t.Observations = {"Branchements obturés par ballons.", "Regard à reprendre."};
        t.NbMesures = i % 7 ? 1500 : 600;
        // There are always 1501 entries because the loop below writes k from 0 to NbMesures
        // inclusive, and the largest NbMesures is 1500. For a 600-sample test, entries 601 to 1500
        // stay at 0.
        t.Mesures.assign(1501, 0.0f);
        for (int k = 0; k <= t.NbMesures; ++k) t.Mesures[k] = 100.0f - (i % 7 ? 3.0f : 15.5f) * static_cast<float>(k) / static_cast<float>(t.NbMesures);
    }
}

// The report is built once and kept. It is filled only while it holds no tests, so BM_ExportPdf
// and Courbes share the same 500 tests.
TRapport& Dossier() {
    static TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
    if (!r.NbTests()) Remplit(r, kTests);
    return r;
}

// A camera photo: 4000 x 3000 pixels of gradients and noise, as JPEG at the
// quality of a camera (about 3 MB).
std::string PhotoJpeg() {
    // The fixed seed makes the photo the same on every run.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    std::uint32_t graine = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // This is a linear congruential step, wrapping modulo 2^32 through unsigned overflow.
            // The top 4 bits give noise from 0 to 15, which is added to the red and green
            // gradients.
            graine = graine * 1664525u + 1013904223u;
            const int bruit = static_cast<int>(graine >> 28);
            ligne[x] = qRgb((x / 16 + bruit) & 255, (y / 12 + bruit) & 255, ((x + y) / 28) & 255);
        }
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(92);
    ecrivain.write(photo);
    return octets.toStdString();
}

constexpr int kTestsLogo = 300;

// Built once, like Dossier(), but with 300 tests, accreditation turned on and the photo as the
// extra logo.
TRapport& DossierAccredite() {
    static TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
    if (r.NbTests()) return r;
    Remplit(r, kTestsLogo);
    r.Cartouche.Cofrac = 1;
    r.Cartouche.NumAccreditation = "3-1234";
    r.Cartouche.MentionsCofrac = {"Portée disponible", "sur www.cofrac.fr"};
    r.Cartouche.LogoSuppl = PhotoJpeg();
    return r;
}

// This overload only builds an output path in the system temp folder. It is not the report
// returned by Dossier().
std::string Dossier(const char* nom) { return (std::filesystem::temp_directory_path() / nom).string(); }

// Peak resident memory of the whole process so far. On Linux ru_maxrss is in kilobytes, so
// dividing by 1024 gives megabytes. The figure also includes whatever earlier benchmarks in the
// same process used.
double MemoireMaxMo() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_ExportPdf(benchmark::State& state) {
    TRapport& r = Dossier();
    const Reglages reglages;
    const std::string fichier = Dossier("bench_rapport.pdf");
    ProgressionMuette muette;
    for (auto _ : state)
        ExporteRapportPdf(r, reglages, QCoreApplication::applicationDirPath().toStdString(), {fichier, 0, 0, "", ""},
                          muette);
    // One cover page, one synthesis page per 20 tests rounded up, and one page per test: 1 + 25 +
    // 500 = 526.
    const double pages = 1 + (kTests + 19) / 20 + kTests;
    state.counters["pages"] = pages;
    // kIsRate divides by the elapsed time, so this reports pages per second over all iterations.
    state.counters["pages/s"] = benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fichier_Mo"] = static_cast<double>(std::filesystem::file_size(fichier)) / 1e6;
    state.counters["memoire_max_Mo"] = MemoireMaxMo();
    // The file is measured first, then deleted.
    std::filesystem::remove(fichier);
}

// One export only: the export before pictures were shared took minutes.
void BM_ExportPdfLogoPhoto(benchmark::State& state) {
    TRapport& r = DossierAccredite();
    const Reglages reglages;
    const std::string fichier = Dossier("bench_rapport_logo.pdf");
    ProgressionMuette muette;
    for (auto _ : state)
        ExporteRapportPdf(r, reglages, QCoreApplication::applicationDirPath().toStdString(), {fichier, 0, 0, "", ""},
                          muette);
    // The same page count for 300 tests: 1 + 15 + 300 = 316.
    state.counters["pages"] = 1 + (kTestsLogo + 19) / 20 + kTestsLogo;
    state.counters["logo_Mo"] = static_cast<double>(r.Cartouche.LogoSuppl.size()) / 1e6;
    state.counters["fichier_Mo"] = static_cast<double>(std::filesystem::file_size(fichier)) / 1e6;
    state.counters["memoire_max_Mo"] = MemoireMaxMo();
    std::filesystem::remove(fichier);
}

// The 500 curve bitmaps of the report, drawn once outside the timing.
const std::vector<QImage>& Courbes() {
    // Test indices start at 1. Each curve is drawn at 1800 x 750 on a white background, and the
    // vector is filled only on the first call.
    static std::vector<QImage> images;
    if (!images.empty()) return images;
    for (int i = 1; i <= kTests; ++i) {
        QImage bitmap(1800, 750, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        QPainter p(&bitmap);
        DessineCourbe(p, Dossier().Test(i), 0, 0, 1800, 750);
        p.end();
        images.push_back(bitmap);
    }
    return images;
}

void BM_JpegSeul(benchmark::State& state) {
    const auto& images = Courbes();
    std::size_t octets = 0;
    for (auto _ : state) {
        for (const QImage& image : images) {
            QByteArray jpeg;
            QBuffer tampon(&jpeg);
            tampon.open(QIODevice::WriteOnly);
            QImageWriter ecrivain(&tampon, "jpeg");
            ecrivain.setQuality(90);
            // The conversion to RGB888 happens inside the timed loop, so its cost counts with the
            // encoding.
            ecrivain.write(image.convertToFormat(QImage::Format_RGB888));
            octets += static_cast<std::size_t>(jpeg.size());
        }
    }
    // 500 images per pass, times the iterations, divided by the elapsed time.
    state.counters["images/s"] = benchmark::Counter(static_cast<double>(images.size()) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    // The bytes are summed over all passes and then divided by the number of iterations, which
    // gives the JPEG size of one pass of 500 images.
    state.counters["jpeg_Mo"] = static_cast<double>(octets) / 1e6 / static_cast<double>(state.iterations());
}

// The iteration counts are fixed because each pass takes a long time.
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegSeul)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportPdfLogoPhoto)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before the application exists, so the run needs no display.
    // The QGuiApplication must exist before any benchmark paints curves or pages.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
