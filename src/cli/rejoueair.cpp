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
#include "liaison.h"
#include "rapport.h"
#include "reglages.h"
#include "texte.h"
#include "vocabulaire.h"

namespace qrv::cli {

static_assert(kMaxLecturesParLigne * kPeriodeTickMs == 24LL * 60 * 60 * 1000, "24 h of run ticks per line");

namespace {

struct Options {
    std::string dossier, pressions, sortie;
    int test = 0;
    bool consoleNG = true;
    bool phaseTest = false;
};

bool EstOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

Options LitOptions(const std::vector<std::string>& args) {
    Options o;
    bool test = false, pressions = false, sortie = false, console = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> valeur;
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            valeur = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
        }
        auto Valeur = [&](bool& vu) {
            if (vu) throw ErreurUsage{a + " given twice"};
            vu = true;
            if (valeur) return *valeur;
            if (i + 1 >= args.size()) throw ErreurUsage{a + " needs a value"};
            return args[++i];
        };
        if (a == "--test") {
            const auto n = LitEntier(Valeur(test));
            if (!n || *n < -1000000000LL || *n > 1000000000LL) throw ErreurUsage{"--test takes a whole number"};
            o.test = static_cast<int>(*n);
        } else if (a == "--pressions") {
            o.pressions = Valeur(pressions);
        } else if (a == "-o") {
            o.sortie = Valeur(sortie);
        } else if (a == "--console") {
            const std::string c = Valeur(console);
            if (c == "BP" || c == "HP") o.consoleNG = false;
            else if (c == "BP/NG" || c == "HP/NG") o.consoleNG = true;
            else throw ErreurUsage{"--console takes BP, HP, BP/NG or HP/NG"};
        } else if (a == "--phase-test" && !valeur) {
            if (o.phaseTest) throw ErreurUsage{"--phase-test given twice"};
            o.phaseTest = true;
        } else if (EstOption(a)) {
            throw ErreurUsage{"unknown option " + args[i]};
        } else {
            if (!o.dossier.empty()) throw ErreurUsage{"rejoue-air takes one dossier file"};
            o.dossier = a;
        }
    }
    if (o.dossier.empty()) throw ErreurUsage{"rejoue-air needs a dossier file"};
    if (!test) throw ErreurUsage{"rejoue-air needs --test N"};
    if (!pressions) throw ErreurUsage{"rejoue-air needs --pressions and the readings file"};
    if (!sortie || o.sortie.empty()) throw ErreurUsage{"rejoue-air needs -o and the dossier file to write"};
    return o;
}

struct Lecture {
    double pression;
    long long fois;
};

// "nan", "inf" or "infinity", signed or not, in any case: what a program
// writes for a value that is no finite number.
bool EstNonFini(std::string mot) {
    if (!mot.empty() && (mot[0] == '+' || mot[0] == '-')) mot.erase(0, 1);
    for (char& c : mot) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return mot == "nan" || mot == "inf" || mot == "infinity";
}

// Lines "PRESSURE" or "PRESSURE COUNT"; blank lines and "#" lines skipped.
// The pressure is finite and within kPressionLisibleMaxMb, the count a whole
// number from 1 to kMaxLecturesParLigne, and all counts together do not
// exceed kMaxLectures; otherwise the line is named and nothing is returned.
std::optional<std::vector<Lecture>> LitLectures(const std::string& texte, const std::string& nom, std::ostream& erreurs) {
    std::vector<Lecture> lectures;
    long long total = 0;
    std::istringstream flux(texte);
    std::string ligne;
    for (int numero = 1; std::getline(flux, ligne); ++numero) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        std::istringstream mots(ligne);
        std::string pression, fois, reste;
        mots >> pression >> fois >> reste;
        if (pression.empty() || pression[0] == '#') continue;
        auto Refus = [&](const std::string& quoi) {
            erreurs << "qrv: " << nom << ", line " << numero << ": " << quoi << '\n';
            return std::nullopt;
        };
        const auto p = LitNombre(pression);
        const auto n = fois.empty() ? std::optional<long long>(1) : LitEntier(fois);
        // A count too large for a whole number, or with a fraction, is still a number.
        const bool compteLu = n || LitNombre(fois);
        if ((!p && !EstNonFini(pression)) || !compteLu || !reste.empty())
            return Refus("expected PRESSURE or PRESSURE COUNT");
        if (!p || !std::isfinite(*p) || std::fabs(*p) > kPressionLisibleMaxMb)
            return Refus("the pressure must be a finite number from " + FormatReel("%.0f", -kPressionLisibleMaxMb) +
                         " to " + FormatReel("%.0f", kPressionLisibleMaxMb) + " mbar");
        if (!n || *n < 1 || *n > kMaxLecturesParLigne)
            return Refus("the count must be a whole number from 1 to " + std::to_string(kMaxLecturesParLigne) +
                         " (24 h of readings)");
        total += *n;
        if (total > kMaxLectures)
            return Refus("more than " + std::to_string(kMaxLectures) + " readings in all (7 days of readings)");
        lectures.push_back({*p, *n});
    }
    return lectures;
}

