/*
 * Runs the en1610 subcommand: LitLigne turns the arguments after "air" or "eau" into an options
 * record, and that record is replayed on the same objects the program's screens use. For air, one
 * DefinitionAir on a fresh test gets each proposed method in turn, and one LigneMethode per method
 * is collected. For eau, one SaisieEau is loaded and its fields are typed in. Each branch prints
 * tab- or line-separated text, or JSON with --json, after rejecting non-UTF-8 input. A wrong
 * command line throws ErreurUsage out to the caller, while a failed write to standard output
 * returns kEchec.
 */
#include "en1610.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <utility>

#include "catalogue.h"
#include "commandes.h"
#include "commanderapport.h"
#include "definitionair.h"
#include "json.h"
#include "saisieeau.h"
#include "test.h"

namespace qrv::cli {
namespace {

// The --type of the kinds of one medium the program creates.
const GenreEssai& LitType(const std::string& texte, Milieu milieu) {
    // Keys are collected only until one matches, so the message lists every key of the medium only
    // when none does, comma-separated, as in "unknown --type x (k1, k2)".
    std::string connus;
    for (const GenreEssai* g : GenresProposes(milieu)) {
        if (texte == g->cle) return *g;
        connus += (connus.empty() ? "" : ", ") + std::string(g->cle);
    }
    throw ErreurUsage{"unknown --type " + texte + " (" + connus + ")"};
}

// After LitOptionsAir, genre is never null, and p0 and chute are either both set or both empty.
struct OptionsAir {
    const GenreEssai* genre = nullptr;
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

// The command line of an en1610 subcommand: options with a value ("--name
// value" or "--name=value"; a value may begin with "-"), some of them
// repeatable, and flags.
struct LigneDeCommande {
    // Each entry holds at least one value, because LitLigne either pushes one or throws and
    // discards the whole object; that is what makes front() in Valeur valid. std::less<> lets a
    // string_view look up a key without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> valeurs;
    std::set<std::string, std::less<>> drapeaux;

