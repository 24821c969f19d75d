// Any bytes as the readings file of `qrv rejoue-air` (LitLectures).
// - A refused file is named with its line, on one line of its own; nothing
//   else is said of an accepted one.
// - Every reading accepted is one the run can take: a finite pressure a
//   console reads, a count from 1 to a day of ticks, a week of ticks in all.
// - The readings accepted, written back one "PRESSURE COUNT" a line, read
//   back the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "liaison.h"
#include "rejoueair.h"

namespace {

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

bool Pareilles(const qrv::cli::Lecture& a, const qrv::cli::Lecture& b) {
    // Bit for bit: -0 stays -0.
    return a.fois == b.fois && a.pression == b.pression && std::signbit(a.pression) == std::signbit(b.pression);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::cli;
    const std::string texte(reinterpret_cast<const char*>(data), size);
    const std::string nom = "lectures.txt";
    std::ostringstream erreurs;
    const auto lectures = LitLectures(texte, nom, erreurs);
    const std::string message = erreurs.str();
    if (!lectures) {
        const std::string debut = "qrv: " + nom + ", line ";
        Verifie(message.compare(0, debut.size(), debut) == 0);
        Verifie(message.back() == '\n' && message.find('\n') == message.size() - 1);
        return 0;
    }
    Verifie(message.empty());

    long long total = 0;
    std::string reecrit;
    for (const Lecture& l : *lectures) {
        Verifie(std::isfinite(l.pression) && std::fabs(l.pression) <= qrv::kPressionLisibleMaxMb);
        Verifie(l.fois >= 1 && l.fois <= kMaxLecturesParLigne);
        total += l.fois;
        char ligne[64];
        std::snprintf(ligne, sizeof ligne, "%.17g %lld\n", l.pression, l.fois);
        reecrit += ligne;
    }
    Verifie(total <= kMaxLectures);

    std::ostringstream rien;
    const auto relues = LitLectures(reecrit, nom, rien);
    Verifie(relues && rien.str().empty() && relues->size() == lectures->size());
    for (std::size_t i = 0; i < relues->size(); ++i) Verifie(Pareilles((*relues)[i], (*lectures)[i]));
    return 0;
}
