/*
 * Holds one constant description per console type, indexed by the type's value, and checks at
 * compile time that the rows and the probe states line up. Lookups find a row by type, by probe
 * state or by name. The two sequence builders turn a row's write and zero fields into Etape steps,
 * which the caller sends in order, each followed by its wait.
 */
#include "typesconsole.h"

#include <algorithm>
#include <array>

namespace qrv {
namespace {

// A command byte as the bytes to send.
constexpr std::string_view Un(const char& octet) { return {&octet, 1}; }

// One row per TypeDeConsole, in the order of its values. The four probe
// states follow one another; the link's cycle probes in their order.
constexpr std::array<DescriptionConsole, 5> kTypes{{
    {
        .type = TypeDeConsole::Aucun,
        .nom = "",
        .panneau = "Type :",
        .etatSonde = 0,  // not probed
        .sonde = {},
        .apresIdentification = {},
        .litVersion = false,
        .mesure = {},
        .decimales = 1,
        .echelle = {.parGain = false, .facteur = 1.0},
        .enregistrement = {{}, 0, {}, {}},
        .zero = {{}, {}, 0, {}},
        .piloteeParOrdres = false,
    },
    {
        .type = TypeDeConsole::BP,
        .nom = "BP",
        .panneau = "Type :   BP",
        .etatSonde = 10,
        .sonde = ascii::LectureIdBP,
        .apresIdentification = {},
        .litVersion = false,
        .mesure = ascii::MesureBP,
        .decimales = 1,
        .echelle = {.parGain = true, .facteur = 1.0},
        .enregistrement = {ascii::EcritureAutoriseeBP, 100, ascii::EcritureIdBP, ascii::Fin},
        .zero = {ascii::EcritureAutoriseeBP, ascii::RemiseAZeroBP, 200, {}},
        .piloteeParOrdres = false,
    },
    {
        .type = TypeDeConsole::HP,
        .nom = "HP",
        .panneau = "Type :   HP",
        .etatSonde = 12,
        .sonde = ascii::LectureIdHP,
        .apresIdentification = {},
        .litVersion = false,
        .mesure = ascii::MesureHP,
        .decimales = 1,
        .echelle = {.parGain = true, .facteur = 1000.0},  // reads in bar
        .enregistrement = {ascii::EcritureAutoriseeHP, 100, ascii::EcritureIdHP, ascii::Fin},
        .zero = {ascii::EcritureAutoriseeHP, ascii::RemiseAZeroHP, 200, {}},
        .piloteeParOrdres = false,
    },
    {
        .type = TypeDeConsole::BPNG,
        .nom = "BP/NG",
        .panneau = "Type :   BP/NG",
        .etatSonde = 11,
        .sonde = Un(octet::LectureIdBP),
        .apresIdentification = Un(octet::Stop),  // whatever it was doing
        .litVersion = true,
        .mesure = Un(octet::MesureBP),
        .decimales = 2,
        .echelle = {.parGain = false, .facteur = 1.0},  // reads in millibar
        .enregistrement = {{}, 0, Un(octet::EcritureIdBP), {}},
        .zero = {{}, Un(octet::RemiseAZero), 200, "01.04"},
        .piloteeParOrdres = true,
    },
    {
        .type = TypeDeConsole::HPNG,
        .nom = "HP/NG",
        .panneau = "Type :   HP/NG",
        .etatSonde = 13,
        .sonde = Un(octet::LectureIdHP),
        .apresIdentification = Un(octet::Stop),
        .litVersion = true,
        .mesure = Un(octet::MesureHP),
        .decimales = 2,
        .echelle = {.parGain = false, .facteur = 1.0},
        .enregistrement = {{}, 0, Un(octet::EcritureIdHP), {}},
        .zero = {{}, Un(octet::RemiseAZero), 200, "01.04"},
        .piloteeParOrdres = true,
    },
}};

// The largest etatSonde in the table, which is 13 with the rows above; Aucun's 0 never wins.
constexpr std::uint8_t kDernierEtatSonde = [] {
    std::uint8_t dernier = 0;
    for (const DescriptionConsole& d : kTypes) dernier = std::max(dernier, d.etatSonde);
    return dernier;
}();

// Each row sits at its type's value; the probes take the states from
// kPremierEtatSonde on, one each with none left out, below 19 and 20 where
// the cycle reads the firmware version.
static_assert([] {
    // Row i must hold type i, which lets DescriptionDe index the table directly.
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (static_cast<std::size_t>(kTypes[i].type) != i) return false;
    // Exactly one row per state, from the first probe state to the last: no gap and no shared
    // state. Row order itself is free (HP at 12 comes before BP/NG at 11).
    for (int etat = kPremierEtatSonde; etat <= kDernierEtatSonde; ++etat)
        if (std::count_if(kTypes.begin(), kTypes.end(), [etat](const auto& d) { return d.etatSonde == etat; }) != 1)
            return false;
    // This also fails when no row probes at all, since the last state is then 0.
    return kDernierEtatSonde >= kPremierEtatSonde && kDernierEtatSonde < 19;
}());

// Example, BP: "$1WE\r" then a 100 ms wait, then "$1ID" + record + "\r" with no wait. BP/NG has no
// enable, so it gets one step: its write byte followed by the record.
std::vector<Etape> Ecriture(const EcritureEnregistrement& e, const std::string& enregistrement) {
    std::vector<Etape> etapes;
    if (!e.autorisation.empty()) etapes.push_back({std::string(e.autorisation), e.attenteAutorisationMs});
    etapes.push_back({std::string(e.prefixe) + enregistrement + std::string(e.suffixe), 0});
    return etapes;
}

}  // namespace

// The span views the static table and stays valid for the whole run.
std::span<const DescriptionConsole> TypesDeConsole() { return kTypes; }

const DescriptionConsole& DescriptionDe(TypeDeConsole t) {
    const auto i = static_cast<std::size_t>(t);
    // A value outside the enum falls back to the Aucun row instead of reading past the table.
    return i < kTypes.size() ? kTypes[i] : kTypes[0];
}

const DescriptionConsole* TypeSondeEn(std::uint8_t etat) {
    // This test also keeps state 0 from matching the Aucun row, whose etatSonde is 0.
    if (etat < kPremierEtatSonde) return nullptr;
    // A linear search, since the rows are not in state order.
    for (const DescriptionConsole& d : kTypes)
        if (d.etatSonde == etat) return &d;
    return nullptr;
}

std::uint8_t DernierEtatSonde() { return kDernierEtatSonde; }

const DescriptionConsole* TypeDeNom(std::string_view nom) {
    for (const DescriptionConsole& d : kTypes)
        if (d.type != TypeDeConsole::Aucun && nom == d.nom) return &d;
    return nullptr;
}

// Goes through DescriptionDe, so an out-of-range value gives the empty name.
const char* NomDuType(TypeDeConsole t) { return DescriptionDe(t).nom; }

std::vector<Etape> SequenceEcritureEtalon(std::uint8_t etat, const std::string& enregistrement) {
    const DescriptionConsole* d = TypeSondeEn(etat);
    return d ? Ecriture(d->enregistrement, enregistrement) : std::vector<Etape>{};
}

RemiseAZero SequenceRemiseAZero(TypeDeConsole type, const std::string& version) {
    const ZeroCapteur& z = DescriptionDe(type).zero;
    // With no command, both the steps and the warning come back empty, as for Aucun.
    if (z.commande.empty()) return {};
    // Versions are compared character by character, not as numbers. With a minimum of "01.04",
    // "01.03" and "01" are refused, while "01.04" and "01.10" are accepted. An empty minimum
    // accepts any version; an empty version is refused by any other minimum.
    if (std::string_view(version) < z.versionMinimale)
        return {{}, "La version actuelle du firmware de la console ne supporte pas cette fonction.\n Version "
                    "actuelle : " + version + "\n Version minimum : " + std::string(z.versionMinimale)};
    RemiseAZero r;
    // Both steps wait the same attenteMs. For BP, "$1WE\r" then "$1TZ+00000.00\r", each followed
    // by 200 ms.
    if (!z.autorisation.empty()) r.etapes.push_back({std::string(z.autorisation), z.attenteMs});
    r.etapes.push_back({std::string(z.commande), z.attenteMs});
    return r;
}

}  // namespace qrv
