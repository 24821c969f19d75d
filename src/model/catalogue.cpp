/*
 * Holds the fixed tables of structures, test kinds and methods, and answers every lookup from
 * them. A stored TypeTest or Methode string is matched to its row by a linear scan. The structure
 * of a kind leads to its DescriptionOuvrage row, whose texts Remplit fills with a test's
 * references. The offered lists are filtered once, on first call, into vectors of pointers into
 * the tables; the tables live for the whole program, so those pointers and the spans over them
 * stay valid.
 */
#include "catalogue.h"

#include <algorithm>
#include <array>
#include <vector>

#include "test.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

using O = Ouvrage;
using C = Categorie;

// Each of the five Ouvrage values has exactly one row here, found by DescriptionDe through its
// first field. The booleans follow the member order regard2, listeBranchements, reference, then
// libelleReference, profondeur, longueur. For example, the Regard row has no second manhole and no
// reference of its own, lists branches, and records depths.
constexpr std::array<DescriptionOuvrage, 5> kOuvrages = {{
    {O::Canalisation, "Cana. {R1} - {R2}", " : Canalisation {R1} - {R2}", "Cana. {R1} - {R2}",
     "DE LA CANALISATION {R1} - {R2}", "Canalisation", "Du regard :", true, true, false, "Branchement :", false, true,
     C::Canalisation},
    {O::BranchementCanal, "Br. {BR} / cana. {R1} - {R2}", " : Branchement {BR} sur tronçon {R1} - {R2}",
     "Br. {BR} sur coll. {R1} - {R2}", "DU BRANCHEMENT {BR} SUR TRONÇON {R1} - {R2}", "Branchement sur canalisation",
     "Du regard :", true, false, true, "Branchement :", false, true, C::Branchement},
    {O::BranchementRegard, "Br. {BR} / reg. {R1}", " : Branchement {BR} sur regard {R1}", "Br. {BR} sur reg. {R1}",
     "DU BRANCHEMENT {BR} SUR REGARD {R1}", "Branchement sur Regard", "Au regard :", false, false, true,
     "Branchement :", false, true, C::Branchement},
    {O::Regard, "Regard {R1}", " : Regard {R1}", "Regard {R1}", "DU REGARD {R1}", "Regard", "Regard :", false, true,
     false, "Branchement :", true, true, C::Regard},
    // A joint has no manhole of its own: its first manhole reads as a pipe's.
    {O::Joint, "Joint {BR} / cana. {R1} - {R2}", " : Joint {BR} sur tronçon {R1} - {R2}",
     "Joint {BR} sur tr. {R1} - {R2}", "DU JOINT {BR} SUR TRONÇON {R1} - {R2}", "Joint", "Du regard :", true, false,
     true, "Joint :", false, false, C::Joint},
}};

// Within a medium, the rows are in the order of its menu or list.
constexpr std::array<GenreEssai, 10> kGenres = {{
    {kAirCanalisation, Milieu::Air, O::Canalisation, "Canalisation", "NouvTestAirCana", "canalisation",
     "Longueur (ml) :"},
    {kAirBranchementCanal, Milieu::Air, O::BranchementCanal, "Branchement sur collecteur", "NouvTestAirBraCana",
     "branchement-canalisation", "Longueur (ml) :"},
    {kAirBranchementRegard, Milieu::Air, O::BranchementRegard, "Branchement sur regard", "NouvTestAirBraRegard",
     "branchement-regard", "Longueur (ml) :"},
    {kAirRegard, Milieu::Air, O::Regard, "Regard de visite", "NouvTestAirRegard", "regard", "Profondeur :"},
    {kAirJoint, Milieu::Air, O::Joint, "", "", "", ""},
    {kEauRegard, Milieu::Eau, O::Regard, "Test à l'eau de regard", "", "regard", "Profondeur (m) :"},
    {kEauCanalisation, Milieu::Eau, O::Canalisation, "Test à l'eau de canalisation", "", "canalisation",
     "Longueur (ml) :"},
    {kEauBranchementRegard, Milieu::Eau, O::BranchementRegard, "Test à l'eau de branchement (regard)", "",
     "branchement-regard", "Longueur (ml) :"},
    {kEauBranchementCanal, Milieu::Eau, O::BranchementCanal, "Test à l'eau de branchement (canalisation)", "",
     "branchement-canalisation", "Longueur (ml) :"},
    {kEauBoiteBranchement, Milieu::Eau, std::nullopt, "", "", "", ""},
}};

