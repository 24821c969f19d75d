#pragma once
// The console link of the main window: the transport (the serial port, or a
// scripted line in tests), the timer of the cycle and the frame receiver
// around the plain state machine of liaison.h.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "liaison.h"
#include "reglages.h"
#include "transport.h"

namespace qrv {

class Dialogues;

// The serial port of the settings, on `peripherique` when one is given
// (otherwise the settings' device, or QUORVEL_PORT). QUORVEL_JOURNAL_PORT,
// when set, names a file that receives the byte log of the session.
std::unique_ptr<TransportConsole> PortDesReglages(const Reglages& reglages, const QString& peripherique = {});

class TLiaisonConsole : public QObject {
    Q_OBJECT
public:
    // On the serial port of the settings. QUORVEL_JOURNAL_PORT, when set,
    // names a file that receives the byte log of the session.
    TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues, QObject* parent = nullptr);
    // On the given transport: the port's number still comes from the settings.
    TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues, std::unique_ptr<TransportConsole> transport,
                    QObject* parent = nullptr);
    ~TLiaisonConsole() override;

    // Shows the calibration entry form; the record typed, or nothing on Cancel.
    std::function<std::optional<std::string>()> SaisieEtalon;

    void OuvrirLiaison();
    void Fermer();
    void ActiverAcquisition(bool actif);
    void MenuZeroCapClick();
    // Waits at least `ms` milliseconds while the window keeps living: ticks
    // and frames are handled meanwhile.
    void Attendre(int ms);
    // Sends bytes of the run's control commands; false when the port refused.
    bool Envoie(std::string_view octets);
    // How long a command waits for its reply (1500 ms unless changed).
    void FixeAttenteReponse(int ms) { liaison_.FixeAttenteReponse(ms); }

    const Liaison& Etat() const { return liaison_; }
    bool Connecte() const { return liaison_.Connecte; }
    double PressionActuelle() const { return liaison_.PressionActuelle; }
    bool PortOuvert() const { return transport_->EstOuvert(); }
    // The device the link waits for while its port cannot be opened; empty
    // once it is open (or before the link was opened).
    QString EnAttenteDe() const;
    TransportConsole& Transport() { return *transport_; }

signals:
    void affichageChange();                  // light, label or panels
    void pressionChange(const QString& texte);  // every measure, "95.4 mB"

private:
    void TimerTimer();
    void Recu(std::string_view octets);
    void CaptureDataMessage(const std::string& trame);
    void DemandeEnregistrement();
    bool OuvrePort();
    void Applique();

    std::unique_ptr<TransportConsole> transport_;
    Dialogues& dialogues_;
    int numeroPort_;  // n of "COMn"
    Liaison liaison_;
    ExtracteurTrame captureData_{'*'};
    bool receptionActive_ = true;
    bool occupe_ = false;        // a handler waits: frames are not acted upon
    bool ouvertureDemandee_ = false;  // the link was opened: a port that is not there is looked for
};

}  // namespace qrv