bool EstEssaiAir(std::string_view type) {
    return type == kAirCanalisation || type == kAirBranchementCanal || type == kAirBranchementRegard ||
           type == kAirRegard || type == kAirJoint;
}

}  // namespace

int RejoueAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const Options o = LitOptions(args);
    // Checked before anything is read: the dossier written must replace
    // neither the dossier read nor the readings file, under any of their names.
    if (MemeFichier(o.dossier, o.sortie)) {
        erreurs << "Impossible d'enregistrer le fichier " << o.sortie << " : c'est le document lu.\n";
        return kEchec;
    }
    if (MemeFichier(o.pressions, o.sortie)) {
        erreurs << "Impossible d'enregistrer le fichier " << o.sortie << " : c'est le fichier des pressions lu.\n";
        return kEchec;
    }
    TRapport rapport;
    if (const ResultatFichier r = rapport.Ouvre(o.dossier); !r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    if (o.test < 1 || o.test > rapport.NbTests()) {
        erreurs << "qrv: the dossier has " << rapport.NbTests() << " test(s); there is no test " << o.test << '\n';
        return kEchec;
    }
    TTest& test = rapport.Test(o.test);
    if (!EstEssaiAir(test.TypeTest)) {
        erreurs << "qrv: test " << o.test << " is not an air test (" << test.TypeTest << ")\n";
        return kEchec;
    }
    if (const auto erreur = ErreurParametres(test)) {
        erreurs << "qrv: test " << o.test << ": " << *erreur << '\n';
        return kEchec;
    }
    std::string texte, raison;
    if (!LitFichier(o.pressions, texte, raison)) {
        erreurs << "qrv: cannot read " << o.pressions << ": " << raison << '\n';
        return kEchec;
    }
    const auto lectures = LitLectures(texte, o.pressions, erreurs);
    if (!lectures) return kEchec;

    OptionsRun options;
    options.consoleNG = o.consoleNG;
    options.pressionMaxDegonflage = ChargeReglages().reglages.PressionMaxDegonflage;
    DeroulementAir run(test, options);

    // Simulated time: reading k is the tick at k x 200 ms.
    std::string journal;
    long long tick = 0;
    auto Note = [&](const SortieRun& s) {
        for (const Evenement& e : s.evenements) journal += std::to_string(tick) + " " + DecritEvenement(e) + "\n";
    };
    Note(run.Affiche(0));
    if (o.phaseTest) Note(run.Suivant(0, true));
    else Note(*run.DemarreStabilisation(0, true, std::nullopt));
    for (const Lecture& l : *lectures) {
        for (long long i = 0; i < l.fois && !run.Fermee(); ++i) {
            ++tick;
            const std::int64_t t = tick * kPeriodeTickMs;
            Note(run.Mesure(l.pression, t));
            Note(run.Tick(t, true));
        }
        if (run.Fermee()) break;
    }
    journal += run.Fermee() ? "etat: termine\n" : "etat: en cours\n";

    rapport.NomFichier = o.sortie;
    if (const ResultatFichier r = rapport.Enregistre(); !r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    sortie << journal << std::flush;
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

}  // namespace qrv::cli
