/*
 * Parses the command line into ReglagesSim. Flags without a value are tried first, then a table of
 * options that take the next argument; the first unknown option, missing value or bad value stops
 * parsing with a message. Identity fields are only collected into an Identite while the arguments
 * are read. At the end they are encoded into the console's record unless a raw record was given,
 * and --checksum-faux then corrupts whichever record results. When an option is repeated, the last
 * value wins.
 */
#include "options.h"

#include "texte.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>

namespace qrv::sim {

const char* const kUsage = R"(quorvel-console-sim: a pressure console on a pseudo-terminal

  --lien PATH            symlink to the terminal (default /tmp/qrv-console)
  --type T               BP, HP, BP/NG, HP/NG or aucune (default BP/NG)
  --numero NNN-YYMM      console number (default 287-0306)
  --capteur LNNNNN/SS    sensor (default V00450/14)
  --etalonnage DD/MM/YYYY  calibration date (default the 1st of this month)
  --gain G               gain, 0 to below 72.9 (default 15.5423)
  --enregistrement REC   the raw identification record instead of the fields
  --checksum-faux        the record of the fields with a wrong last byte
  --version V            firmware version of an NG console (default 01.04);
                         alone, the version of this program
  --delai MS             reply delay in milliseconds (default 20)
  --pression MBAR        pressure at start (default 0)
  --fuite MBAR_MIN       leak, mbar per minute at 100 mbar (default 1)
  --pompe MBAR_S         pump rate of an NG console (default 5)
  --profil FILE          pressure profile: lines "t_seconds pressure"
  --muet-apres S         fall silent S seconds after start
  --garbage              random bytes before every frame
  --trames-longues       frames of 45 characters, the reply in the last 30
  --interrogation        a "?" frame before every reply
  --perte K              drop every K-th reply
  --perte-aleatoire P    drop each reply with probability P, 0 to 1 (default 0)
  --graine N             seed of the random bytes and losses, 0 to 4294967295
                         (default 1: the same seed gives the same run)
  --journal FILE         log of the commands received (default standard error)
  --aide                 this text
)";

namespace {

using Lecteur = std::function<bool(ReglagesSim&, Identite&, const std::string&)>;

// cible is changed only on success. The default minimum of -1e9 lets --pression take negative
// values, while --fuite, --pompe and --muet-apres pass 0.
bool Nombre(const std::string& v, double& cible, double min = -1e9) {
    const auto n = LitNombre(v);
    if (!n || *n < min) return false;
    cible = *n;
    return true;
}

bool Entier(const std::string& v, int& cible) {
    const auto n = LitEntier(v);
    // Bounds both --delai in milliseconds and --perte: values from 0 to 1000000, so the cast to
    // int cannot overflow.
    if (!n || *n < 0 || *n > 1000000) return false;
    cible = static_cast<int>(*n);
    return true;
}

bool Probabilite(const std::string& v, double& cible) {
    const auto n = LitNombre(v);
    if (!n || *n < 0.0 || *n > 1.0) return false;
    cible = *n;
    return true;
}

bool Graine(const std::string& v, unsigned& cible) {
    const auto n = LitEntier(v);
    // Same range as the operator's "graine" command. It is checked before the cast, so the value
    // cannot wrap.
    if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max()) return false;
    cible = static_cast<unsigned>(*n);
    return true;
}

// What a bad value should have been, for the options whose range is not obvious.
std::string Attendu(const std::string& option) {
    if (option == "--perte-aleatoire") return " (expected a probability from 0 to 1)";
    if (option == "--graine") return " (expected a whole number from 0 to 4294967295)";
    // The other options get no hint after "bad value".
    return "";
}

