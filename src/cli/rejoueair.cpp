/*
 * Runs one air test without a window. RejoueAir reads the command line and picks the test through
 * TestAirAExecuter. It then parses the whole readings file with LitLectures, which refuses the
 * file at its first bad line, so the run never starts on partial input. Each reading then drives
 * the DeroulementAir state machine for one simulated 200 ms tick, and every event is logged with
 * its tick number. The journal reaches standard output only after the report has been saved, so a
 * failed save prints no journal at all.
 */
#include "rejoueair.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>

#include "airrun.h"
#include "commandes.h"
#include "commanderapport.h"
#include "fichiersur.h"
#include "ligneessai.h"
#include "liaison.h"
#include "rapport.h"
#include "reglages.h"
#include "texte.h"
#include "typesconsole.h"
#include "vocabulaire.h"

namespace qrv::cli {

// Ties the per-line cap to the tick period: the largest count on one line covers exactly one day
// of simulated time, so changing kPeriodeTickMs without changing kMaxLecturesParLigne stops the
// build.
static_assert(kMaxLecturesParLigne * kPeriodeTickMs == 24LL * 60 * 60 * 1000, "24 h of run ticks per line");

namespace {

// "nan", "inf" or "infinity", signed or not, in any case: what a program
// writes for a value that is no finite number.
bool EstNonFini(std::string mot) {
    // Only one leading sign is dropped, so "-inf" and "+NaN" match, while "--inf" keeps a sign and
    // does not.
    if (!mot.empty() && (mot[0] == '+' || mot[0] == '-')) mot.erase(0, 1);
    for (char& c : mot) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return mot == "nan" || mot == "inf" || mot == "infinity";
}

// The names of the console types: "BP, HP, BP/NG or HP/NG".
std::string NomsDesTypes() {
    std::vector<std::string> noms;
    for (const DescriptionConsole& d : TypesDeConsole())
        if (d.type != TypeDeConsole::Aucun) noms.emplace_back(d.nom);
    std::string texte;
    for (std::size_t i = 0; i < noms.size(); ++i)
        texte += (i == 0 ? "" : i + 1 == noms.size() ? " or " : ", ") + noms[i];
    return texte;
}

}  // namespace

std::optional<std::vector<Lecture>> LitLectures(const std::string& texte, const std::string& nom, std::ostream& erreurs) {
    std::vector<Lecture> lectures;
    long long total = 0;
    std::istringstream flux(texte);
    std::string ligne;
    for (int numero = 1; std::getline(flux, ligne); ++numero) {
        // Dropping a trailing carriage return lets files with Windows line ends read the same as
        // others.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        std::istringstream mots(ligne);
        std::string pression, fois, reste;
        mots >> pression >> fois >> reste;
        // A blank line leaves `pression` empty. A first word starting with "#" makes the whole
        // line a comment, even when the "#" is glued to more text.
        if (pression.empty() || pression[0] == '#') continue;
        auto Refus = [&](const std::string& quoi) {
            erreurs << "qrv: " << nom << ", line " << numero << ": " << quoi << '\n';
            return std::nullopt;
        };
        const auto p = LitNombre(pression);
        // A line with no count holds its pressure for one tick.
        const auto n = fois.empty() ? std::optional<long long>(1) : LitEntier(fois);
        // A count too large for a whole number, or with a fraction, is still a number.
        const bool compteLu = n || LitNombre(fois);
        // This is the shape check only. "nan" passes here so that it gets the finite-range message
        // below instead of "expected PRESSURE", and "1.5" as a count passes here so that it gets
        // the whole-number message.
        if ((!p && !EstNonFini(pression)) || !compteLu || !reste.empty())
            return Refus("expected PRESSURE or PRESSURE COUNT");
        if (!p || !std::isfinite(*p) || std::fabs(*p) > kPressionLisibleMaxMb)
            return Refus("the pressure must be a finite number from " + FormatReel("%.0f", -kPressionLisibleMaxMb) +
                         " to " + FormatReel("%.0f", kPressionLisibleMaxMb) + " mbar");
        if (!n || *n < 1 || *n > kMaxLecturesParLigne)
            return Refus("the count must be a whole number from 1 to " + std::to_string(kMaxLecturesParLigne) +
                         " (24 h of readings)");
        // The sum is checked after each line, so the message names the line where it first goes
        // past the cap. Seven lines of 432000 pass; an eighth line of 1 is refused. The total
        // therefore cannot overflow.
        total += *n;
        if (total > kMaxLectures)
            return Refus("more than " + std::to_string(kMaxLectures) + " readings in all (7 days of readings)");
        lectures.push_back({*p, *n});
    }
    return lectures;
}

int RejoueAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const LigneEssai o = LitLigneEssai(args, {"--pressions", "--console"}, {"--phase-test"});
    if (!o.valeurs.count("--pressions")) throw ErreurUsage{"rejoue-air needs --pressions and the readings file"};
    const std::string& pressions = o.valeurs.at("--pressions");
    OptionsRun options;
    if (const auto c = o.valeurs.find("--console"); c != o.valeurs.end()) {
        const DescriptionConsole* type = TypeDeNom(c->second);
        if (!type) throw ErreurUsage{"--console takes " + NomsDesTypes()};
        options.console = *type;
    }
    TRapport rapport;
    TTest* const essai =
        TestAirAExecuter(rapport, o, {{o.dossier, "le document lu"}, {pressions, "le fichier des pressions lu"}}, erreurs);
    // Without a test there is nothing to replay, so the command fails here with no further
    // message.
    if (!essai) return kEchec;
    TTest& test = *essai;
    std::string texte, raison;
    if (!LitFichier(pressions, texte, raison)) {
        erreurs << "qrv: cannot read " << pressions << ": " << raison << '\n';
        return kEchec;
    }
    const auto lectures = LitLectures(texte, pressions, erreurs);
    if (!lectures) return kEchec;

