#pragma once
// The catalogue of test kinds and methods: one row per kind of test the
// dossier stores and one row per method, with every text and setting a place
// of the program shows or uses for them. Menus, lists, method buttons, the
// forms, the sheet, the tree and the report read these rows. The only
// strings still compared elsewhere are the water method without added water
// (`kEauSansAppoint`) and the report's "NON STANDARD" in any casing.
//
// Adding a method is one row of kMethodes. Adding a kind is one row of
// kGenres (and of kOuvrages when it tests a structure not yet known), plus
// the report page layout if it needs its own.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrv {

class TTest;

enum class Milieu { Air, Eau };

// Categories of the dossier's statistics.
enum class Categorie { Canalisation, Branchement, Regard, Joint };

// What a kind tests; the texts and the layout of the forms, the sheet and the
// report pages follow from it.
enum class Ouvrage { Canalisation, BranchementCanal, BranchementRegard, Regard, Joint };

// How a structure is named and laid out, for air and water alike. In the
// texts, "{R1}", "{R2}" and "{BR}" stand for the first and second manhole and
// the branch's (or joint's) reference.
struct DescriptionOuvrage {
    Ouvrage ouvrage;
    std::string_view arbre;      // tree node and list lines: "Cana. {R1} - {R2}"
    std::string_view page;       // after the page number in the page lists
    std::string_view synthese;   // the synthesis table's structure column
    std::string_view titre;      // result page title, after "TEST A L'AIR "/"TEST A L'EAU "
    std::string_view titreGroupe;  // caption of the structure group of the forms and sheet
    std::string_view libelleRegard1;
    bool regard2;                // second manhole with "Au regard :"
    bool listeBranchements;      // connected branches listed (grid or "Visualiser / Modifier")
    bool reference;              // the branch's or joint's own reference is typed
    std::string_view libelleReference;  // "Branchement :" or "Joint :"
    bool profondeur;             // a manhole: depths instead of lengths
    bool longueur;               // a tested length is recorded (not for a joint)
    Categorie categorie;         // where the dossier's statistics count it
};

struct GenreEssai {
    std::string_view typeTest;   // stored in TypeTest
    Milieu milieu;
    std::optional<Ouvrage> ouvrage;  // none: a kind kept from older files, shown by its bare name
    std::string_view creation;   // "Nouveau test..." item (air) or item of the water window's kind list;
                                 // empty: the program does not create it
    std::string_view action;     // object name of the air menu's item
    std::string_view cle;        // qrv en1610's --type
    std::string_view libelleLongueur;  // length field of the new-test forms
};

struct EchelleMethode {
    double minimum, maximum;
    int graduations, etiquettes, rouge, vert;
};

struct MethodeEssai {
    std::string_view chaine;     // stored in Methode
    Milieu milieu;
    std::string_view libelle;    // method button of the air form; empty: not offered there
    std::string_view norme;      // "LA" to "LD"; empty outside EN 1610
    std::string_view abrege;     // synthesis table
    std::string_view protocole;  // result page
    // Protocol written into the fields when chosen; empty: as typed.
    std::string_view p0, chute, finale;
    bool parDefaut = false;      // chosen when a form opens
    bool libre = false;          // the operator types the protocol
    std::optional<EchelleMethode> cadran;  // the run's dial; none: from p0 and the drop
    bool exfiltration = false;   // water lost measured as a level (mm), no test pressure
    std::string_view dureeImposee;  // water duration written when chosen (min)
    bool theorique = false;      // water: the theoretical test pressure is shown from the length
};

const DescriptionOuvrage& DescriptionDe(Ouvrage o);
// The row of a stored kind or method; nothing for a string outside the catalogue.
const GenreEssai* GenreDe(std::string_view typeTest);
const MethodeEssai* MethodeDe(std::string_view methode);

// The structure of a kind, or of a test; nothing for a kind without one.
std::optional<Ouvrage> OuvrageDe(std::string_view typeTest);
std::optional<Milieu> MilieuDe(std::string_view typeTest);
bool EstEssaiAir(std::string_view typeTest);
// The water kinds tested on a known structure (the report's water layout).
bool EstEssaiEau(std::string_view typeTest);
std::optional<Categorie> CategorieDe(std::string_view typeTest);

// A structure text of DescriptionOuvrage with the test's references put in.
std::string Remplit(std::string_view modele, const TTest& t);

// The methods of one medium offered where tests are created, in their order,
// and the one a form starts on.
std::span<const MethodeEssai* const> MethodesProposees(Milieu milieu);
const MethodeEssai& MethodeParDefaut(Milieu milieu);
// The kinds of one medium the program creates, in their menu or list order.
std::span<const GenreEssai* const> GenresProposes(Milieu milieu);

}  // namespace qrv
