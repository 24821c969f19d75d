#pragma once
// The closed vocabularies of the dossier, compared as exact, case-sensitive
// strings everywhere in the program.

#include <array>
#include <string_view>

namespace qrv {

// Test kinds (TypeTest).
inline constexpr std::string_view kAirCanalisation = "TEST A L'AIR DE CANALISATION";
inline constexpr std::string_view kAirBranchementCanal = "TEST A L'AIR DE BRANCHEMENT (CANAL.)";
inline constexpr std::string_view kAirBranchementRegard = "TEST A L'AIR DE BRANCHEMENT (REGARD)";
inline constexpr std::string_view kAirRegard = "TEST A L'AIR DE REGARD";
inline constexpr std::string_view kAirJoint = "TEST A L'AIR DE JOINT";
inline constexpr std::string_view kEauCanalisation = "TEST A L'EAU DE CANALISATION";
inline constexpr std::string_view kEauBranchementCanal = "TEST A L'EAU DE BRANCHEMENT (CANAL.)";
inline constexpr std::string_view kEauBranchementRegard = "TEST A L'EAU DE BRANCHEMENT (REGARD)";
inline constexpr std::string_view kEauRegard = "TEST A L'EAU DE REGARD";
inline constexpr std::string_view kEauBoiteBranchement = "TEST A L'EAU DE BOITE DE BRANCHEMENT";

// Air methods (Methode of air tests), EN 1610 LA to LD, then the free one.
inline constexpr std::string_view kMethodeLA = "10mB-7,5mB";
inline constexpr std::string_view kMethodeLB = "50mB-40mB";
inline constexpr std::string_view kMethodeLC = "100mB-85mB";
inline constexpr std::string_view kMethodeLD = "200mB-185mB";
inline constexpr std::string_view kMethodeNonStandard = "Non Standard";
inline constexpr std::string_view kMethodeQuebec = "QUEBEC";

// Water protocols (Methode of water tests).
inline constexpr std::string_view kEauMethodeW = "METHODE W";
inline constexpr std::string_view kEau4Metres = "4 METRES C.E";
inline constexpr std::string_view kEau5Metres = "5 METRES C.E";
inline constexpr std::string_view kEauExfiltration = "PAR EXFILTRATION";
inline constexpr std::string_view kEauNonStandard = "NON STANDARD";
inline constexpr std::string_view kEauSansAppoint = "SANS APPOINT";

// Verdicts (Resultat); empty means never run.
inline constexpr std::string_view kConforme = "CONFORME";
inline constexpr std::string_view kNonConforme = "NON CONFORME";
inline constexpr std::string_view kNonEffectue = "NON EFFECTUE";
inline constexpr std::string_view kPressurisationImpossible = "PRESSURISATION IMPOSSIBLE";
inline constexpr std::string_view kNonMaintienPression = "NON MAINTIEN DE PRESSION PAR OPERATEUR";
inline constexpr std::string_view kInterruptionOperateur = "INTERRUPTION DU TEST PAR OPERATEUR";

// Effluent natures, indexed by TypeReseau.
inline constexpr std::array<std::string_view, 7> kNaturesEffluent = {
    "Eaux usées", "Eaux pluviales", "Eaux pluviales et eaux usées", "Réseau unitaire",
    "Eaux industrielles", "Eau potable", "Indéfini"};

}  // namespace qrv