// Options that take a value.
const std::map<std::string, Lecteur>& AvecValeur() {
    // Each reader returns false on a bad value. Some readers store the value before testing it,
    // which leaves no trace because LitOptions then returns nullopt.
    static const std::map<std::string, Lecteur> table{
        {"--lien", [](auto& r, auto&, auto& v) { r.lien = v; return !v.empty(); }},
        {"--journal", [](auto& r, auto&, auto& v) { r.journal = v; return !v.empty(); }},
        {"--profil", [](auto& r, auto&, auto& v) { r.profil = v; return !v.empty(); }},
        {"--type", [](auto& r, auto&, auto& v) {
             const auto t = LitTypeConsole(v);
             if (t) r.console.type = *t;
             return t.has_value();
         }},
        {"--numero", [](auto&, auto& id, auto& v) { id.numero = v; return true; }},
        {"--capteur", [](auto&, auto& id, auto& v) { id.capteur = v; return true; }},
        {"--gain", [](auto&, auto& id, auto& v) { id.gain = v; return true; }},
        {"--etalonnage", [](auto&, auto& id, auto& v) {
             const auto d = LitDate(v);
             if (d) id.etalonnage = *d;
             return d.has_value();
         }},
        {"--enregistrement", [](auto& r, auto&, auto& v) { r.console.enregistrement = v; return true; }},
        {"--version", [](auto& r, auto&, auto& v) { r.console.version = v; return true; }},
        {"--delai", [](auto& r, auto&, auto& v) {
             int ms = 0;
             if (!Entier(v, ms)) return false;
             // Whole milliseconds only: "--delai 20" gives 0.020 s, and "20.5" is rejected.
             r.console.delai = ms / 1000.0;
             return true;
         }},
        {"--pression", [](auto& r, auto&, auto& v) { return Nombre(v, r.console.pression.initiale); }},
        {"--fuite", [](auto& r, auto&, auto& v) { return Nombre(v, r.console.pression.fuite, 0); }},
        {"--pompe", [](auto& r, auto&, auto& v) { return Nombre(v, r.console.pression.pompe, 0); }},
        {"--muet-apres", [](auto& r, auto&, auto& v) {
             double s = 0;
             if (!Nombre(v, s, 0)) return false;
             r.console.defauts.muetApres = s;
             return true;
         }},
        {"--perte", [](auto& r, auto&, auto& v) { return Entier(v, r.console.defauts.perte); }},
        {"--perte-aleatoire", [](auto& r, auto&, auto& v) { return Probabilite(v, r.console.defauts.perteAleatoire); }},
        {"--graine", [](auto& r, auto&, auto& v) { return Graine(v, r.console.graine); }},
    };
    return table;
}

// Options without a value; false for any other argument.
bool Drapeau(const std::string& a, ReglagesSim& r, bool& fausseSomme) {
    Defauts& d = r.console.defauts;
    // -h and --help are accepted as well as --aide.
    if (a == "--aide" || a == "-h" || a == "--help") r.aide = true;
    else if (a == "--checksum-faux") fausseSomme = true;
    else if (a == "--garbage") d.garbage = true;
    else if (a == "--trames-longues") d.tramesLongues = true;
    else if (a == "--interrogation") d.interrogation = true;
    else return false;
    return true;
}

// The record of the fields unless a raw one was given.
bool Identifie(ReglagesSim& r, const Identite& id, bool brut, bool fausseSomme, std::string& erreur) {
    // With a raw record, the identity fields are ignored, even if they are malformed.
    if (!brut) {
        const auto e = EnregistrementDe(id, erreur);
        if (!e) return false;
        r.console.enregistrement = *e;
    }
    // This applies to a raw record too. An empty raw record comes back unchanged.
    if (fausseSomme) r.console.enregistrement = AvecFausseSomme(r.console.enregistrement);
    return true;
}

}  // namespace

std::optional<ReglagesSim> LitOptions(const std::vector<std::string>& arguments, const DateCalendrier& aujourdhui,
                                      std::string& erreur) {
    ReglagesSim r;
    // "--version" as the only argument asks for the program's version; with a
    // value it stays the console's firmware, as scripts already give it.
    if (arguments.size() == 1 && arguments[0] == "--version") {
        r.version = true;
        return r;
    }
    Identite id;
    // The default calibration date; --etalonnage replaces it.
    id.etalonnage = {aujourdhui.annee, aujourdhui.mois, 1};
    bool fausseSomme = false, brut = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Flags are tested first, so a flag never consumes the argument after it.
        if (Drapeau(a, r, fausseSomme)) continue;
        const auto o = AvecValeur().find(a);
        if (o == AvecValeur().end()) erreur = "unknown option " + a;
        else if (i + 1 == arguments.size()) erreur = a + " needs a value";
        else if (!o->second(r, id, arguments[++i])) erreur = a + ": bad value \"" + arguments[i] + "\"" + Attendu(a);
        if (!erreur.empty()) return std::nullopt;
        // Set only after the option parsed successfully. Its position among the arguments does not
        // matter.
        brut = brut || a == "--enregistrement";
    }
    // Field errors show only here, after every argument has been accepted.
    if (!Identifie(r, id, brut, fausseSomme, erreur)) return std::nullopt;
    return r;
}

}  // namespace qrv::sim
