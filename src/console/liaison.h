#pragma once
// The link with the console: frame extraction and the connection cycle that
// probes the four console types, identifies the console, reads the firmware
// version of the byte family and then polls the pressure without end.
//
// The cycle is a plain state machine: the window's timer calls Tick(), the
// frame receiver calls Trame(); both return the bytes to send. The timer
// itself is described as data (TimerActif(), Intervalle()) for the caller
// to apply, so a test can replay an hour of polling in milliseconds.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "etalon.h"

namespace qrv {

// Command bytes of the byte family.
namespace octet {
inline constexpr char MesureBP = '\xB1';
inline constexpr char MesureHP = '\xB2';
inline constexpr char RemiseAZero = '\xB5';
inline constexpr char Stop = '\xB8';
inline constexpr char Pressurise = '\xB9';
inline constexpr char DegonflageLent = '\xBA';
inline constexpr char Degonfle = '\xBB';
inline constexpr char LectureVersion = '\xC7';
inline constexpr char LectureIdBP = '\xC8';
inline constexpr char LectureIdHP = '\xC9';
inline constexpr char EcritureIdBP = '\xCA';
inline constexpr char EcritureIdHP = '\xCB';
}  // namespace octet

// The twelve bytes the link hardware expects when the port opens.
inline constexpr std::string_view kPreambule = "\x7E\x7E\x7E\x01\x7E\x7E\x7E\x70\x75\x03\x1E\x1E";
inline constexpr int kAttenteReponseMs = 1500;  // how long a command waits for its reply, by default
inline constexpr int kPeriodeMinimaleMs = 10;  // a period of 0 would stop the cycle
// No console of either family reads beyond this many millibar: a reply that
// converts to more (or to no finite number) is not a reading.
inline constexpr double kPressionLisibleMaxMb = 100000.0;

// Frames run from a start character to a carriage return; only the last 30
// characters of an over-long frame are kept.
class ExtracteurTrame {
public:
    explicit ExtracteurTrame(char debut, char fin = '\r', std::size_t longueurMax = 30)
        : debut_(debut), fin_(fin), max_(longueurMax) {}
    std::optional<std::string> Ajoute(char c);
    void Reinitialise() { collecte_ = false; contenu_.clear(); }

private:
    char debut_, fin_;
    std::size_t max_;
    bool collecte_ = false;
    std::string contenu_;
};

// What the window shows of the link: the light, its label and the six
// status-bar panels.
struct AffichageLiaison {
    bool voyant = false;
    std::string label = "Pas de connection...";
    std::array<std::string, 6> panneaux{"Console :", "Version :", "Capteur :", "Type :", "Etalonnage :",
                                        "Pression actuelle :"};
};

enum class TypeDeConsole : std::uint8_t { Aucun = 0, BP = 1, HP = 2, BPNG = 3, HPNG = 4 };
// "BP", "HP", "BP/NG", "HP/NG"; empty for none.
const char* NomDuType(TypeDeConsole t);

struct ResultatTrame {
    std::string aEnvoyer;                 // bytes to send at once
    bool enregistrementIllisible = false;  // probing read a record that does not decode
    bool nouvellePression = false;         // a measure frame was handled (TextePression)
};

class Liaison {
public:
    explicit Liaison(std::uint16_t frequenceAcquisitionMs, int attenteReponseMs = kAttenteReponseMs);

    std::string Tick();
    ResultatTrame Trame(std::string_view contenu);
    void ActiverAcquisition(bool actif);
    // The port was (re)opened: the cycle starts from a clean timer.
    void Ouverture();

    bool TimerActif() const { return timerActif_; }
    int Intervalle() const { return intervalle_; }
    int Frequence() const { return frequence_; }
    // How long each command waits for its reply; applies from the next command.
    void FixeAttenteReponse(int ms) { attenteReponse_ = std::max(ms, kPeriodeMinimaleMs); }
    int AttenteReponse() const { return attenteReponse_; }

    std::uint8_t EtatLiaison = 9;
    TypeDeConsole TypeConsole = TypeDeConsole::Aucun;
    std::string CommandeMesure;
    bool Connecte = false;
    bool ReponseAttendue = false;
    ValeursConsole Console;
    std::string ConsoleVersion;
    double PressionActuelle = 0.0;
    std::string TextePression;  // "100.0 mB", "12.34 mB"
    AffichageLiaison Affichage;

    bool EstConsoleNG() const { return TypeConsole == TypeDeConsole::BPNG || TypeConsole == TypeDeConsole::HPNG; }
    void AfficherConnexion(bool connecte);

private:
    void Arme(int intervalle);
    void CaptureMesure(std::string_view contenu);
    void Identifie(TypeDeConsole type, std::string commande, std::uint8_t etat);

    int frequence_;
    int attenteReponse_;
    bool timerActif_ = false;
    int intervalle_;
};

// One step of a write sequence: bytes to send, then a wait.
struct Etape {
    std::string octets;
    int attenteMs = 0;
};

// Writing a typed identification record into the console probed in `etat`
// (10 to 13); the caller then waits 500 ms and discards the input.
std::vector<Etape> SequenceEcritureEtalon(std::uint8_t etat, const std::string& enregistrement);

// Zeroing the sensor of the identified console. A byte-family console whose
// firmware is older than "01.04" cannot: the warning text comes back instead.
struct RemiseAZero {
    std::vector<Etape> etapes;
    std::string avertissement;
};
RemiseAZero SequenceRemiseAZero(TypeDeConsole type, const std::string& version);

}  // namespace qrv
