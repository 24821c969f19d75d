/*
 * Converts a dossier (the report, its cover, its tests and their branches) to a JSON value and
 * back through tables of fields. Each table pairs a key with an access: a member pointer, Octets
 * for base64 bytes, or Version for the file version. On dump, Objet writes the keys in table order
 * and picks each JSON form from the member's type. On build, Remplit looks up each key of the
 * document in the table and calls the Lit overload for that type. Keys left out keep the field's
 * value, and errors raise ErreurChamp naming the dotted path, such as
 * "Tests[2].Branchements[0].Longueur".
 */
#include "dossierjson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base64.h"
#include "texte.h"

namespace qrv {
namespace {

using json::Type;
using json::Valeur;

// How a key reaches its field. Each alternative but the last two is a
// pointer to a member; the JSON form follows from the member's type.
struct Version {};  // the file version: written by dump, ignored by build
// Wraps a string member so its content goes through base64 in both directions instead of being
// written as text. The cover's LogoSuppl is the field that uses it.
template <class T>
struct Octets {  // raw bytes, as base64
    std::string T::*membre;
};
using Branchements = std::array<TBranchement, kNbBranchementsMax>;

// One alternative per member type the tables use. std::visit on it selects the EnJson overload on
// dump and the Lit overload on build, so a new field type needs an alternative and both overloads.
template <class T>
using Acces = std::variant<std::string T::*, std::uint8_t T::*, std::uint16_t T::*, std::int32_t T::*,
                           std::uint32_t T::*, float T::*, double T::*, TMaStringList T::*,
                           Branchements T::*, std::vector<float> T::*, TCartouche T::*, TListTests T::*,
                           Octets<T>, Version>;

template <class T>
struct Champ {
    std::string_view nom;
    Acces<T> acces;
};

// The key order of the exchange format.
const auto kChampsBranchement = std::to_array<Champ<TBranchement>>({
    {"Nom", &TBranchement::Nom},
    {"Longueur", &TBranchement::Longueur},
    {"Diametre", &TBranchement::Diametre},
    {"Materiau", &TBranchement::Materiau},
    {"Distance", &TBranchement::Distance},
    {"Position", &TBranchement::Position},
});

const auto kChampsTest = std::to_array<Champ<TTest>>({
    {"DateTest", &TTest::DateTest},
    {"HeureTest", &TTest::HeureTest},
    {"TypeTest", &TTest::TypeTest},
    {"Methode", &TTest::Methode},
    {"Commune", &TTest::Commune},
    {"Adresse", &TTest::Adresse},
    {"Reserve1", &TTest::Reserve1},
    {"Operateur", &TTest::Operateur},
    {"Reserve2", &TTest::Reserve2},
    {"RefBranchement", &TTest::RefBranchement},
    {"Regard1", &TTest::Regard1},
    {"Regard2", &TTest::Regard2},
    {"VolumeAnnulaire", &TTest::VolumeAnnulaire},
    {"LongueurAmenee", &TTest::LongueurAmenee},
    {"DiametreAmenee", &TTest::DiametreAmenee},
    {"LongueurTestee", &TTest::LongueurTestee},
    {"LongueurTotale", &TTest::LongueurTotale},
    {"Diametre", &TTest::Diametre},
    {"CoteA", &TTest::CoteA},
    {"CoteB", &TTest::CoteB},
    {"VolumeAdditionnel", &TTest::VolumeAdditionnel},
    {"Materiau", &TTest::Materiau},
    {"Impregnation", &TTest::Impregnation},
    {"Emplacement", &TTest::Emplacement},
    {"ProfNappe", &TTest::ProfNappe},
    {"Resultat", &TTest::Resultat},
    {"NbBranchements", &TTest::NbBranchements},
    {"Branchements", &TTest::Branchements},
    {"DureeEffective", &TTest::DureeEffective},
    {"PressionFinale", &TTest::PressionFinale},
    {"AppointEffectif", &TTest::AppointEffectif},
    {"DureeTest", &TTest::DureeTest},
    {"PressionDepart", &TTest::PressionDepart},
    {"ChutePression", &TTest::ChutePression},
    {"AppointTolere", &TTest::AppointTolere},
    {"Reserve3", &TTest::Reserve3},
    {"Reserve4", &TTest::Reserve4},
    {"Stabilisation", &TTest::Stabilisation},
    {"Observations", &TTest::Observations},
    {"NumCapteur", &TTest::NumCapteur},
    {"Reserve5", &TTest::Reserve5},
    {"DateEtalonnage", &TTest::DateEtalonnage},
    {"NumConsole", &TTest::NumConsole},
    {"Meteo", &TTest::Meteo},
    {"TempInfZero", &TTest::TempInfZero},
    {"SousNappe", &TTest::SousNappe},
    {"Voirie", &TTest::Voirie},
    {"Remblai", &TTest::Remblai},
    {"TypeReseau", &TTest::TypeReseau},
    {"Ecoulement", &TTest::Ecoulement},
    {"NbMesures", &TTest::NbMesures},
    {"Mesures", &TTest::Mesures},
});

const auto kChampsCartouche = std::to_array<Champ<TCartouche>>({
    {"Logo", &TCartouche::Logo},
    {"Logo2", &TCartouche::Logo2},
    {"NumDossier", &TCartouche::NumDossier},
    {"NumSuivi", &TCartouche::NumSuivi},
    {"Reserve1", &TCartouche::Reserve1},
    {"Reserve2", &TCartouche::Reserve2},
    {"Commune", &TCartouche::Commune},
    {"Reserve3", &TCartouche::Reserve3},
    {"Adresse", &TCartouche::Adresse},
    {"DateDebut", &TCartouche::DateDebut},
    {"Client", &TCartouche::Client},
    {"Objectif", &TCartouche::Objectif},
    {"TypeReseau", &TCartouche::TypeReseau},
    {"Reserve4", &TCartouche::Reserve4},
    {"Reserve5", &TCartouche::Reserve5},
    {"Reserve6", &TCartouche::Reserve6},
    {"Reserve7", &TCartouche::Reserve7},
    {"Reserve8", &TCartouche::Reserve8},
    {"Reserve9", &TCartouche::Reserve9},
    {"Reserve10", &TCartouche::Reserve10},
    {"Reserve11", &TCartouche::Reserve11},
    {"Reserve12", &TCartouche::Reserve12},
    {"Reserve13", &TCartouche::Reserve13},
    {"MaitreOuvrage", &TCartouche::MaitreOuvrage},
    {"MaitreOeuvre", &TCartouche::MaitreOeuvre},
    {"Entreprise", &TCartouche::Entreprise},
    {"Reserve14", &TCartouche::Reserve14},
    {"Reserve15", &TCartouche::Reserve15},
    {"Reserve16", &TCartouche::Reserve16},
    {"Reserve17", &TCartouche::Reserve17},
    {"Reserve18", &TCartouche::Reserve18},
    {"Remarques", &TCartouche::Remarques},
    {"Cofrac", &TCartouche::Cofrac},
    {"NumAccreditation", &TCartouche::NumAccreditation},
    {"MentionsCofrac", &TCartouche::MentionsCofrac},
    {"LogoSuppl", Octets<TCartouche>{&TCartouche::LogoSuppl}},
});

// "version" leads the dump with rapport.VersionFichier. Build reads past it, so the saved version
// is never taken from the document.
const auto kChampsRapport = std::to_array<Champ<TRapport>>({
    {"version", Version{}},
    {"MargeHaute", &TRapport::MargeHaute},
    {"MargeGauche", &TRapport::MargeGauche},
    {"PremierePage", &TRapport::PremierePage},
    {"Entete1", &TRapport::Entete1},
    {"Entete2", &TRapport::Entete2},
    {"Entete3", &TRapport::Entete3},
    {"BasDePage1", &TRapport::BasDePage1},
    {"BasDePage2", &TRapport::BasDePage2},
    {"OptionsValides", &TRapport::OptionsValides},
    {"AvecPageGarde", &TRapport::AvecPageGarde},
    {"AvecSynthese", &TRapport::AvecSynthese},
    {"AvecResultats", &TRapport::AvecResultats},
    {"AvecHeure", &TRapport::AvecHeure},
    {"NbSignatures", &TRapport::NbSignatures},
    {"Cartouche", &TRapport::Cartouche},
    {"Tests", &TRapport::Tests},
});

// ---------------------------------------------------------------- dump

template <class T>
Valeur Objet(const T& objet, std::span<const Champ<T>> champs);

// The significant digits of a scientific form ("-1.2345679e+08"), written
// without exponent: "-123456790", "0.00125", "95.3".
std::string SansExposant(std::string_view scientifique) {
    // Example "9.53e+01": there is no sign, the exponent is 1 and the digits are "953". Since 1 <
    // n-1 = 2, the point goes after two digits, giving "95.3". A negative exponent puts
    // -exponent-1 zeros after "0." instead.
    const bool negatif = scientifique.front() == '-';
    if (negatif) scientifique.remove_prefix(1);
    const auto e = scientifique.find('e');
    int exposant = 0;
    // The exponent is read after the "e" and after any "+", since from_chars accepts a "-" but no
    // "+".
    std::from_chars(scientifique.data() + e + (scientifique[e + 1] == '+' ? 2 : 1),
                    scientifique.data() + scientifique.size(), exposant);
    std::string chiffres;
    for (char c : scientifique.substr(0, e))
        if (c != '.') chiffres += c;
    const int n = static_cast<int>(chiffres.size());
    const auto taille = [](int k) { return static_cast<std::size_t>(k); };
    std::string s = negatif ? "-" : "";
    if (exposant < 0) s += "0." + std::string(taille(-exposant - 1), '0') + chiffres;
    else if (exposant >= n - 1) s += chiffres + std::string(taille(exposant - n + 1), '0');
    else s += chiffres.substr(0, taille(exposant + 1)) + "." + chiffres.substr(taille(exposant + 1));
    return s;
}

// The fewest significant digits that read back to the same bits in the
// value's own type (123456790 for the float 123456792), written without
// exponent unless the exponent form is shorter (1e+20, 3.4028235e+38, 1e-45);
// always with a decimal point or an exponent, so that it reads as a real.
template <class F>
Valeur Reel(F x) {
    // NaN and both infinities become null, which build reads back as a quiet NaN.
    if (!std::isfinite(x)) return Valeur::Nul();
    char tampon[64];
    // Scientific format without a precision gives the shortest digits that read back to the same
    // value, for float as for double.
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific).ptr;
    const std::string scientifique(tampon, fin);
    std::string s = SansExposant(scientifique);
    // For 1e+20 the plain form has 21 characters against 5, so the exponent form is kept.
    if (s.size() > scientifique.size()) s = scientifique;
    // "5e+00" gives "5", which becomes "5.0". A text with an exponent already reads as a real.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return Valeur::Nombre(std::move(s));
}

Valeur EnJson(const std::string& s) { return Valeur::Chaine(s); }
Valeur EnJson(float x) { return Reel(x); }
Valeur EnJson(double x) { return Reel(x); }

template <class I>
    requires std::is_integral_v<I>
Valeur EnJson(I x) {
    // The unary plus promotes small types such as std::uint8_t to int, so they print as numbers.
    return Valeur::Nombre(std::to_string(+x));
}

template <class E>
Valeur EnJson(const std::vector<E>& liste) {
    Valeur v = Valeur::Tableau();
    for (const auto& e : liste) v.AjouteElement(EnJson(e));
    return v;
}

Valeur EnJson(const Branchements& b) {
    // All kNbBranchementsMax slots are written, whatever the test's branch count says.
    Valeur v = Valeur::Tableau();
    for (const auto& e : b) v.elements.push_back(Objet<TBranchement>(e, kChampsBranchement));
    return v;
}

Valeur EnJson(const TCartouche& c) { return Objet<TCartouche>(c, kChampsCartouche); }

Valeur EnJson(const TListTests& tests) {
    Valeur v = Valeur::Tableau();
    // The test list is indexed from 1 to Count().
    for (int i = 1; i <= tests.Count(); ++i) v.elements.push_back(Objet<TTest>(tests.Element(i), kChampsTest));
    return v;
}

template <class T>
Valeur Objet(const T& objet, std::span<const Champ<T>> champs) {
    Valeur v = Valeur::Objet();
    // Keys are added in the table's order, each value produced by the alternative the table holds
    // for it.
    for (const auto& champ : champs) {
        v.Ajoute(std::string(champ.nom), std::visit(
                                             [&](const auto& acces) -> Valeur {
                                                 using A = std::decay_t<decltype(acces)>;
                                                 // Only the report table holds Version; any other
                                                 // table would write null there.
                                                 if constexpr (std::is_same_v<A, Version>) {
                                                     if constexpr (std::is_same_v<T, TRapport>)
                                                         return EnJson(objet.VersionFichier);
                                                     else
                                                         return Valeur::Nul();
                                                 } else if constexpr (std::is_same_v<A, Octets<T>>) {
                                                     return Valeur::Chaine(EncodeBase64(objet.*acces.membre));
                                                 } else {
                                                     return EnJson(objet.*acces);
                                                 }
                                             },
                                             champ.acces));
    }
    return v;
}

// ---------------------------------------------------------------- build

std::string Chemin(const std::string& parent, std::string_view cle) {
    // The root path is empty, so top-level keys are named alone: "Cartouche", then
    // "Cartouche.Logo".
    return parent.empty() ? std::string(cle) : parent + "." + std::string(cle);
}

std::string Indice(const std::string& parent, std::size_t i) { return parent + "[" + std::to_string(i) + "]"; }

// An error at the root, such as a document that is not an object, reads "document: ...".
[[noreturn]] void Erreur(const std::string& chemin, const std::string& quoi) {
    throw ErreurChamp((chemin.empty() ? std::string("document") : chemin) + ": " + quoi);
}

void AttendType(const Valeur& v, Type type, const std::string& chemin) {
    if (v.type != type) Erreur(chemin, std::string("expected ") + json::NomType(type) + ", found " + json::NomType(v.type));
}

// The first character of a UTF-8 text that Windows-1252 cannot hold.
std::string PremierIntraduisible(std::string_view s) {
    // Names the first code point whose UTF-8 sequence Windows-1252 cannot hold, as "U+" and at
    // least four hex digits. When LitUtf8 stops on bytes it cannot read before finding one, "?"
    // stands for the character.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t debut = i;
        const auto cp = LitUtf8(s, i);
        if (!cp) break;
        if (!EstRepresentableCp1252(s.substr(debut, i - debut))) {
            char t[16];
            std::snprintf(t, sizeof t, "U+%04X", static_cast<unsigned>(*cp));
            return t;
        }
    }
    return "?";
}