    std::optional<std::string> Valeur(std::string_view nom) const {
        const auto it = valeurs.find(nom);
        if (it == valeurs.end()) return std::nullopt;
        return it->second.front();
    }
    // Numbers as a French operator types them: "2,5" is 2.5, as in the forms.
    std::vector<std::string> Nombres(std::string_view nom) const {
        const auto it = valeurs.find(nom);
        std::vector<std::string> v = it == valeurs.end() ? std::vector<std::string>{} : it->second;
        for (std::string& n : v) std::replace(n.begin(), n.end(), ',', '.');
        return v;
    }
    std::optional<std::string> Nombre(std::string_view nom) const {
        const std::vector<std::string> v = Nombres(nom);
        return v.empty() ? std::nullopt : std::optional(v.front());
    }
    bool Drapeau(std::string_view nom) const { return drapeaux.contains(nom); }
};

bool Parmi(std::string_view nom, std::initializer_list<std::string_view> noms) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

LigneDeCommande LitLigne(const std::vector<std::string>& args, std::initializer_list<std::string_view> avecValeur,
                         std::initializer_list<std::string_view> repetables,
                         std::initializer_list<std::string_view> drapeaux) {
    LigneDeCommande ligne;
    // Starts at 2, since args[0] is "en1610" and args[1] the subcommand. Only words starting with
    // "--" are split at their first '=', so "--dp=0,5" gives the name "--dp" and the value "0,5".
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::string nom = args[i];
        std::optional<std::string> valeur;
        if (nom.rfind("--", 0) == 0) {
            if (const auto egal = nom.find('='); egal != std::string::npos) {
                valeur = nom.substr(egal + 1);
                nom.resize(egal);
            }
        }
        // A value not given with '=' is the next argument whatever it begins with, so "--p0 -1"
        // reads "-1". A second use is an error unless the option is repeatable.
        if (Parmi(nom, avecValeur) || Parmi(nom, repetables)) {
            std::vector<std::string>& cible = ligne.valeurs[nom];
            if (!cible.empty() && !Parmi(nom, repetables)) throw ErreurUsage{nom + " given twice"};
            if (!valeur) {
                if (i + 1 >= args.size()) throw ErreurUsage{nom + " needs a value"};
                valeur = args[++i];
            }
            cible.push_back(std::move(*valeur));
            continue;
        }
        if (!Parmi(nom, drapeaux)) {
            // The message quotes args[i], so an unknown "--foo=1" is reported with its value. A
            // word not starting with '-' is reported as an argument, not as an option.
            if (nom.empty() || nom[0] != '-') throw ErreurUsage{"unexpected argument " + args[i]};
            throw ErreurUsage{"unknown option " + nom};
        }
        // A flag written as "--json=x" was split above and is rejected here. A flag given twice is
        // refused by the set insert.
        if (valeur) throw ErreurUsage{nom + " takes no value"};
        if (!ligne.drapeaux.insert(nom).second) throw ErreurUsage{nom + " given twice"};
    }
    return ligne;
}

OptionsAir LitOptionsAir(const std::vector<std::string>& args) {
    // Diameter and pressures go through Nombre, so commas become points; type and material keep
    // their text as typed.
    LigneDeCommande l = LitLigne(args, {"--type", "--diametre", "--materiau", "--p0", "--dp"}, {},
                                 {"--impregnation", "--json"});
    const std::optional<std::string> type = l.Valeur("--type"), diametre = l.Nombre("--diametre"),
                                     materiau = l.Valeur("--materiau"), p0 = l.Nombre("--p0"),
                                     chute = l.Nombre("--dp");
    if (!type) throw ErreurUsage{"en1610 air needs --type"};
    if (!diametre) throw ErreurUsage{"en1610 air needs --diametre"};
    if (!materiau) throw ErreurUsage{"en1610 air needs --materiau"};
    // Both given or both left out. The choice decides which methods Methodes keeps.
    if (p0.has_value() != chute.has_value()) throw ErreurUsage{"--p0 and --dp go together"};
    // LitType runs only after every missing-option check, so those errors come first.
    return {&LitType(*type, Milieu::Air), *diametre, *materiau, p0, chute, l.Drapeau("--impregnation"), l.Drapeau("--json")};
}

LigneMethode Ligne(const DefinitionAir& d, const MethodeEssai& m) {
    // Every value is read from the form after the method was chosen; finale and dureeAffichee are
    // filled in below.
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
    test.TypeTest = o.genre->typeTest;
    test.Diametre = o.diametre;
    test.Materiau = o.materiau;
    DefinitionAir d;
    d.Charge(test);
    // The material is passed again through ChangeMateriau after Charge, so the form reacts to it
    // as to a typed value.
    d.ChangeMateriau(o.materiau);
    if (o.impregnation) d.ChangeImpregnation(true);
    // Reports what the form kept, not what was asked: --impregnation only asks for the box to be
    // ticked.
    impregnation = d.ImpregnationCochee();

    std::vector<LigneMethode> lignes;
    for (const MethodeEssai* m : MethodesProposees(Milieu::Air)) {
        // The free method with the pressures given, or every other one.
        if (m->libre != o.p0.has_value()) continue;
        // The same form is reused for every method. The given pressures are typed after each
        // choice, so they apply to that method.
        d.ChoisitMethode(*m);
        if (o.p0) {
            d.ChangePressionDepart(*o.p0);
            d.ChangeChute(*o.chute);
        }
        lignes.push_back(Ligne(d, *m));
    }
    return lignes;
}

// One line per method, with fields separated by tabs. An empty norme prints as "-", so every line
// keeps the same number of columns.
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

// impregnation is written as "AVEC" or "SANS"; an empty norme and a missing duration are written
// as null. duree_s is a JSON number built from std::to_string.
std::string Json(const OptionsAir& o, bool impregnation, const std::vector<LigneMethode>& lignes) {
    using json::Valeur;
    Valeur racine = Valeur::Objet();
    racine.Ajoute("type", Valeur::Chaine(std::string(o.genre->typeTest)));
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
    const OptionsAir o = LitOptionsAir(args);
    // Only the typed texts are checked, because the type was already matched against the known
    // keys. Absent pressures appear as null pointers and are skipped.
    for (const std::string* texte : {&o.diametre, &o.materiau, o.p0 ? &*o.p0 : nullptr, o.chute ? &*o.chute : nullptr}) {
        if (texte && !EstUtf8Valide(*texte)) {
            erreurs << "qrv: en1610 air: a value is not valid UTF-8\n";
            return kEchec;
        }
    }
    bool impregnation = false;
    const std::vector<LigneMethode> lignes = Methodes(o, impregnation);
    sortie << (o.json ? Json(o, impregnation, lignes) : Texte(lignes)) << std::flush;
    // The flush comes first, so a failed write shows in the stream state before kSucces could be
    // returned.
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

// --- en1610 eau ------------------------------------------------------------

struct OptionsEau {
    // Exactly one of diametre and coteA is given after parsing; coteB is set only when --cotes
    // contains an 'x'.
    const GenreEssai* genre = nullptr;
    const MethodeEssai* methode = nullptr;
    std::string longueur;
    std::optional<std::string> diametre;
    std::string coteA;
    std::optional<std::string> coteB;  // typed after side A ("A x B")
    std::vector<std::pair<std::string, std::string>> branches;  // diameter, length
    std::string nbBranchements;
    std::optional<std::string> mesure;
    bool json = false;
};

OptionsEau LitOptionsEau(const std::vector<std::string>& args) {
    const LigneDeCommande l =
        LitLigne(args, {"--type", "--methode", "--longueur", "--diametre", "--cotes", "--nb-branchements", "--mesure"},
                 {"--branche"}, {"--json"});
    OptionsEau o;
    const std::optional<std::string> type = l.Valeur("--type"), methode = l.Valeur("--methode"),
                                     longueur = l.Nombre("--longueur"), cotes = l.Nombre("--cotes");
    if (!type) throw ErreurUsage{"en1610 eau needs --type"};
    if (!methode) throw ErreurUsage{"en1610 eau needs --methode"};
    if (!longueur) throw ErreurUsage{"en1610 eau needs --longueur"};
    o.diametre = l.Nombre("--diametre");
    // Equal has_value() means both were given or neither was, and both cases are refused.
    if (o.diametre.has_value() == cotes.has_value()) throw ErreurUsage{"en1610 eau needs --diametre or --cotes"};

    o.genre = &LitType(*type, Milieu::Eau);
    // MethodeEauDe gives null for an unknown name, and the error then lists the chaine of every
    // proposed water method.
    o.methode = MethodeEauDe(*methode);
    if (!o.methode) {
        std::string connues;
        for (const MethodeEssai* m : MethodesProposees(Milieu::Eau))
            connues += (connues.empty() ? "" : ", ") + std::string(m->chaine);
        throw ErreurUsage{"unknown --methode " + *methode + " (" + connues + ")"};
    }
    o.longueur = *longueur;
    if (cotes) {
        // Split at the first lower-case 'x': "1.2x0.8" gives A "1.2" and B "0.8". Without an 'x'
        // the whole text is A and B stays unset.
        const std::size_t x = cotes->find('x');
        o.coteA = cotes->substr(0, x);
        if (x != std::string::npos) o.coteB = cotes->substr(x + 1);
    }
    const std::vector<std::string> branches = l.Nombres("--branche");
    // The count is checked before any parsing, so no more than kNbBranchementsMax entries reach
    // Branchements.at(i) in Saisie.
    if (branches.size() > static_cast<std::size_t>(kNbBranchementsMax))
        throw ErreurUsage{"--branche: at most " + std::to_string(kNbBranchementsMax) + " branches"};
    for (const std::string& b : branches) {
        // Split at the first ':': "0,16:12" becomes "0.16" and "12" after the comma replacement,
        // and any later ':' stays in the length.
        const std::size_t deuxPoints = b.find(':');
        if (deuxPoints == std::string::npos) throw ErreurUsage{"--branche takes DIAMETRE:LONGUEUR, not " + b};
        o.branches.emplace_back(b.substr(0, deuxPoints), b.substr(deuxPoints + 1));
    }
    // Defaults to the number of --branche given, for example "3" for three of them. An explicit
    // value is read with Valeur, so commas are kept, and it is not checked against that count.
    o.nbBranchements = l.Valeur("--nb-branchements").value_or(std::to_string(o.branches.size()));
    o.mesure = l.Nombre("--mesure");
    o.json = l.Drapeau("--json");
    return o;
}

// The window opened on a new test of that kind and method holding the
// branches, then the fields typed in the window's order: the length, the
// section, the measure. A label a failed computation leaves alone (the
// theoretical pressure) thus shows what it showed before the failing field
// was typed.
SaisieEau Saisie(const OptionsEau& o) {
    TTest test{Instant{}};
    test.TypeTest = o.genre->typeTest;
    test.Methode = o.methode->chaine;
    // Length and diameter are cleared and the branches written before Charge, so the window opens
    // with empty fields and already holding the branches.
    test.LongueurTestee.clear();
    test.Diametre.clear();
    test.NbBranchements = o.nbBranchements;
    for (std::size_t i = 0; i < o.branches.size(); ++i) {
        test.Branchements.at(i).Diametre = o.branches[i].first;
        test.Branchements.at(i).Longueur = o.branches[i].second;
    }
    SaisieEau s;
    s.Charge(test);
    s.ChangeLongueur(o.longueur);
    if (o.diametre) {
        s.ChangeDiametre(*o.diametre);
    } else {
        s.ChangeCoteA(o.coteA);
        if (o.coteB) s.ChangeCoteB(*o.coteB);
    }
    if (o.mesure) s.ChangeMesure(*o.mesure);
    return s;
}

// Equal values count as conforming; only M() greater than A() fails.
bool Conforme(const SaisieEau& s) { return s.M() <= s.A(); }

// One "name=value" line each. theorique appears only when the window shows it, and the measure
// lines only when --mesure was given.
std::string TexteEau(const OptionsEau& o, const SaisieEau& s) {
    std::string t;
    const auto ligne = [&t](std::string_view nom, std::string_view valeur) {
        t += nom;
        t += '=';
        t += valeur;
        t += '\n';
    };
    ligne("type", s.TypeTest());
    ligne("methode", s.MethodeTexte());
    ligne("surface", s.Surface());
    ligne("taux", s.Taux());
    ligne("avec_sans", s.AvecSans());
    ligne("appoint_tolere", s.AppointTolereTexte());
    ligne("appoint_tolere_rouge", s.AppointTolereRouge() ? "true" : "false");
    if (s.TheoriqueVisible()) ligne("theorique", s.Theorique());
    if (o.mesure) {
        ligne("volume", s.Volume());
        ligne("appoint_effectif", s.AppointEffectif());
        ligne("rouge", s.MesureRouge() ? "true" : "false");
        ligne("conforme", Conforme(s) ? "true" : "false");
    }
    return t;
}

// Same content as TexteEau, except that a hidden theorique is null instead of left out, and the
// measure values sit in a "mesure" object that is missing without --mesure.
std::string JsonEau(const OptionsEau& o, const SaisieEau& s) {
    using json::Valeur;
    const auto chaine = [](std::string_view v) { return Valeur::Chaine(std::string(v)); };
    Valeur racine = Valeur::Objet();
    racine.Ajoute("type", chaine(s.TypeTest()));
    racine.Ajoute("methode", chaine(s.MethodeTexte()));
    racine.Ajoute("surface", chaine(s.Surface()));
    racine.Ajoute("taux", chaine(s.Taux()));
    racine.Ajoute("avec_sans", chaine(s.AvecSans()));
    racine.Ajoute("appoint_tolere", chaine(s.AppointTolereTexte()));
    racine.Ajoute("appoint_tolere_rouge", Valeur::Booleen(s.AppointTolereRouge()));
    racine.Ajoute("theorique", s.TheoriqueVisible() ? chaine(s.Theorique()) : Valeur::Nul());
    if (o.mesure) {
        Valeur mesure = Valeur::Objet();
        mesure.Ajoute("volume", chaine(s.Volume()));
        mesure.Ajoute("appoint_effectif", chaine(s.AppointEffectif()));
        mesure.Ajoute("rouge", Valeur::Booleen(s.MesureRouge()));
        mesure.Ajoute("conforme", Valeur::Booleen(Conforme(s)));
        racine.Ajoute("mesure", std::move(mesure));
    }
    return json::Ecrit(racine);
}

int Eau(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const OptionsEau o = LitOptionsEau(args);
    // The kind and method are checked against their lists; the texts typed
    // into fields must still be text.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (!EstUtf8Valide(args[i])) {
            erreurs << "qrv: en1610 eau: a value is not valid UTF-8\n";
            return kEchec;
        }
    }
    const SaisieEau s = Saisie(o);
    sortie << (o.json ? JsonEau(o, s) : TexteEau(o, s)) << std::flush;
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

}  // namespace

int En1610(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    // args[0] is not looked at, and an unknown subcommand is a usage error, not kEchec.
    if (args.size() < 2) throw ErreurUsage{"en1610 needs air or eau"};
    if (args[1] == "air") return Air(args, sortie, erreurs);
    if (args[1] == "eau") return Eau(args, sortie, erreurs);
    throw ErreurUsage{"en1610 " + args[1] + ": unknown subcommand (air, eau)"};
}

}  // namespace qrv::cli
