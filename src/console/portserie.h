#pragma once
// The serial port of the console: a QSerialPort set up from the settings,
// without flow control, DTR off, RTS set by hand, on the Qt event loop in
// real time.

#include <QElapsedTimer>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include "reglages.h"
#include "transport.h"

namespace qrv {

struct ConfigurationPort {
    QString peripherique;  // "/dev/ttyS0", the device of "COMn"
    int numero = 1;        // n of "COMn", for the operator's messages
    qint32 debit = 9600;
    int bitsDonnees = 8;
    QSerialPort::Parity parite = QSerialPort::NoParity;
    QSerialPort::StopBits arret = QSerialPort::OneStop;

    // The port of the settings; QUORVEL_PORT, when set, names its device
    // instead (a simulated console, without touching the settings).
    static ConfigurationPort Depuis(const Reglages& r);
};

class PortSerie : public TransportConsole {
public:
    explicit PortSerie(ConfigurationPort config);
    ~PortSerie() override;

    bool Ouvre() override;
    void Ferme() override;
    bool EstOuvert() const override { return port_.isOpen(); }
    // A pseudo-terminal has no modem lines: the failure is not an error of
    // the link, and a real port still gets its line set.
    void FixeRts(bool etat) override;
    void VideEntree() override;
    // Runs the event loop for `ms` milliseconds of real time.
    void Attendre(int ms) override;
    std::int64_t Maintenant() const override { return horloge_.elapsed(); }
    void ArmeMinuterie(int ms) override { minuterie_.start(ms); }
    void ArreteMinuterie() override { minuterie_.stop(); }
    std::string Peripherique() const override { return config_.peripherique.toStdString(); }
    const ConfigurationPort& Configuration() const { return config_; }

protected:
    // Closes the port when the device refuses the bytes (an adapter pulled out).
    bool EcritPort(std::string_view octets) override;

private:
    void Erreur(QSerialPort::SerialPortError e);

    ConfigurationPort config_;
    QSerialPort port_;
    QTimer minuterie_;
    QElapsedTimer horloge_;
};

}  // namespace qrv
