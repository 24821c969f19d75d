#pragma once
// The lists of the air test's forms: the materials and the site conditions,
// shown by the characteristics form and again by the test sheet.

#include <array>
#include <string_view>

namespace qrv {

// The material box, sorted as it shows them.
inline constexpr std::array<std::string_view, 24> kMateriaux = {
    "Acier", "Amiante-ciment", "Béton", "Béton armé", "Béton projeté", "Bitume", "Briquetage", "Epoxy",
    "Fibres projetées", "Fibres-ciment", "Fonte", "Fonte ductile", "Fonte grise", "Grès",
    "Maçonnerie (appareillée)", "Maçonnerie (non appareillée)", "Mortier de ciment",
    "Plastiques renforcés de fibres", "Polyester", "Polyéthylène", "Polypropylène", "PVC", "Segments de béton",
    "Type non identifié de fer ou d'acier"};

// The branch grid's material drop-down: the same names, grouped by family.
inline constexpr std::array<std::string_view, 24> kMateriauxBranchement = {
    "Amiante-ciment", "Bitume", "Fibres projetées", "Briquetage", "Grès", "Mortier de ciment", "Béton",
    "Béton armé", "Béton projeté", "Segments de béton", "Fibres-ciment", "Plastiques renforcés de fibres", "Fonte",
    "Fonte grise", "Fonte ductile", "Acier", "Type non identifié de fer ou d'acier", "Maçonnerie (appareillée)",
    "Maçonnerie (non appareillée)", "Epoxy", "Polyester", "Polyéthylène", "Polypropylène", "PVC"};

inline constexpr std::array<std::string_view, 11> kEmplacements = {
    "Sous une route", "Sous un trottoir", "Sous l'accotement d'une route", "Dans une zone piétonnière",
    "Dans un champ", "Sous une propriété bâtie", "Sous des jardins", "Sous un bâtiment permanent",
    "Sous un terrain boisé", "Accès difficile", "Sous une voie navigable"};

inline constexpr std::array<std::string_view, 3> kEcoulements = {"gravitaire", "refoulement", "dépression"};

inline constexpr std::array<std::string_view, 7> kVoiries = {
    "Voirie existante", "Voirie terminée", "Forme terminée", "Forme en cours", "Forme non réalisée",
    "Fondation réalisée", "Fondation non réalisée"};

inline constexpr std::array<std::string_view, 4> kRemblais = {"Terminé", "Non réalisé", "Non compacté", "Partiel"};

inline constexpr std::array<std::string_view, 3> kMeteos = {"Pas de précipitations", "Pluie",
                                                           "Neige fondante ou glace"};

}  // namespace qrv