void Lit(const Valeur& v, const std::string& chemin, std::string& cible) {
    AttendType(v, Type::Chaine, chemin);
    // The whole text is checked before anything is assigned, so on error the field keeps its
    // value.
    if (!EstRepresentableCp1252(v.texte))
        Erreur(chemin, "character " + PremierIntraduisible(v.texte) + " cannot be written in Windows-1252");
    cible = v.texte;
}

template <class I>
    requires std::is_integral_v<I>
void Lit(const Valeur& v, const std::string& chemin, I& cible) {
    constexpr auto kMin = static_cast<long long>(std::numeric_limits<I>::min());
    constexpr auto kMax = static_cast<long long>(std::numeric_limits<I>::max());
    // Any lexeme with a point or an exponent is refused, even an integral one such as 3.0 or 1e2.
    if (v.type != Type::Nombre) Erreur(chemin, std::string("expected an integer, found ") + json::NomType(v.type));
    if (v.texte.find_first_of(".eE") != std::string::npos)
        Erreur(chemin, "expected an integer, found " + json::Extrait(v.texte));
    long long x = 0;
    const auto r = std::from_chars(v.texte.data(), v.texte.data() + v.texte.size(), x);
    // Read as long long, then bounded by the field's type: 256 into std::uint8_t gives "256 is out
    // of range (0 to 255)". A number beyond long long fails from_chars and gets the same message.
    if (r.ec != std::errc() || x < kMin || x > kMax)
        Erreur(chemin, json::Extrait(v.texte) + " is out of range (" + std::to_string(kMin) + " to " +
                           std::to_string(kMax) + ")");
    cible = static_cast<I>(x);
}

