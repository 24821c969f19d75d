#include "liaison.h"

#include <cmath>
#include <cstdio>

#include "texte.h"

namespace qrv {
namespace {

std::string Fixe(double v, int decimales) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f mB", decimales, v);
    return b;
}


std::string TexteType(TypeDeConsole t) {
    return t == TypeDeConsole::Aucun ? "Type :" : std::string("Type :   ") + NomDuType(t);
}

}  // namespace

const char* NomDuType(TypeDeConsole t) {
    switch (t) {
        case TypeDeConsole::BP: return "BP";
        case TypeDeConsole::HP: return "HP";
        case TypeDeConsole::BPNG: return "BP/NG";
        case TypeDeConsole::HPNG: return "HP/NG";
        case TypeDeConsole::Aucun: break;
    }
    return "";
}

std::optional<std::string> ExtracteurTrame::Ajoute(char c) {
    if (!collecte_) {
        if (c == debut_) {
            collecte_ = true;
            contenu_.clear();
        }
        return std::nullopt;
    }
    if (c == fin_) {
        collecte_ = false;
        return std::move(contenu_);
    }
    contenu_ += c;
    if (contenu_.size() > max_) contenu_.erase(0, contenu_.size() - max_);
    return std::nullopt;
}

Liaison::Liaison(std::uint16_t frequenceAcquisitionMs, int attenteReponseMs)
    : frequence_(std::max<int>(frequenceAcquisitionMs, kPeriodeMinimaleMs)),
      attenteReponse_(std::max(attenteReponseMs, kPeriodeMinimaleMs)),
      intervalle_(frequence_) {
    // At creation the link counts as established once, so that losing it
    // writes the empty panels and puts the cycle in its waiting state.
    Connecte = true;
    AfficherConnexion(false);
}

void Liaison::Arme(int intervalle) {
    intervalle_ = intervalle;
    timerActif_ = true;
}

void Liaison::Ouverture() {
    timerActif_ = false;
    ReponseAttendue = false;
    intervalle_ = frequence_;
}

void Liaison::ActiverAcquisition(bool actif) {
    if (actif) ReponseAttendue = false;
    timerActif_ = actif;
}

std::string Liaison::Tick() {
    if (ReponseAttendue) {
        // The last command had no reply in time.
        AfficherConnexion(false);
        ReponseAttendue = false;
        Arme(frequence_);
        return {};
    }
    ReponseAttendue = true;
    if (EtatLiaison >= 9) ++EtatLiaison;
    if (EtatLiaison == 0 || EtatLiaison >= 21) EtatLiaison = 1;
    std::string envoi;
    switch (EtatLiaison) {
        case 1: envoi = CommandeMesure; break;
        case 10: envoi = "$1RID\r"; break;
        case 11: envoi = std::string(1, octet::LectureIdBP); break;
        case 12: envoi = "$2RID\r"; break;
        case 13: envoi = std::string(1, octet::LectureIdHP); break;
        case 20: envoi = std::string(1, octet::LectureVersion); break;
        default: break;
    }
    Arme(attenteReponse_);
    return envoi;
}

ResultatTrame Liaison::Trame(std::string_view contenu) {
    ResultatTrame r;
    if (EtatLiaison == 1) {
        CaptureMesure(contenu);
        r.nouvellePression = true;
    } else if (EtatLiaison == 20) {
        ConsoleVersion = contenu;
        AfficherConnexion(true);
    } else if (EtatLiaison >= 10 && EtatLiaison <= 13) {
        const auto valeurs = DecodeEtalon(contenu);
        Console = valeurs.value_or(ValeursSansConsole());
        if (!valeurs) {
            r.enregistrementIllisible = true;
        } else if (EtatLiaison == 10) {
            Identifie(TypeDeConsole::BP, "$1ND\r", 0);
        } else if (EtatLiaison == 12) {
            Identifie(TypeDeConsole::HP, "$2ND\r", 0);
        } else {
            const bool bp = EtatLiaison == 11;
            Identifie(bp ? TypeDeConsole::BPNG : TypeDeConsole::HPNG,
                      std::string(1, bp ? octet::MesureBP : octet::MesureHP), 19);
            r.aEnvoyer = std::string(1, octet::Stop);
        }
    }
    ReponseAttendue = false;
    Arme(frequence_);
    return r;
}

