#pragma once
// A pressure console as a program sees it on its serial line, without the
// line: bytes go in, time passes, reply bytes come out when they are due.
// The console answers only the commands of its own type, holds an
// identification record that can be read and rewritten, measures the
// pressure of a leaking section (ModelePression) and misbehaves on demand
// (Defauts). Every command it receives is written to the log, the command
// bytes of the byte family in hexadecimal.

#include "analyseur.h"
#include "pression.h"
#include "trames.h"

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace qrv::sim {

enum class TypeConsole { BP, HP, BPNG, HPNG, Aucune };
std::optional<TypeConsole> LitTypeConsole(std::string_view nom);  // "BP", "HP/NG", "aucune"...
const char* NomType(TypeConsole type);

struct ReglagesConsole {
    TypeConsole type = TypeConsole::BPNG;
    std::string enregistrement;   // the identification record held at start
    std::string version = "01.04";
    double delai = 0.020;         // seconds between a command and its reply
    ParametresPression pression;
    Defauts defauts;
    unsigned graine = 1;          // of the noise and filler bytes and of the random losses
};

class ConsoleSimulee {
public:
    using Journal = std::function<void(const std::string&)>;
    explicit ConsoleSimulee(ReglagesConsole reglages, Journal journal = {});

    // Bytes written to the console now.
    void Recoit(std::string_view octets);
    // Lets time pass (seconds).
    void Avance(double secondes);
    // The reply bytes whose time has come, in order.
    std::string Emet();
    // Seconds until the next reply is due, if one is waiting.
    std::optional<double> ProchaineEmission() const;

    double Maintenant() const { return maintenant_; }
    TypeConsole Type() const { return reglages_.type; }
    const std::string& Enregistrement() const { return enregistrement_; }
    ModelePression& Pression() { return pression_; }
    Defauts& Pannes() { return reglages_.defauts; }
    double& Delai() { return reglages_.delai; }
    // Draws the random bytes and losses afresh from `graine`, as a console
    // started with that seed draws them from its start.
    void Seme(unsigned graine);
    unsigned Graine() const { return reglages_.graine; }
    bool Muette() const;
    // One line on the console's state, for the operator.
    std::string Etat() const;
    // A line in the log, stamped with the console's time.
    void Journalise(const std::string& texte) const;

private:
    void Execute(const Commande& c);
    void ExecuteTexte(const Commande& c);
    void EcritTexte(const Commande& c, bool autorisee);
    void ExecuteOctet(const Commande& c);
    bool AccepteOctet(unsigned char code) const;
    void Ordre(unsigned char code, const std::string& donnees);
    void Repond(const std::string& contenu, Nature nature);
    std::string LectureBrute() const;

    ReglagesConsole reglages_;
    Journal journal_;
    Analyseur analyseur_;
    ModelePression pression_;
    std::mt19937 alea_;
    // The losses have a generator of their own, so that switching noise or
    // long frames on does not move them. Its raw output is specified by the
    // standard, and the draw is made from it here: a seed gives the same
    // losses with any standard library.
    std::mt19937_64 aleaPertes_;
    std::string enregistrement_;
    std::deque<std::pair<double, std::string>> aEmettre_;
    double maintenant_ = 0.0;
    long reponses_ = 0;
    bool ecritureAutorisee_ = false;
};

// How a command's bytes read in the log: text with "\r" and "\xNN" escapes,
// or bytes in hexadecimal.
std::string Lisible(std::string_view octets);
std::string Hexa(std::string_view octets);

}  // namespace qrv::sim