// Whether a JSON number (already checked by the parser) is below 1 in
// magnitude, from the rank of its first significant digit and its exponent.
bool MoinsDeUn(std::string_view t) {
    // Example "0.00042e2": the integer part has no significant digit and the 4 is the fourth after
    // the point, so its rank is -4. The exponent is 2, and -4+2 < 0 says 0.042 is below 1. A text
    // of zeros only finds no significant digit and answers false.
    const auto chiffre = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    const size_t debut = i;
    while (chiffre(i)) ++i;
    long long rang = 0;  // power of ten of the first significant digit
    bool trouve = false;
    for (size_t j = debut; j < i && !trouve; ++j)
        if (t[j] != '0') rang = static_cast<long long>(i - j) - 1, trouve = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        for (long long k = 1; chiffre(i); ++i, ++k)
            if (!trouve && t[i] != '0') rang = -k, trouve = true;
    }
    long long exposant = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // The sign is noted before it is skipped, and a "+" is skipped the same way.
        const bool negatif = ++i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        // Digits stop counting once the exponent reaches a million. That keeps the sum from
        // overflowing and is already far beyond any float's range.
        for (; chiffre(i); ++i)
            if (exposant < 1'000'000) exposant = exposant * 10 + (t[i] - '0');
        if (negatif) exposant = -exposant;
    }
    return trouve && rang + exposant < 0;
}