// Within a medium, the rows are in the order the forms offer them.
const std::array<MethodeEssai, 12> kMethodes = {{
    {kMethodeLA, Milieu::Air, "10- 7,5mB   (EN1610)", "LA", "L A", "LA  10mBar", "10", "2.5", "7.5", false, false,
     EchelleMethode{5.5, 12, 130, 13, 31, 39}, false, ""},
    {kMethodeLB, Milieu::Air, "50- 40mB    (EN1610)", "LB", "L B", "LB 50mBar", "50", "10", "40", true, false,
     EchelleMethode{35, 55, 100, 10, 25, 50}, false, ""},
    {kMethodeLC, Milieu::Air, "100- 85mB  (EN1610)", "LC", "L C", "LC 100mBar", "100", "15", "85", false, false,
     EchelleMethode{80, 110, 120, 12, 17, 50}, false, ""},
    {kMethodeLD, Milieu::Air, "200-185mB (EN1610)", "LD", "L D", "LD 200mBar", "200", "15", "185", false, false,
     EchelleMethode{175, 220, 90, 9, 22, 34}, false, ""},
    {kMethodeNonStandard, Milieu::Air, "Non Standard", "", "N Std", "Non Standard", "", "", "", false, true, {}, false, ""},
    // Stored by older programs, never offered.
    {kMethodeQuebec, Milieu::Air, "", "", "Quebec", "Quebec", "", "", "", false, false, {}, false, ""},
    {kEauMethodeW, Milieu::Eau, kEauMethodeW, "", "W", "Méthode W", "", "", "", false, false, {}, false, "30", true},
    {kEau4Metres, Milieu::Eau, kEau4Metres, "", "4m CE", "4m C.E.", "400", "", "", true, false, {}, false, "30"},
    {kEau5Metres, Milieu::Eau, kEau5Metres, "", "5m CE", "5m C.E.", "500", "", "", false, false, {}, false, "30"},
    {kEauExfiltration, Milieu::Eau, kEauExfiltration, "", "Exfil", "Par exfiltration", "0", "", "", false, false, {},
     true, "30"},
    {kEauNonStandard, Milieu::Eau, kEauNonStandard, "", "N Std", "Non Standard", "", "", "", false, true, {}, false, ""},
    // Recorded by the console, never typed.
    {kEauSansAppoint, Milieu::Eau, "", "", "Ss apt", "Sans appoint", "", "", "", false, false, {}, false, ""},
}};

// Keeps, in table order, pointers to the rows for which garde holds; the array must outlive the
// result, which is true of the namespace tables it is used on.
template <class Ligne, std::size_t N, class Garde>
std::vector<const Ligne*> Choisis(const std::array<Ligne, N>& lignes, Garde garde) {
    std::vector<const Ligne*> choisies;
    for (const Ligne& l : lignes)
        if (garde(l)) choisies.push_back(&l);
    return choisies;
}

}  // namespace

// The result of find_if is dereferenced without a check, because every Ouvrage has a row in
// kOuvrages.
const DescriptionOuvrage& DescriptionDe(Ouvrage o) {
    return *std::find_if(kOuvrages.begin(), kOuvrages.end(), [o](const auto& d) { return d.ouvrage == o; });
}

// Needs an exact byte match with the stored string, so case and spacing count; nullptr is what
// OuvrageDe, MilieuDe and the Est* tests below pass on as "nothing".
const GenreEssai* GenreDe(std::string_view typeTest) {
    for (const GenreEssai& g : kGenres)
        if (g.typeTest == typeTest) return &g;
    return nullptr;
}

const MethodeEssai* MethodeDe(std::string_view methode) {
    for (const MethodeEssai& m : kMethodes)
        if (m.chaine == methode) return &m;
    return nullptr;
}

