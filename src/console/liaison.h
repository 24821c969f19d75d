#pragma once
// The link with the console: frame extraction and the connection cycle that
// probes the console types of typesconsole.h in turn, identifies the
// console, reads the firmware version of the byte family and then polls the
// pressure without end.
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

#include "etalon.h"
#include "typesconsole.h"

namespace qrv {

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
    bool Connecte = false;
    bool ReponseAttendue = false;
    ValeursConsole Console;
    std::string ConsoleVersion;
    double PressionActuelle = 0.0;
    std::string TextePression;  // "100.0 mB", "12.34 mB"
    AffichageLiaison Affichage;

    // What the program knows of the console identified last (the Aucun row
    // before any).
    const DescriptionConsole& Description() const { return DescriptionDe(TypeConsole); }
    void AfficherConnexion(bool connecte);

private:
    void Arme(int intervalle);
    void CaptureMesure(std::string_view contenu);
    void Identifie(const DescriptionConsole& type);

    int frequence_;
    int attenteReponse_;
    bool timerActif_ = false;
    int intervalle_;
};

}  // namespace qrv
