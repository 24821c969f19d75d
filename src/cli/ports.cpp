/*
 * Lists serial devices, either all those present or those named by --peripherique, and tells
 * whether each one can be opened. The command line is read first, then the devices are resolved
 * and each is diagnosed once. The result is built in memory as a JSON array or tab-separated text
 * and written to sortie in one step.
 */
#include "ports.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "commanderapport.h"
#include "commandes.h"
#include "inventaireserie.h"
#include "inventaireserieqt.h"
#include "json.h"

namespace qrv::cli {
namespace {

constexpr std::string_view kOptionPeripherique = "--peripherique";

struct LignePorts {
    bool json = false;
    std::vector<std::string> peripheriques;  // --peripherique, in the order given
};

// --json is accepted once and --peripherique any number of times, as "--peripherique V" or
// "--peripherique=V". An empty value is rejected, and no positional argument is allowed.
LignePorts LitLigne(const std::vector<std::string>& args) {
    LignePorts l;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            if (l.json) throw ErreurUsage{"--json given twice"};
            l.json = true;
        } else if (a == kOptionPeripherique || a.starts_with(std::string(kOptionPeripherique) + '=')) {
            std::string valeur;
            if (a.size() > kOptionPeripherique.size()) {
                valeur = a.substr(kOptionPeripherique.size() + 1);
            } else {
                if (i + 1 >= args.size()) throw ErreurUsage{"--peripherique needs a device"};
                valeur = args[++i];
            }
            if (valeur.empty()) throw ErreurUsage{"--peripherique needs a device"};
            l.peripheriques.push_back(valeur);
        } else if (EstOption(a)) {
            throw ErreurUsage{"unknown option " + a};
        } else {
            throw ErreurUsage{"unexpected argument " + a};
        }
    }
    return l;
}

// The devices asked for, as the system describes them when it lists them.
std::vector<PeripheriqueSerie> Demandes(const std::vector<std::string>& noms) {
    const std::vector<PeripheriqueSerie> presents = PeripheriquesPresents();
    std::vector<PeripheriqueSerie> liste;
    for (const std::string& nom : noms) {
        // A name matches by device path or by stable name. A name that is not found is kept
        // anyway, with NomStable of it and its other fields empty, so it is still diagnosed.
        const auto p = std::find_if(presents.begin(), presents.end(), [&](const PeripheriqueSerie& q) {
            return nom == q.peripherique || nom == q.stable;
        });
        liste.push_back(p != presents.end() ? *p : PeripheriqueSerie{nom, NomStable(nom), {}, {}, {}});
    }
    return liste;
}

// Keeps every column of the text output non-blank.
std::string Champ(const std::string& texte) { return texte.empty() ? "-" : texte; }

}  // namespace

int Ports(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const LignePorts ligne = LitLigne(args);
    const std::vector<PeripheriqueSerie> liste =
        ligne.peripheriques.empty() ? PeripheriquesPresents() : Demandes(ligne.peripheriques);

    json::Valeur tableau = json::Valeur::Tableau();
    std::string texte;
    for (const PeripheriqueSerie& p : liste) {
        // Diagnosed by path even when asked for by stable name. The port counts as openable only
        // when the diagnosis found no cause.
        const DiagnosticPort d = DiagnostiquePort(p.peripherique);
        const bool ouvrable = d.cause == CauseOuverture::Aucune;
        const std::string raison = RaisonCourte(p.peripherique, d);
        if (ligne.json) {
            json::Valeur o = json::Valeur::Objet();
            o.Ajoute("peripherique", json::Valeur::Chaine(p.peripherique));
            o.Ajoute("stable", json::Valeur::Chaine(p.stable));
            o.Ajoute("description", json::Valeur::Chaine(p.description));
            o.Ajoute("fabricant", json::Valeur::Chaine(p.fabricant));
            o.Ajoute("numero_serie", json::Valeur::Chaine(p.numeroSerie));
            o.Ajoute("ouvrable", json::Valeur::Booleen(ouvrable));
            // In JSON the reason is null for an openable port. In text the reason is always the
            // last column.
            o.Ajoute("raison", ouvrable ? json::Valeur::Nul() : json::Valeur::Chaine(raison));
            tableau.AjouteElement(std::move(o));
        } else {
            for (const std::string& champ : {p.peripherique, p.stable, p.description, p.fabricant, p.numeroSerie})
                texte += Champ(champ) + '\t';
            texte += raison + '\n';
        }
    }
    // Nothing is written until every port has been diagnosed. A failed write shows in the stream
    // state after the flush and gives kEchec.
    sortie << (ligne.json ? json::Ecrit(tableau) : texte) << std::flush;
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

}  // namespace qrv::cli
