// libFuzzer target for the console identification record: any bytes the
// console may send back must decode without fault, and a record that decodes
// must give values the rest of the program can rely on. Records whose fields
// the calibration entry can produce must come back byte for byte when the
// decoded values are typed into the entry again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "etalon.h"
#include "saisie_etalon.h"
#include "texte.h"

namespace {

using qrv::DateCalendrier;

bool Chiffres(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

void Verifie(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view r(reinterpret_cast<const char*>(data), size);
    const auto v = qrv::DecodeEtalon(r);
    if (!v) return 0;

    // Shape of the values of any record that decodes.
    Verifie(size >= qrv::kLongueurEnregistrement);
    Verifie(qrv::DateValide(v->DateEtalonnage.annee, v->DateEtalonnage.mois, v->DateEtalonnage.jour));
    Verifie(v->DateEtalonnage.annee >= 2000 && v->DateEtalonnage.annee <= 2000 + 255 - 37);
    Verifie(std::isfinite(v->Gain) && v->Gain >= 0.0);
    const std::string& n = v->Numero;
    // "nnn-yymm": out-of-range digits only widen the number and the year.
    const std::size_t tiret = n.find('-');
    Verifie(tiret != std::string::npos && tiret >= 3 && n.size() - tiret - 1 >= 4);
    Verifie(Chiffres(std::string_view(n).substr(0, tiret)) && Chiffres(std::string_view(n).substr(tiret + 1)));
    const int mois = (n[n.size() - 2] - '0') * 10 + (n[n.size() - 1] - '0');
    Verifie(mois >= 1 && mois <= 12);
    const std::string& c = v->Capteur;
    // Letter (the byte as a character, 1 to 3 bytes of UTF-8), digits, "/", two digits.
    Verifie(qrv::EstUtf8Valide(n) && qrv::EstUtf8Valide(c));
    const std::string lettre = qrv::Cp1252VersUtf8(r.substr(6, 1));
    Verifie(c.size() >= lettre.size() + 8 && c.compare(0, lettre.size(), lettre) == 0 && c[c.size() - 3] == '/');
    Verifie(Chiffres(std::string_view(c).substr(lettre.size(), c.size() - 3 - lettre.size())) &&
            Chiffres(std::string_view(c).substr(c.size() - 2)));

    // Every digit a true base-90 digit: the console number has its nominal
    // width; the sensor number can reach 656099 (four digits of 89).
    bool enPlage = true;
    for (std::size_t i = 0; i < 14; ++i) {
        const auto b = static_cast<unsigned char>(r[i]);
        if (i != 6 && (b < 37 || b > 37 + 89)) enPlage = false;
    }
    if (!enPlage) return 0;
    Verifie(n.size() == 8 && c.size() >= lettre.size() + 8 && c.size() <= lettre.size() + 9);

    // Round trip through the calibration entry when the values are ones it accepts.
    const long long numero = *qrv::LitEntier(n.substr(0, 3));
    const long long capteur = *qrv::LitEntier(c.substr(1, c.size() - 4));
    if (numero < 200 || numero > 919 || r[6] < 'A' || r[6] > 'Z' || capteur > 99999) return 0;

    const qrv::Instant aujourdhui{2026, 3, 14};
    qrv::SaisieEtalon s;
    s.NumeroConsole = n;
    s.LettreCapteur = c.substr(0, 1);
    s.NumeroCapteur = c.substr(1, 5);
    s.SuffixeCapteur = c.substr(7, 2);
    s.DateEtalonnage = v->DateEtalonnage;
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.4f", v->Gain);
    s.Gain = gain;
    s.MotDePasse = qrv::CodeAcces(aujourdhui);
    const auto encode = qrv::EncodeEtalon(s, aujourdhui);
    Verifie(encode.has_value());
    Verifie(encode->size() == qrv::kLongueurEnregistrement);
    Verifie(encode->substr(0, 14) == r.substr(0, 14));
    Verifie(qrv::DecodeEtalon(*encode) == v);
    return 0;
}