// An unknown string and a kind without a structure (kEauBoiteBranchement) both give nullopt.
std::optional<Ouvrage> OuvrageDe(std::string_view typeTest) {
    const GenreEssai* g = GenreDe(typeTest);
    return g ? g->ouvrage : std::nullopt;
}

std::optional<Milieu> MilieuDe(std::string_view typeTest) {
    const GenreEssai* g = GenreDe(typeTest);
    return g ? std::optional(g->milieu) : std::nullopt;
}

// An unknown string gives nullopt, which never equals Air, so only catalogue rows of the air
// medium answer true, kAirJoint included.
bool EstEssaiAir(std::string_view typeTest) { return MilieuDe(typeTest) == Milieu::Air; }

// kEauBoiteBranchement is a water kind with no structure, so it answers false and does not get the
// report's water layout.
bool EstEssaiEau(std::string_view typeTest) {
    return MilieuDe(typeTest) == Milieu::Eau && OuvrageDe(typeTest).has_value();
}

std::optional<Categorie> CategorieDe(std::string_view typeTest) {
    const std::optional<Ouvrage> o = OuvrageDe(typeTest);
    return o ? std::optional(DescriptionDe(*o).categorie) : std::nullopt;
}

// Scans the model once, left to right. At each position one of the three four-character markers is
// replaced by its reference; anything else is copied one byte at a time, which keeps UTF-8
// sequences whole because the markers are ASCII. Inserted text is not scanned again, and an
// unknown marker such as "{R3}" is copied as it stands. Example: "Br. {BR} / reg. {R1}" with
// RefBranchement "B2" and Regard1 "7" gives "Br. B2 / reg. 7".
std::string Remplit(std::string_view modele, const TTest& t) {
    std::string texte;
    for (std::size_t i = 0; i < modele.size();) {
        const std::string_view reste = modele.substr(i);
        const std::string* valeur = reste.starts_with("{R1}")   ? &t.Regard1
                                    : reste.starts_with("{R2}") ? &t.Regard2
                                    : reste.starts_with("{BR}") ? &t.RefBranchement
                                                                : nullptr;
        if (valeur) {
            texte += *valeur;
            i += 4;
        } else {
            texte += modele[i++];
        }
    }
    return texte;
}

// Built once, on the first call. Rows with an empty libelle (kMethodeQuebec, kEauSansAppoint) can
// still be stored but are never offered, so for air this leaves LA, LB, LC, LD and Non Standard,
// in table order.
std::span<const MethodeEssai* const> MethodesProposees(Milieu milieu) {
    static const std::vector<const MethodeEssai*> air =
        Choisis(kMethodes, [](const MethodeEssai& m) { return m.milieu == Milieu::Air && !m.libelle.empty(); });
    static const std::vector<const MethodeEssai*> eau =
        Choisis(kMethodes, [](const MethodeEssai& m) { return m.milieu == Milieu::Eau && !m.libelle.empty(); });
    return milieu == Milieu::Air ? air : eau;
}

// Takes the first offered row with parDefaut set: LB for air and 4 m for water. The pointer is
// dereferenced without a check, so each medium needs one offered default.
const MethodeEssai& MethodeParDefaut(Milieu milieu) {
    const auto proposees = MethodesProposees(milieu);
    return **std::find_if(proposees.begin(), proposees.end(), [](const MethodeEssai* m) { return m->parDefaut; });
}

// Kinds with an empty creation text (kAirJoint, kEauBoiteBranchement) are read from files but
// never offered, which leaves four kinds per medium, in menu order.
std::span<const GenreEssai* const> GenresProposes(Milieu milieu) {
    static const std::vector<const GenreEssai*> air =
        Choisis(kGenres, [](const GenreEssai& g) { return g.milieu == Milieu::Air && !g.creation.empty(); });
    static const std::vector<const GenreEssai*> eau =
        Choisis(kGenres, [](const GenreEssai& g) { return g.milieu == Milieu::Eau && !g.creation.empty(); });
    return milieu == Milieu::Air ? air : eau;
}

}  // namespace qrv
