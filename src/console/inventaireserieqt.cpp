/*
 * Asks Qt for the machine's serial ports and fills one PeripheriqueSerie per port with its system
 * path, the by-id name NomStable finds for that path, and Qt's description, manufacturer and
 * serial number. The list is then sorted by path with a natural comparison, so numbered devices
 * come in numeric order.
 */
#include "inventaireserieqt.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cctype>

namespace qrv {
namespace {

// "ttyUSB2" before "ttyUSB10": runs of digits compare as numbers.
bool AvantNaturel(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    const auto chiffre = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (chiffre(a[i]) && chiffre(b[j])) {
            std::size_t fa = i, fb = j;
            while (fa < a.size() && chiffre(a[fa])) ++fa;
            while (fb < b.size() && chiffre(b[fb])) ++fb;
            // Leading zeros are stripped before comparing, so "07" and "7" count as the same
            // number and comparison goes on past them.
            std::string na = a.substr(i, fa - i), nb = b.substr(j, fb - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Of two numbers without leading zeros, the one with fewer digits is smaller: "2"
            // against "10" gives 1 < 2, so "ttyUSB2" comes first.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = fa, j = fb;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i, ++j;
        }
    }
    // All compared characters matched: the string with less left over comes first, and equal
    // strings give false as a sort order needs.
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<PeripheriqueSerie> PeripheriquesPresents() {
    std::vector<PeripheriqueSerie> presents;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PeripheriqueSerie p;
        p.peripherique = info.systemLocation().toStdString();
        p.stable = NomStable(p.peripherique);
        p.description = info.description().toStdString();
        p.fabricant = info.manufacturer().toStdString();
        p.numeroSerie = info.serialNumber().toStdString();
        presents.push_back(std::move(p));
    }
    std::sort(presents.begin(), presents.end(), [](const PeripheriqueSerie& a, const PeripheriqueSerie& b) {
        return AvantNaturel(a.peripherique, b.peripherique);
    });
    return presents;
}

}  // namespace qrv
