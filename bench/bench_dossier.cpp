// Open and save of a dossier of 500 tests with 1,500 samples each (a season
// of work on a large site), in MB/s of file, beside a plain read of the same
// bytes: the floor any reader of this file stands on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "fichierqrv.h"
#include "fichiersur.h"
#include "vocabulaire.h"

namespace {

// The clock given to every TRapport in this file: it always returns the same instant, so each
// report built here starts from the same date and time.
qrv::Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }

// Builds the 500-test dossier on the first call and saves it, then hands back the same path on
// every later call. Every benchmark and Taille go through here, so the file exists before any of
// them reads it.
const std::string& CheminGrand() {
    static const std::string chemin = [] {
        qrv::TRapport r(Fixe);
        r.Cartouche.Commune = "Saint-Étienne-de-Montluc";
        for (int i = 0; i < 500; ++i) {
            qrv::TTest& t = r.AjouteTest();
            t.TypeTest = qrv::kAirCanalisation;
            t.Regard1 = "R" + std::to_string(i);
            t.Regard2 = "R" + std::to_string(i + 1);
            t.Observations = {"Tronçon sous chaussée", "Essai réalisé après remblai"};
            t.Resultat = qrv::kConforme;
            // The buffer is sized before the loop below writes indices 0 to 1499.
            t.DimensionneMesures(1500);
            // A steady fall of 0.004 per sample with a sine ripple of 0.05 on top: sample 0 is
            // 100.0 and sample 1499 is about 100 - 5.996 = 94.004, give or take the ripple.
            for (int k = 0; k < 1500; ++k) t.Mesures[k] = 100.0f - 0.004f * static_cast<float>(k) + 0.05f * std::sin(static_cast<float>(k));
            t.NbMesures = 1500;
        }
        // The process id in the folder's name keeps two bench processes running at once from
        // writing the same file.
        const auto dossier = std::filesystem::temp_directory_path() / ("qrv-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dossier);
        // Being a static local, its destructor runs at normal exit and removes the folder, with
        // GRAND.QRV and any copy left in it.
        static const struct Menage {
            std::filesystem::path d;
            ~Menage() { std::filesystem::remove_all(d); }
        } menage{dossier};
        r.NomFichier = (dossier / "GRAND.QRV").string();
        // No benchmark here can run without this file, so a failed save stops the process.
        if (!r.Enregistre()) std::abort();
        return r.NomFichier;
    }();
    return chemin;
}

// The file's size in bytes, used to turn iteration counts into MB/s.
std::int64_t Taille() { return static_cast<std::int64_t>(std::filesystem::file_size(CheminGrand())); }

void LectureBrute(benchmark::State& state) {
    std::string octets, erreur;
    for (auto _ : state) {
        qrv::LitFichier(CheminGrand(), octets, erreur);
        benchmark::DoNotOptimize(octets.data());
    }
    // Each benchmark counts the same file size per iteration, so all four MB/s figures compare
    // directly.
    state.SetBytesProcessed(state.iterations() * Taille());
}

void Ouverture(benchmark::State& state) {
    for (auto _ : state) {
        qrv::TRapport r(Fixe);
        if (!r.Ouvre(CheminGrand())) state.SkipWithError("ouverture");
        benchmark::DoNotOptimize(r.NbTests());
    }
    state.SetBytesProcessed(state.iterations() * Taille());
}

void Encodage(benchmark::State& state) {
    qrv::TRapport r(Fixe);
    // The dossier is opened once outside the loop, so only the encoding to bytes in memory is
    // timed, with no disk access.
    r.Ouvre(CheminGrand());
    std::string octets;
    for (auto _ : state) {
        qrv::EncodeDossier(r, octets);
        benchmark::DoNotOptimize(octets.data());
    }
    state.SetBytesProcessed(state.iterations() * Taille());
}

// Saving includes the flush to the disk that makes it crash-safe.
void Enregistrement(benchmark::State& state) {
    qrv::TRapport r(Fixe);
    r.Ouvre(CheminGrand());
    // Saving goes to a sibling copy so the source file that the other benchmarks read is never
    // overwritten. The copy is deleted once the loop ends.
    r.NomFichier = CheminGrand() + ".copie";
    for (auto _ : state) {
        if (!r.Enregistre()) state.SkipWithError("enregistrement");
    }
    state.SetBytesProcessed(state.iterations() * Taille());
    std::filesystem::remove(r.NomFichier);
}

BENCHMARK(LectureBrute)->Unit(benchmark::kMillisecond);
BENCHMARK(Ouverture)->Unit(benchmark::kMillisecond);
BENCHMARK(Encodage)->Unit(benchmark::kMillisecond);
BENCHMARK(Enregistrement)->Unit(benchmark::kMillisecond);

}  // namespace