void Liaison::Identifie(TypeDeConsole type, std::string commande, std::uint8_t etat) {
    TypeConsole = type;
    CommandeMesure = std::move(commande);
    EtatLiaison = etat;
    // A byte-family console counts as connected once its version arrives.
    if (!EstConsoleNG()) AfficherConnexion(true);
}

void Liaison::CaptureMesure(std::string_view contenu) {
    const int decimales = EstConsoleNG() ? 2 : 1;
    if (const auto lu = LitNombre(contenu)) {
        double p = *lu;
        if (TypeConsole == TypeDeConsole::BP) p *= Console.Gain;
        else if (TypeConsole == TypeDeConsole::HP) p *= Console.Gain * 1000.0;
        if (std::isfinite(p) && std::fabs(p) <= kPressionLisibleMaxMb) PressionActuelle = p;
    }
    // A reading that is no number, or none a console gives, shows the
    // previous pressure again.
    TextePression = Fixe(PressionActuelle, decimales);
    Affichage.panneaux[5] = "Pression actuelle :   " + TextePression;
    AfficherConnexion(true);
}

void Liaison::AfficherConnexion(bool connecte) {
    if (connecte) {
        if (Connecte) return;
        Affichage.voyant = true;
        Affichage.label = "Connection établie";
        Affichage.panneaux[0] = "Console :   " + Console.Numero;
        Affichage.panneaux[1] = "Version :   " + ConsoleVersion;
        Affichage.panneaux[2] = "Capteur :   " + Console.Capteur;
        Affichage.panneaux[3] = TexteType(TypeConsole);
        Affichage.panneaux[4] = "Etalonnage :   " + FormatDate({Console.DateEtalonnage.annee, Console.DateEtalonnage.mois, Console.DateEtalonnage.jour});
        Connecte = true;
        return;
    }
    Affichage.voyant = false;
    Affichage.label = "Pas de connection...";
    if (Connecte) {
        Console = ValeursSansConsole();
        Affichage.panneaux = AffichageLiaison{}.panneaux;
    }
    Connecte = false;
    if (EtatLiaison < 9 || EtatLiaison >= 13) EtatLiaison = 9;
}

std::vector<Etape> SequenceEcritureEtalon(std::uint8_t etat, const std::string& enregistrement) {
    switch (etat) {
        case 10: return {{"$1WE\r", 100}, {"$1ID" + enregistrement + "\r", 0}};
        case 11: return {{octet::EcritureIdBP + enregistrement, 0}};
        case 12: return {{"$2WE\r", 100}, {"$2ID" + enregistrement + "\r", 0}};
        case 13: return {{octet::EcritureIdHP + enregistrement, 0}};
        default: return {};
    }
}

RemiseAZero SequenceRemiseAZero(TypeDeConsole type, const std::string& version) {
    switch (type) {
        case TypeDeConsole::BP: return {{{"$1WE\r", 200}, {"$1TZ+00000.00\r", 200}}, {}};
        case TypeDeConsole::HP: return {{{"$2WE\r", 200}, {"$2TZ+00000.00\r", 200}}, {}};
        case TypeDeConsole::BPNG:
        case TypeDeConsole::HPNG:
            // Byte by byte, a proper prefix (or nothing) counting as older.
            if (version < std::string("01.04"))
                return {{}, "La version actuelle du firmware de la console ne supporte pas cette fonction.\n Version "
                            "actuelle : " + version + "\n Version minimum : 01.04"};
            return {{{std::string(1, octet::RemiseAZero), 200}}, {}};
        case TypeDeConsole::Aucun: break;
    }
    return {};
}

}  // namespace qrv
