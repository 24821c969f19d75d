#pragma once
// The serial port of the console: a QSerialPort set up from the settings,
// without flow control, DTR off, RTS set by hand. Every byte in and out
// passes here.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <string_view>

#include "reglages.h"

namespace qrv {

struct ConfigurationPort {
    QString peripherique;  // "/dev/ttyS0", the device of "COMn"
    int numero = 1;        // n of "COMn", for the operator's messages
    qint32 debit = 9600;
    int bitsDonnees = 8;
    QSerialPort::Parity parite = QSerialPort::NoParity;
    QSerialPort::StopBits arret = QSerialPort::OneStop;

    static ConfigurationPort Depuis(const Reglages& r);
};

class PortSerie : public QObject {
    Q_OBJECT
public:
    explicit PortSerie(ConfigurationPort config, QObject* parent = nullptr);

    bool Ouvre();
    void Ferme();
    bool EstOuvert() const { return port_.isOpen(); }
    // Writes every byte and waits until they are gone; false (and the port
    // closed) when the device refuses them.
    bool Ecrit(std::string_view octets);
    // A pseudo-terminal has no modem lines: the failure is not an error of
    // the link, and a real port still gets its line set.
    void FixeRts(bool etat);
    void VideEntree();
    const ConfigurationPort& Configuration() const { return config_; }

signals:
    void recu(const QByteArray& octets);
    void perdu();  // the device went away (a USB adapter pulled out)

private:
    void Erreur(QSerialPort::SerialPortError e);

    ConfigurationPort config_;
    QSerialPort port_;
};

}  // namespace qrv
