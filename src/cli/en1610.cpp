#include "en1610.h"

#include <array>
#include <optional>
#include <ostream>
#include <utility>

#include "commandes.h"
#include "commanderapport.h"
#include "definitionair.h"
#include "json.h"
#include "test.h"

namespace qrv::cli {
namespace {

constexpr std::array<std::pair<std::string_view, GenreAir>, 4> kTypes = {{
    {"canalisation", GenreAir::Canalisation},
    {"branchement-canalisation", GenreAir::BranchementCanalisation},
    {"branchement-regard", GenreAir::BranchementRegard},
    {"regard", GenreAir::Regard},
}};

struct OptionsAir {
    GenreAir genre = GenreAir::Canalisation;
    std::string diametre, materiau;
    std::optional<std::string> p0, chute;
    bool impregnation = false;
    bool json = false;
};

// One method as the form shows it.
struct LigneMethode {
    std::string_view methode, norme;
    std::string p0, chute, finale;
    std::string_view libelle;
    std::optional<int> duree;
    std::string dureeAffichee;
};

GenreAir LitType(const std::string& texte) {
    for (const auto& [nom, genre] : kTypes)
        if (texte == nom) return genre;
    throw ErreurUsage{"unknown --type " + texte +
                      " (canalisation, branchement-canalisation, branchement-regard, regard)"};
}

// "--name value" or "--name=value"; a value may begin with "-".
OptionsAir LitOptions(const std::vector<std::string>& args) {
    std::optional<std::string> type, diametre, materiau, p0, chute;
    bool impregnation = false, json = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::string nom = args[i];
        std::optional<std::string> valeur;
        if (nom.rfind("--", 0) == 0) {
            if (const auto egal = nom.find('='); egal != std::string::npos) {
                valeur = nom.substr(egal + 1);
                nom.resize(egal);
            }
        }
        std::optional<std::string>* cible = nom == "--type"       ? &type
                                            : nom == "--diametre" ? &diametre
                                            : nom == "--materiau" ? &materiau
                                            : nom == "--p0"       ? &p0
                                            : nom == "--dp"       ? &chute
                                                                  : nullptr;
        if (cible) {
            if (*cible) throw ErreurUsage{nom + " given twice"};
            if (!valeur) {
                if (i + 1 >= args.size()) throw ErreurUsage{nom + " needs a value"};
                valeur = args[++i];
            }
            *cible = std::move(valeur);
            continue;
        }
        bool* drapeau = nom == "--impregnation" ? &impregnation : nom == "--json" ? &json : nullptr;
        if (!drapeau) {
            if (nom.empty() || nom[0] != '-') throw ErreurUsage{"unexpected argument " + args[i]};
            throw ErreurUsage{"unknown option " + nom};
        }
        if (valeur) throw ErreurUsage{nom + " takes no value"};
        if (*drapeau) throw ErreurUsage{nom + " given twice"};
        *drapeau = true;
    }
    if (!type) throw ErreurUsage{"en1610 air needs --type"};
    if (!diametre) throw ErreurUsage{"en1610 air needs --diametre"};
    if (!materiau) throw ErreurUsage{"en1610 air needs --materiau"};
    if (p0.has_value() != chute.has_value()) throw ErreurUsage{"--p0 and --dp go together"};
    return {LitType(*type), std::move(*diametre), std::move(*materiau), std::move(p0), std::move(chute),
            impregnation, json};
}

LigneMethode Ligne(const DefinitionAir& d, int index) {
    const MethodeAir& m = kMethodesAir.at(static_cast<std::size_t>(index));
    LigneMethode l{m.chaine, m.norme, d.PressionDepart(), d.Chute(), {}, d.LibelleChute(), d.CalculeDureeTest(), {}};
    // The final pressure as the linking wrote it from p0 and the drop.
    l.finale = LiePressionFinale(l.p0, l.chute).finale;
    l.dureeAffichee = TexteDuree(l.duree);
    return l;
}

// The form shown on a new test of that kind with the diameter and material
// typed in, the box ticked if it can be, then each method chosen in turn.
std::vector<LigneMethode> Methodes(const OptionsAir& o, bool& impregnation) {
    TTest test{Instant{}};
    test.TypeTest = Presentation(o.genre).typeTest;
    test.Diametre = o.diametre;
    test.Materiau = o.materiau;
    DefinitionAir d;
    d.Charge(test);
    d.ChangeMateriau(o.materiau);
    if (o.impregnation) d.ChangeImpregnation(true);
    impregnation = d.ImpregnationCochee();

    std::vector<LigneMethode> lignes;
    if (!o.p0) {
        for (int i = 0; i < kIndexNonStandard; ++i) {
            d.ChoisitMethode(i);
            lignes.push_back(Ligne(d, i));
        }
        return lignes;
    }
    d.ChoisitMethode(kIndexNonStandard);
    d.ChangePressionDepart(*o.p0);
    d.ChangeChute(*o.chute);
    lignes.push_back(Ligne(d, kIndexNonStandard));
    return lignes;
}

std::string Texte(const std::vector<LigneMethode>& lignes) {
    std::string s;
    for (const LigneMethode& l : lignes) {
        s += l.norme.empty() ? "-" : l.norme;
        s += '\t';
        s += l.methode;
        s += "\tp0=" + l.p0 + "\tdp=" + l.chute + "\tpression_finale=" + l.finale + "\tduree=" + l.dureeAffichee + '\n';
    }
    return s;
}

std::string Json(const OptionsAir& o, bool impregnation, const std::vector<LigneMethode>& lignes) {
    using json::Valeur;
    Valeur racine = Valeur::Objet();
    racine.Ajoute("type", Valeur::Chaine(std::string(Presentation(o.genre).typeTest)));
    racine.Ajoute("diametre", Valeur::Chaine(o.diametre));
    racine.Ajoute("materiau", Valeur::Chaine(o.materiau));
    racine.Ajoute("impregnation", Valeur::Chaine(impregnation ? "AVEC" : "SANS"));
    Valeur methodes = Valeur::Tableau();
    for (const LigneMethode& l : lignes) {
        Valeur m = Valeur::Objet();
        m.Ajoute("methode", Valeur::Chaine(std::string(l.methode)));
        m.Ajoute("norme", l.norme.empty() ? Valeur::Nul() : Valeur::Chaine(std::string(l.norme)));
        m.Ajoute("p0", Valeur::Chaine(l.p0));
        m.Ajoute("dp", Valeur::Chaine(l.chute));
        m.Ajoute("pression_finale", Valeur::Chaine(l.finale));
        m.Ajoute("libelle_dp", Valeur::Chaine(std::string(l.libelle)));
        m.Ajoute("duree_s", l.duree ? Valeur::Nombre(std::to_string(*l.duree)) : Valeur::Nul());
        m.Ajoute("duree_affichee", Valeur::Chaine(l.dureeAffichee));
        methodes.elements.push_back(std::move(m));
    }
    racine.Ajoute("methodes", std::move(methodes));
    return json::Ecrit(racine);
}

int Air(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const OptionsAir o = LitOptions(args);
    for (const std::string* texte : {&o.diametre, &o.materiau, o.p0 ? &*o.p0 : nullptr, o.chute ? &*o.chute : nullptr}) {
        if (texte && !EstUtf8Valide(*texte)) {
            erreurs << "qrv: en1610 air: a value is not valid UTF-8\n";
            return kEchec;
        }
    }
    bool impregnation = false;
    const std::vector<LigneMethode> lignes = Methodes(o, impregnation);
    sortie << (o.json ? Json(o, impregnation, lignes) : Texte(lignes)) << std::flush;
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

}  // namespace

int En1610(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.size() < 2) throw ErreurUsage{"en1610 needs air"};
    if (args[1] == "air") return Air(args, sortie, erreurs);
    throw ErreurUsage{"en1610 " + args[1] + ": only en1610 air is available"};
}

}  // namespace qrv::cli
