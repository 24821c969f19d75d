#include "portserie.h"

#include <QEventLoop>
#include <algorithm>
#include <array>

namespace qrv {

ConfigurationPort ConfigurationPort::Depuis(const Reglages& r) {
    static constexpr std::array<qint32, 9> kDebits = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
    ConfigurationPort c;
    c.numero = r.Port + 1;
    c.peripherique = QString::fromStdString(PeripheriquePort(r, r.Port));
    // The simulated console of run.sh (or any device) without touching the settings.
    if (const QString force = qEnvironmentVariable("QUORVEL_PORT"); !force.isEmpty()) c.peripherique = force;
    c.debit = std::find(kDebits.begin(), kDebits.end(), r.Debit) != kDebits.end() ? r.Debit : 9600;
    c.bitsDonnees = 4 + r.DataBits;
    c.parite = r.Parite == 0 ? QSerialPort::EvenParity : r.Parite == 1 ? QSerialPort::OddParity : QSerialPort::NoParity;
    c.arret = r.StopBits == 1 ? QSerialPort::OneAndHalfStop : r.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    return c;
}

PortSerie::PortSerie(ConfigurationPort config) : config_(std::move(config)) {
    horloge_.start();
    minuterie_.setSingleShot(true);
    minuterie_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&minuterie_, &QTimer::timeout, &minuterie_, [this] { Echu(); });
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { Arrive(port_.readAll().toStdString()); });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError e) { Erreur(e); });
}

PortSerie::~PortSerie() {
    // Nothing may reach the link while the port goes.
    QObject::disconnect(&port_, nullptr, &port_, nullptr);
    minuterie_.stop();
}

bool PortSerie::Ouvre() {
    if (port_.isOpen()) port_.close();
    port_.setPortName(config_.peripherique);
    if (!port_.open(QIODevice::ReadWrite)) return false;
    // Qt knows five to eight data bits; four cannot be set on this system.
    const bool regle = config_.bitsDonnees >= 5 && port_.setBaudRate(config_.debit) &&
                       port_.setDataBits(static_cast<QSerialPort::DataBits>(config_.bitsDonnees)) &&
                       port_.setParity(config_.parite) && port_.setStopBits(config_.arret) &&
                       port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!regle) {
        port_.close();
        return false;
    }
    port_.setDataTerminalReady(false);  // fails harmlessly where there are no modem lines
    port_.clearError();
    return true;
}

void PortSerie::Ferme() {
    if (port_.isOpen()) port_.close();
}

bool PortSerie::EcritPort(std::string_view octets) {
    if (!port_.isOpen()) return false;
    const auto n = port_.write(octets.data(), static_cast<qint64>(octets.size()));
    const bool ok = n == static_cast<qint64>(octets.size()) && (port_.bytesToWrite() == 0 || port_.waitForBytesWritten(1000));
    if (!ok) port_.close();
    return ok;
}

void PortSerie::FixeRts(bool etat) {
    if (port_.isOpen() && !port_.setRequestToSend(etat)) port_.clearError();
}

void PortSerie::VideEntree() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

void PortSerie::Attendre(int ms) {
    if (ms <= 0) return;
    // Ticks and frames are handled meanwhile, as in the main loop.
    QEventLoop boucle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void PortSerie::Erreur(QSerialPort::SerialPortError e) {
    // The device went away (a USB adapter pulled out).
    if (e == QSerialPort::ResourceError && port_.isOpen()) port_.close();
}

}  // namespace qrv