// A real from the lexeme of a number, or NaN for null. The path of the
// field is made only for a message (chemin() gives it): the samples of a
// test are read here by the million.
template <class F, class Chemin>
    requires std::is_floating_point_v<F>
void LitReel(Type type, std::string_view texte, const Chemin& chemin, F& cible) {
    // null is the dump's form of a non-finite value.
    if (type == Type::Nul) {
        cible = std::numeric_limits<F>::quiet_NaN();
        return;
    }
    if (type != Type::Nombre) Erreur(chemin(), std::string("expected a number or null, found ") + json::NomType(type));
    F x{};
    const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), x);
    // from_chars reports result_out_of_range for values too small as well as too large, and
    // MoinsDeUn tells them apart. As a float, "1e-50" becomes 0 with its sign, while "1e50" is
    // refused.
    if (r.ec == std::errc::result_out_of_range && MoinsDeUn(texte)) {
        // Nearer to zero than to the smallest value of the type: it rounds
        // to zero, as 0.1 rounds to the nearest value; only a number too
        // large for the type does not fit.
        x = std::copysign(F{0}, texte.front() == '-' ? F{-1} : F{1});
    } else if (r.ec != std::errc() || r.ptr != texte.data() + texte.size()) {
        // Also reached when from_chars does not read the lexeme to its end.
        Erreur(chemin(), json::Extrait(texte) + " does not fit in a " + (sizeof(F) == 4 ? "32" : "64") + "-bit float");
    }
    cible = x;
}

