/*
 * Runs the one-line commands an operator types while the simulator is running. The first word of a
 * line selects a handler from a table built once; the second word is that handler's only argument.
 * Each handler changes the console's pressure model, fault switches, delay or seed and returns the
 * text to show. Entre and AvecNombre wrap the numeric handlers so that a bad or out-of-range
 * argument produces a message instead of a change.
 */
#include "operateur.h"

#include "texte.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

namespace qrv::sim {

const char* const kAideOperateur = R"(commands:
  p MBAR          set the pressure by hand (ends an order or a profile)
  profil FILE     follow a profile file from now on
  fuite X         leak, mbar per minute at 100 mbar
  pompe X         pump rate, mbar/s
  muet / parle    fall silent / speak again
  garbage         random bytes before frames, on/off
  longues         over-long frames, on/off
  interrogation   "?" frames before replies, on/off
  perte K         drop every K-th reply (0: none)
  perte-aleatoire P
                  drop each reply with probability P, 0 to 1 (0: none)
  graine N        draw the random bytes and losses afresh from seed N
  delai MS        reply delay in milliseconds
  etat            show the console's state
  aide            this list
  quitter         stop the simulator)";

namespace {

using Traitement = std::function<std::string(ConsoleSimulee&, const std::string&)>;

// Flips the switch in place and reports the new state, so one command switches a fault on and off
// in turn.
std::string Bascule(bool& b, const char* nom) {
    b = !b;
    return std::string(nom) + (b ? " on" : " off");
}

// Runs `applique` with the argument read as a number from `min` to `max`;
// otherwise answers `attendu`.
Traitement Entre(double min, double max, const char* attendu,
                 std::function<std::string(ConsoleSimulee&, double)> applique) {
    // Bounds, message and action are captured by value, so the returned handler outlives the call
    // to Entre.
    return [=](ConsoleSimulee& c, const std::string& arg) {
        const auto n = LitNombre(arg);
        // If the argument does not read as a number or falls outside [min, max], applique is not
        // called and nothing changes.
        if (!n || *n < min || *n > max) return std::string(attendu);
        return applique(c, *n);
    };
}

// Runs `applique` with the argument read as a number at least `min`.
Traitement AvecNombre(double min, std::function<std::string(ConsoleSimulee&, double)> applique) {
    // The upper bound is infinity, so only min can reject a number, and the message does not state
    // the range.
    return Entre(min, std::numeric_limits<double>::infinity(), "expected a number", std::move(applique));
}

std::string Graine(ConsoleSimulee& c, const std::string& arg) {
    const auto n = LitEntier(arg);
    // The range is checked on the wide integer before the cast, so 4294967296 is rejected instead
    // of wrapping to 0.
    if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max())
        return "expected a whole number from 0 to 4294967295";
    c.Seme(static_cast<unsigned>(*n));
    return "seed " + std::to_string(*n) + ": random bytes and losses drawn afresh";
}

const std::map<std::string, Traitement>& Table() {
    // A function-local static builds the table on the first command only; a std::map gives
    // exact-word lookup.
    static const std::map<std::string, Traitement> table{
        {"p", AvecNombre(-1e6, [](ConsoleSimulee& c, double v) {
             // The lower bound of -1e6 is the only limit, so negative pressures are accepted.
             c.Pression().Fixe(v);
             return c.Etat();
         })},
        {"fuite", AvecNombre(0, [](ConsoleSimulee& c, double v) {
             c.Pression().Parametres().fuite = v;
             return std::string("leak set");
         })},
        {"pompe", AvecNombre(0, [](ConsoleSimulee& c, double v) {
             c.Pression().Parametres().pompe = v;
             return std::string("pump rate set");
         })},
        {"perte", AvecNombre(0, [](ConsoleSimulee& c, double v) {
             // The cast truncates: "perte 2.7" drops every 2nd reply, and any value below 1, such
             // as 0.5, sets 0 and drops none.
             c.Pannes().perte = static_cast<int>(v);
             return v >= 1 ? "every " + std::to_string(c.Pannes().perte) + "th reply dropped" : "no reply dropped";
         })},
        {"perte-aleatoire", Entre(0, 1, "expected a probability from 0 to 1", [](ConsoleSimulee& c, double v) {
             c.Pannes().perteAleatoire = v;
             if (v <= 0) return std::string("no reply lost at random");
             return "each reply lost with probability " + FormatReel("%g", v);
         })},
        {"graine", Graine},
        {"delai", AvecNombre(0, [](ConsoleSimulee& c, double v) {
             // The operator types milliseconds and the console keeps seconds: 20 becomes 0.020.
             c.Delai() = v / 1000.0;
             return std::string("delay set");
         })},
        {"profil", [](ConsoleSimulee& c, const std::string& chemin) {
             std::string erreur;
             // The path is the line's second word, read up to the first whitespace. If reading
             // fails, the error text is returned and the current pressure source stays as it was.
             auto profil = Profil::LitFichier(chemin, erreur);
             if (!profil) return erreur;
             c.Pression().SuitProfil(std::move(*profil));
             return c.Etat();
         }},
        {"muet", [](ConsoleSimulee& c, const std::string&) {
             c.Pannes().muet = true;
             return std::string("silent");
         }},
        {"parle", [](ConsoleSimulee& c, const std::string&) {
             c.Pannes().muet = false;
             // Also clears a silence timed from the command line, so a pending --muet-apres cannot
             // silence the console again later.
             c.Pannes().muetApres.reset();
             return std::string("speaking");
         }},
        {"garbage", [](ConsoleSimulee& c, const std::string&) { return Bascule(c.Pannes().garbage, "garbage"); }},
        {"longues", [](ConsoleSimulee& c, const std::string&) { return Bascule(c.Pannes().tramesLongues, "long frames"); }},
        {"interrogation", [](ConsoleSimulee& c, const std::string&) {
             return Bascule(c.Pannes().interrogation, "\"?\" frames");
         }},
        {"etat", [](ConsoleSimulee& c, const std::string&) { return c.Etat(); }},
        {"aide", [](ConsoleSimulee&, const std::string&) { return std::string(kAideOperateur); }},
    };
    return table;
}

}  // namespace

ReponseOperateur CommandeOperateur(ConsoleSimulee& console, std::string_view ligne) {
    // Only the first two words are read; anything after them is ignored, and a blank line returns
    // an empty reply.
    std::istringstream mots{std::string(ligne)};
    std::string mot, argument;
    mots >> mot >> argument;
    if (mot.empty()) return {};
    // "quitter" is not in the table and is not logged; the caller ends the loop.
    if (mot == "quitter") return {"", true};
    const auto action = Table().find(mot);
    if (action == Table().end()) return {"unknown command \"" + mot + "\" (aide lists them)"};
    // What the operator changes shows in the log among the commands.
    if (mot != "etat" && mot != "aide") console.Journalise("operator: " + std::string(ligne));
    return {action->second(console, argument)};
}

}  // namespace qrv::sim
