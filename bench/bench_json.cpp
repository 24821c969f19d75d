// `qrv build` of a document with 2 million samples (20 tests of 100,000):
// the reading of the JSON, then the whole conversion into a dossier, in MB/s
// of document, and the heap the parsed document holds per sample. Peak
// memory of the command itself: bench/gros_json.py and /usr/bin/time -v.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>

#include "dossierjson.h"
#include "json.h"

namespace {

constexpr int kTests = 20;
constexpr int kParTest = 100'000;

qrv::Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }

// Samples written as `qrv dump` writes them (95.3, 100.0...).
const std::string& Document() {
    static const std::string document = [] {
        std::mt19937 hasard(1610);
        std::uniform_int_distribution<int> dixiemes(800, 1100);
        std::string d = R"({"Entete1": "Banc de mesure", "Tests": [)";
        for (int t = 0; t < kTests; ++t) {
            d += (t ? ",\n" : "\n") + std::string(R"({"Regard1": "R)") + std::to_string(t + 1) +
                 R"(", "NbMesures": )" + std::to_string(kParTest) + R"(, "Mesures": [)";
            for (int k = 0; k < kParTest; ++k) {
                const int x = dixiemes(hasard);
                d += (k ? ", " : "") + std::to_string(x / 10) + "." + std::to_string(x % 10);
            }
            d += "]}";
        }
        return d + "\n]}\n";
    }();
    return document;
}

std::size_t TasOccupe() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_Analyse(benchmark::State& state) {
    const std::string& d = Document();
    for (auto _ : state) benchmark::DoNotOptimize(qrv::json::Analyse(d));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);

void BM_JsonVersDossier(benchmark::State& state) {
    const std::string& d = Document();
    for (auto _ : state) {
        qrv::TRapport r(Fixe);
        qrv::JsonVersDossier(qrv::json::Analyse(d), r);
        benchmark::DoNotOptimize(r.Test(1).Mesures.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_JsonVersDossier)->Unit(benchmark::kMillisecond);

// The heap the parsed document holds, per sample and beside the document's
// own bytes per sample.
void BM_MemoireDuDocumentLu(benchmark::State& state) {
    const std::string& d = Document();
    double parEchantillon = 0;
    for (auto _ : state) {
        const std::size_t avant = TasOccupe();
        const qrv::json::Valeur v = qrv::json::Analyse(d);
        parEchantillon = static_cast<double>(TasOccupe() - avant) / (kTests * kParTest);
        benchmark::DoNotOptimize(&v);
    }
    state.counters["tas_par_echantillon"] = parEchantillon;
    state.counters["document_par_echantillon"] = static_cast<double>(d.size()) / (kTests * kParTest);
}
BENCHMARK(BM_MemoireDuDocumentLu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