template <class F>
    requires std::is_floating_point_v<F>
void Lit(const Valeur& v, const std::string& chemin, F& cible) {
    // The path already exists here, so the lambda only hands it back.
    LitReel(v.type, v.texte, [&] { return chemin; }, cible);
}

template <class E>
void Lit(const Valeur& v, const std::string& chemin, std::vector<E>& cible) {
    AttendType(v, Type::Tableau, chemin);
    const std::size_t n = v.Taille();
    if constexpr (std::is_same_v<E, std::string>)
        if (n > kNbLignesMax) Erreur(chemin, "more than " + std::to_string(kNbLignesMax) + " lines");
    // The result is built apart and moved in at the end, so a failing element leaves the field as
    // it was.
    std::vector<E> lu(n);
    if constexpr (std::is_floating_point_v<E>) {
        // Samples go from their packed lexemes straight into the field's type.
        const std::size_t premier = v.elements.size();
        for (std::size_t i = 0; i < premier; ++i) Lit(v.elements[i], Indice(chemin, i), lu[i]);
        v.nombres.PourChacun([&](std::size_t i, std::string_view lexeme) {
            LitReel(lexeme.empty() ? Type::Nul : Type::Nombre, lexeme,
                    [&] { return Indice(chemin, premier + i); }, lu[premier + i]);
        });
    } else {
        std::size_t i = 0;
        v.PourChaqueElement([&](const Valeur& e) {
            Lit(e, Indice(chemin, i), lu[i]);
            ++i;
        });
    }
    cible = std::move(lu);
}

