#pragma once
// qrv rejoue-air: one air test of a dossier run headless through the run's
// state machine from a series of pressure readings.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qrv::cli {

// Bounds of the readings file, past which it is refused before the run
// starts; a pressure no console reads (kPressionLisibleMaxMb) is refused too.
// One line holds at most 24 h of 200 ms ticks (432000), the whole file 7 days
// of them: the tick counter and the simulated time stay far from any
// overflow, and a replay ends in seconds, not for ever.
inline constexpr long long kMaxLecturesParLigne = 24LL * 60 * 60 * 1000 / 200;
inline constexpr long long kMaxLectures = 7 * kMaxLecturesParLigne;

// A line of the readings file: a pressure held for `fois` run ticks.
struct Lecture {
    double pression;
    long long fois;
};

// Lines "PRESSURE" or "PRESSURE COUNT"; blank lines and "#" lines skipped.
// The pressure is finite and within kPressionLisibleMaxMb, the count a whole
// number from 1 to kMaxLecturesParLigne, and all counts together do not
// exceed kMaxLectures; otherwise the line is named on `erreurs` (`nom` is the
// file's name) and nothing is returned.
std::optional<std::vector<Lecture>> LitLectures(const std::string& texte, const std::string& nom, std::ostream& erreurs);

// args[0] is "rejoue-air". Throws ErreurUsage for a wrong command line.
int RejoueAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
