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

}  // namespace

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
    if (EtatLiaison == 1) envoi = Description().mesure;
    else if (EtatLiaison == 20) envoi = std::string(1, octet::LectureVersion);
    else if (const DescriptionConsole* sonde = TypeSondeEn(EtatLiaison)) envoi = sonde->sonde;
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
    } else if (const DescriptionConsole* sonde = TypeSondeEn(EtatLiaison)) {
        const auto valeurs = DecodeEtalon(contenu);
        Console = valeurs.value_or(ValeursSansConsole());
        if (!valeurs) {
            r.enregistrementIllisible = true;
        } else {
            Identifie(*sonde);
            r.aEnvoyer = sonde->apresIdentification;
        }
    }
    ReponseAttendue = false;
    Arme(frequence_);
    return r;
}

void Liaison::Identifie(const DescriptionConsole& type) {
    TypeConsole = type.type;
    // Either polling comes next (0, then 1) and the console counts as
    // connected now, or its version is read first (19, then 20) and it counts
    // as connected once that arrives.
    EtatLiaison = type.litVersion ? 19 : 0;
    if (!type.litVersion) AfficherConnexion(true);
}

void Liaison::CaptureMesure(std::string_view contenu) {
    const DescriptionConsole& type = Description();
    if (const auto lu = LitNombre(contenu)) {
        double p = *lu;
        if (type.echelle.parGain) p *= Console.Gain * type.echelle.facteur;
        if (std::isfinite(p) && std::fabs(p) <= kPressionLisibleMaxMb) PressionActuelle = p;
    }
    // A reading that is no number, or none a console gives, shows the
    // previous pressure again.
    TextePression = Fixe(PressionActuelle, type.decimales);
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
        Affichage.panneaux[3] = Description().panneau;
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
    // Back to waiting, unless a type remains to be probed.
    if (EtatLiaison < 9 || EtatLiaison >= DernierEtatSonde()) EtatLiaison = 9;
}

}  // namespace qrv
