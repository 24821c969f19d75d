/*
 * Simulates a pressure console on a serial link. Recoit hands the received bytes to the Analyseur
 * and executes each command. Avance moves simulated time and the pressure model forward, and Emet
 * releases replies whose time has come. Text commands are answered only by a BP ('1') or HP ('2')
 * console, and byte commands only by a BP/NG or HP/NG console, with some bytes reserved to one of
 * the two. Every reply goes through Repond, which applies the silence and loss defaults, then
 * frames the reply and queues it reglages_.delai seconds ahead.
 */
#include "console_simulee.h"

#include "etalon.h"
#include "texte.h"

#include <algorithm>
#include <cstdio>

namespace qrv::sim {
namespace {

template <typename T>
std::string Format(const char* format, T v) {
    char tampon[64];
    // Output longer than 63 characters is cut by snprintf.
    std::snprintf(tampon, sizeof tampon, format, v);
    return tampon;
}

// The gain the record's first three digits hold, whether or not its checksum
// is right: the sensor reads through it.
double GainDe(std::string_view e) {
    // Records shorter than three bytes give gain 1. A digit is its byte minus kDecalageChiffre,
    // and bytes below that offset count as 0. For example, digits 1, 2, 3 give (8100 + 180 + 3) /
    // 10000 = 0.8283.
    if (e.size() < 3) return 1.0;
    auto chiffre = [&](std::size_t i) {
        const int b = static_cast<unsigned char>(e[i]);
        return b < kDecalageChiffre ? 0 : b - kDecalageChiffre;
    };
    return (chiffre(0) * 8100 + chiffre(1) * 90 + chiffre(2)) / 10000.0;
}

const char* NomOctet(unsigned char code) {
    switch (code) {
    case 0xB1: return "measure BP/NG";
    case 0xB2: return "measure HP/NG";
    case 0xB5: return "zero the sensor";
    case 0xB8: return "stop";
    case 0xB9: return "pressurise to";
    case 0xBA: return "slow deflation to";
    case 0xBB: return "deflate to";
    case 0xC7: return "read version";
    case 0xC8: return "identification BP/NG";
    case 0xC9: return "identification HP/NG";
    case 0xCA: return "write identification BP/NG";
    case 0xCB: return "write identification HP/NG";
    }
    return "?";
}

// A number in [0, 1) from the top 53 bits of one draw: every double it
// gives is exact, and the same on every platform.
double Tirage(std::mt19937_64& alea) {
    // 0x1.0p-53 is 2^-53, so the largest value returned is 1 - 2^-53.
    return static_cast<double>(alea() >> 11) * 0x1.0p-53;
}

int Mbar(const std::string& donnees) {
    // Big-endian: data bytes 0x03 0xE8 give 1000. Every caller passes the two data bytes of a 0xB9
    // to 0xBB command.
    return static_cast<unsigned char>(donnees[0]) * 256 + static_cast<unsigned char>(donnees[1]);
}

}  // namespace

std::optional<TypeConsole> LitTypeConsole(std::string_view nom) {
    // Only the exact names NomType gives are accepted, case included; anything else yields
    // nullopt.
    for (auto t : {TypeConsole::BP, TypeConsole::HP, TypeConsole::BPNG, TypeConsole::HPNG, TypeConsole::Aucune})
        if (nom == NomType(t)) return t;
    return std::nullopt;
}

const char* NomType(TypeConsole type) {
    switch (type) {
    case TypeConsole::BP: return "BP";
    case TypeConsole::HP: return "HP";
    case TypeConsole::BPNG: return "BP/NG";
    case TypeConsole::HPNG: return "HP/NG";
    case TypeConsole::Aucune: return "aucune";
    }
    return "?";
}

std::string Lisible(std::string_view octets) {
    std::string r;
    for (char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        // For the log: the carriage return shows as \r, and other control or non-ASCII bytes show
        // as \xHH.
        if (c == '\r') r += "\\r";
        else if (b < 0x20 || b >= 0x7F) r += Format("\\x%02X", static_cast<unsigned>(b));
        else r += c;
    }
    return r;
}

std::string Hexa(std::string_view octets) {
    std::string r;
    for (char c : octets) {
        if (!r.empty()) r += ' ';
        r += Format("%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    }
    return r;
}

ConsoleSimulee::ConsoleSimulee(ReglagesConsole reglages, Journal journal)
    : reglages_(std::move(reglages)),
      journal_(std::move(journal)),
      pression_(reglages_.pression),
      alea_(reglages_.graine),
      aleaPertes_(reglages_.graine),
      enregistrement_(reglages_.enregistrement) {}

void ConsoleSimulee::Recoit(std::string_view octets) {
    for (const Commande& c : analyseur_.Recoit(octets, maintenant_)) Execute(c);
}

void ConsoleSimulee::Avance(double secondes) {
    // Non-positive steps are ignored, so maintenant_ never goes back.
    if (secondes <= 0) return;
    pression_.Avance(secondes);
    maintenant_ += secondes;
}

std::string ConsoleSimulee::Emet() {
    std::string sortie;
    // Only the front is examined. Replies are appended at maintenant_ + delai, and maintenant_
    // never decreases, so the queue stays in time order while delai is unchanged. The 1e-9 slack
    // releases a reply that falls due exactly now despite rounding in summed steps.
    while (!aEmettre_.empty() && aEmettre_.front().first <= maintenant_ + 1e-9) {
        sortie += aEmettre_.front().second;
        aEmettre_.pop_front();
    }
    return sortie;
}

std::optional<double> ConsoleSimulee::ProchaineEmission() const {
    if (aEmettre_.empty()) return std::nullopt;
    // An overdue reply gives 0 rather than a negative wait.
    return std::max(0.0, aEmettre_.front().first - maintenant_);
}

void ConsoleSimulee::Seme(unsigned graine) {
    // Reseeds both generators so that a run can be replayed. Time, pressure and the reply queue
    // are left as they are.
    reglages_.graine = graine;
    alea_.seed(graine);
    aleaPertes_.seed(graine);
}

bool ConsoleSimulee::Muette() const {
    const Defauts& d = reglages_.defauts;
    // With muetApres set, the console falls silent from that time on.
    return d.muet || (d.muetApres && maintenant_ >= *d.muetApres);
}

std::string ConsoleSimulee::Etat() const {
    return std::string("type ") + NomType(reglages_.type) + ", pressure " + Format("%.2f", pression_.Vraie()) +
           " mbar (reads " + Format("%.2f", pression_.Lue()) + "), " + NomAction(pression_.ActionEnCours()) +
           (pression_.ProfilEnCours() ? ", following the profile" : "") + (Muette() ? ", silent" : "");
}

void ConsoleSimulee::Journalise(const std::string& texte) const {
    if (journal_) journal_(Format("[%9.3f] ", maintenant_) + texte);
}

void ConsoleSimulee::Execute(const Commande& c) {
    switch (c.famille) {
    case Commande::Famille::Ignores:
        Journalise("<- ignored bytes: " + Hexa(c.brut));
        break;
    case Commande::Famille::Texte:
        ExecuteTexte(c);
        break;
    case Commande::Famille::Octet:
        ExecuteOctet(c);
        break;
    }
}

void ConsoleSimulee::ExecuteTexte(const Commande& c) {
    // Only BP and HP consoles speak text. For every other type the prefix is 0, so every text
    // command is logged as not for this console.
    const char prefixe = reglages_.type == TypeConsole::BP ? '1' : reglages_.type == TypeConsole::HP ? '2' : 0;
    if (prefixe == 0 || c.prefixe != prefixe) {
        Journalise("<- " + Lisible(c.brut) + "  (not for this console)");
        return;
    }
    Journalise("<- " + Lisible(c.brut));
    // A write enable holds for the next command only.
    const bool autorisee = ecritureAutorisee_;
    // The flag is read and cleared before the verb runs. "WE" therefore enables only the command
    // after it, and any other command, even an unknown one, uses up the enable.
    ecritureAutorisee_ = false;
    if (c.verbe == "RID") Repond(enregistrement_, Nature::Enregistrement);
    else if (c.verbe == "ND") Repond(LectureBrute(), Nature::Mesure);
    else if (c.verbe == "WE") ecritureAutorisee_ = true;
    else if (c.verbe == "ID" || c.verbe == "TZ") EcritTexte(c, autorisee);
    else Journalise("   unknown command");
}

// Writing the record or zeroing the sensor of a text console.
void ConsoleSimulee::EcritTexte(const Commande& c, bool autorisee) {
    if (!autorisee) {
        Journalise("   refused: no write enable just before");
    } else if (c.verbe == "ID") {
        enregistrement_ = c.argument;
        Journalise("   record written");
    } else {
        // An empty or unreadable argument zeroes the sensor at 0.
        pression_.Zero(LitNombre(c.argument).value_or(0.0));
        Journalise("   sensor zeroed");
    }
}

bool ConsoleSimulee::AccepteOctet(unsigned char code) const {
    // Bytes 0xB5, 0xB8, 0xB9 to 0xBB and 0xC7 fall to the default and are accepted by either NG
    // console.
    const bool bp = reglages_.type == TypeConsole::BPNG, hp = reglages_.type == TypeConsole::HPNG;
    switch (code) {
    case 0xB1: case 0xC8: case 0xCA: return bp;
    case 0xB2: case 0xC9: case 0xCB: return hp;
    default: return bp || hp;
    }
}

void ConsoleSimulee::ExecuteOctet(const Commande& c) {
    std::string ligne = "<- " + Hexa(c.brut) + "  (" + NomOctet(c.code);
    // Only the commands with two data bytes (0xB9 to 0xBB) carry a pressure to show.
    if (c.donnees.size() == 2) ligne += " " + std::to_string(Mbar(c.donnees)) + " mbar";
    ligne += ")";
    if (!AccepteOctet(c.code)) {
        Journalise(ligne + "  (not for this console)");
        return;
    }
    Journalise(ligne);
    switch (c.code) {
    // Byte consoles send the reading itself in millibar with two decimals, unlike LectureBrute.
    case 0xB1: case 0xB2: Repond(Format("%.2f", pression_.Lue()), Nature::Mesure); break;
    case 0xC7: Repond(reglages_.version, Nature::Version); break;
    case 0xC8: case 0xC9: Repond(enregistrement_, Nature::Enregistrement); break;
    default: Ordre(c.code, c.donnees); break;
    }
}

// The orders of the byte family: no reply.
void ConsoleSimulee::Ordre(unsigned char code, const std::string& donnees) {
    switch (code) {
    case 0xB5: pression_.Zero(0.0); break;
    case 0xB8: pression_.Arrete(); break;
    case 0xB9: pression_.Pressurise(Mbar(donnees)); break;
    case 0xBA: pression_.DegonfleLent(Mbar(donnees)); break;
    case 0xBB: pression_.Degonfle(Mbar(donnees)); break;
    case 0xCA: case 0xCB:
        // The data bytes become the new record; unlike "ID" in the text family, no write enable is
        // required.
        enregistrement_ = donnees;
        Journalise("   record written");
        break;
    }
}

// Text consoles send what their sensor reads before the gain: the program
// multiplies by the gain (and by 1000 for the HP range). A record whose gain
// is 0 leaves the reading in millibar.
std::string ConsoleSimulee::LectureBrute() const {
    const double gain = GainDe(enregistrement_);
    // The gain is never negative, since each digit is at least 0. A reading of 1000 mbar with gain
    // 0.8283 sends 1207.2920 from a BP console and 1.2072920 from an HP console.
    double brute = gain > 0 ? pression_.Lue() / gain : pression_.Lue();
    if (reglages_.type == TypeConsole::HP) return Format("%.7f", brute / 1000.0);
    return Format("%.4f", brute);
}

void ConsoleSimulee::Repond(const std::string& contenu, Nature nature) {
    if (Muette()) {
        Journalise("   (silent: no reply)");
        return;
    }
    // The count advances before the loss checks, so dropped replies still count: with perte 3,
    // replies 3, 6 and 9 are dropped.
    ++reponses_;
    // One draw for every reply, lost or not: the n-th reply after the seed is
    // lost or kept whatever the periodic loss does, and a higher probability
    // loses the same replies and more.
    const bool auHasard = Tirage(aleaPertes_) < reglages_.defauts.perteAleatoire;
    // The periodic loss is checked first, so a reply hit by both losses is logged as dropped.
    if (reglages_.defauts.perte > 0 && reponses_ % reglages_.defauts.perte == 0) {
        Journalise("   (reply " + std::to_string(reponses_) + " dropped)");
        return;
    }
    if (auHasard) {
        Journalise("   (reply " + std::to_string(reponses_) + " lost at random)");
        return;
    }
    std::string octets = Trame(contenu, nature, reglages_.defauts, alea_);
    Journalise("-> " + Lisible(octets));
    // The reply leaves delai seconds from now; Emet releases it once Avance has reached that time.
    aEmettre_.emplace_back(maintenant_ + reglages_.delai, std::move(octets));
}

}  // namespace qrv::sim
