#pragma once
// The console link of the main window: the serial port, the timer of the
// cycle and the frame receiver around the plain state machine of liaison.h.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "liaison.h"
#include "portserie.h"

namespace qrv {

class Dialogues;

class TLiaisonConsole : public QObject {
    Q_OBJECT
public:
    TLiaisonConsole(const Reglages& reglages, Dialogues& dialogues, QObject* parent = nullptr);

    // Shows the calibration entry form; the record typed, or nothing on Cancel.
    std::function<std::optional<std::string>()> SaisieEtalon;

    void OuvrirLiaison();
    void Fermer();
    void ActiverAcquisition(bool actif);
    void MenuZeroCapClick();
    // Waits at least `ms` milliseconds while the window keeps living: ticks
    // and frames are handled meanwhile.
    static void Attendre(int ms);
    // Sends bytes of the run's control commands; false when the port refused.
    bool Envoie(std::string_view octets);

    const Liaison& Etat() const { return liaison_; }
    bool Connecte() const { return liaison_.Connecte; }
    double PressionActuelle() const { return liaison_.PressionActuelle; }
    bool EstConsoleNG() const { return liaison_.EstConsoleNG(); }
    bool PortOuvert() const { return port_.EstOuvert(); }

signals:
    void affichageChange();                  // light, label or panels
    void pressionChange(const QString& texte);  // every measure, "95.4 mB"

private:
    void TimerTimer();
    void Recu(const QByteArray& octets);
    void CaptureDataMessage(const std::string& trame);
    void DemandeEnregistrement();
    bool OuvrePort();
    void Applique();

    Dialogues& dialogues_;
    PortSerie port_;
    Liaison liaison_;
    ExtracteurTrame captureData_{'*'};
    QTimer timer_;
    bool receptionActive_ = true;
    bool occupe_ = false;        // a handler waits: frames are not acted upon
    bool ouvertUneFois_ = false;  // the port opened at start; reopen it if it goes away
};

}  // namespace qrv