template <class T>
void Remplit(const Valeur& v, const std::string& chemin, T& objet, std::span<const Champ<T>> champs);

void Lit(const Valeur& v, const std::string& chemin, Branchements& cible) {
    AttendType(v, Type::Tableau, chemin);
    // Entries fill slots from 0 in place. An entry's missing keys keep the slot's values, and
    // slots past the last entry are left as they are.
    if (v.Taille() > cible.size()) Erreur(chemin, "more than " + std::to_string(cible.size()) + " entries");
    std::size_t i = 0;
    v.PourChaqueElement([&](const Valeur& e) {
        Remplit<TBranchement>(e, Indice(chemin, i), cible[i], kChampsBranchement);
        ++i;
    });
}

void Lit(const Valeur& v, const std::string& chemin, TCartouche& cible) {
    Remplit<TCartouche>(v, chemin, cible, kChampsCartouche);
}

void LitTests(const Valeur& v, const std::string& chemin, TRapport& rapport) {
    AttendType(v, Type::Tableau, chemin);
    if (v.Taille() > kNbLignesMax) Erreur(chemin, "more than " + std::to_string(kNbLignesMax) + " tests");
    // Emptied first, so the document's tests replace those of the report rather than adding to
    // them.
    rapport.Tests.Vide();
    std::size_t i = 0;
    v.PourChaqueElement([&](const Valeur& e) {
        // Each test starts as a new TTest built from the value of rapport.HorlogeDossier()() and
        // takes the entry's keys. It is appended only once filled, so an entry that throws is
        // never added.
        auto test = std::make_unique<TTest>(rapport.HorlogeDossier()());
        Remplit<TTest>(e, Indice(chemin, i++), *test, kChampsTest);
        rapport.Tests.AjouteExistant(std::move(test));
    });
}

template <class T>
void Remplit(const Valeur& v, const std::string& chemin, T& objet, std::span<const Champ<T>> champs) {
    AttendType(v, Type::Objet, chemin);
    for (const auto& membre : v.membres) {
        const std::string ici = Chemin(chemin, membre.cle);
        const Champ<T>* champ = nullptr;
        // The search goes through the whole table and keeps the last entry of that name.
        for (const auto& c : champs)
            if (c.nom == membre.cle) champ = &c;
        if (champ == nullptr) {
            // A key holding control characters is named escaped, between
            // quotes, so that the message stays whole and on one line; a
            // long one by its first characters only.
            const bool echappee = json::Guillemets(membre.cle) != '"' + membre.cle + '"';
            Erreur(Chemin(chemin, echappee ? json::GuillemetsExtrait(membre.cle) : json::Extrait(membre.cle)),
                   "unknown key");
        }
        std::visit(
            [&](const auto& acces) {
                using A = std::decay_t<decltype(acces)>;
                if constexpr (std::is_same_v<A, Version>) {
                    // the version is the writer's, whatever the document says
                } else if constexpr (std::is_same_v<A, Octets<T>>) {
                    AttendType(membre.valeur, Type::Chaine, ici);
                    auto octets = DecodeBase64(membre.valeur.texte);
                    if (!octets) Erreur(ici, "invalid base64");
                    objet.*acces.membre = std::move(*octets);
                } else if constexpr (std::is_same_v<A, TListTests T::*>) {
                    if constexpr (std::is_same_v<T, TRapport>) LitTests(membre.valeur, ici, objet);
                } else {
                    Lit(membre.valeur, ici, objet.*acces);
                }
            },
            champ->acces);
    }
}

}  // namespace

json::Valeur DossierVersJson(const TRapport& rapport) { return Objet<TRapport>(rapport, kChampsRapport); }

// The report is filled in place: keys the document leaves out keep the values rapport already has.
void JsonVersDossier(const json::Valeur& document, TRapport& rapport) {
    Remplit<TRapport>(document, "", rapport, kChampsRapport);
}

}  // namespace qrv