    // The deflation limit comes from the stored settings, loaded at each replay, not from the
    // command line.
    options.pressionMaxDegonflage = ChargeReglages().reglages.PressionMaxDegonflage;
    DeroulementAir run(test, options);

    // Simulated time: reading k is the tick at k x 200 ms.
    std::string journal;
    long long tick = 0;
    auto Note = [&](const SortieRun& s) {
        for (const Evenement& e : s.evenements) journal += std::to_string(tick) + " " + DecritEvenement(e) + "\n";
    };
    // Tick 0 takes the events of the first display and of the chosen start. With --phase-test the
    // run goes straight to the test phase; otherwise it starts with stabilisation.
    Note(run.Affiche(0));
    if (o.drapeaux.count("--phase-test")) Note(run.Suivant(0, true));
    else Note(*run.DemarreStabilisation(0, true, std::nullopt));
    for (const Lecture& l : *lectures) {
        // The readings stop as soon as the run closes, even part way through a line's count; later
        // lines are never fed.
        for (long long i = 0; i < l.fois && !run.Fermee(); ++i) {
            ++tick;
            // For example, tick 5 gives t = 1000 ms.
            const std::int64_t t = tick * kPeriodeTickMs;
            // The pressure is measured first, and then the state machine advances at that same
            // time, so each tick sees its own reading.
            Note(run.Mesure(l.pression, t));
            Note(run.Tick(t, true));
        }
        if (run.Fermee()) break;
    }
    // The last journal line tells whether the readings closed the run.
    journal += run.Fermee() ? "etat: termine\n" : "etat: en cours\n";

    rapport.NomFichier = o.sortie;
    // The report is written before anything is printed, so a failed save leaves standard output
    // empty.
    if (const ResultatFichier r = rapport.Enregistre(); !r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    sortie << journal << std::flush;
    // The flush above makes any write failure show on the stream state here.
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

}  // namespace qrv::cli
