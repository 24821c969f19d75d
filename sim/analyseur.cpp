/*
 * Implements the state machine behind Analyseur::Recoit. Each byte goes to Octet, which dispatches
 * on etat_ to EnAttente, EnTexte or the data-byte countdown. enCours_ holds the command being
 * read, and restants_ counts the data bytes still due. Abandonne turns whatever enCours_ holds
 * into ignored bytes and returns to Attente. Recoit first drops a command stalled past kAbandon,
 * then feeds the bytes, then merges adjacent runs of ignored bytes.
 */
#include "analyseur.h"

namespace qrv::sim {
namespace {

constexpr double kAbandon = 1.0;            // seconds of silence inside a command
// The count includes the "$". After each byte is appended the size is compared, so a text that
// reaches 65 bytes without a carriage return is dropped.
constexpr std::size_t kTexteMax = 64;       // longer text commands are noise

Commande Ignores(std::string octets) {
    Commande c;
    c.brut = std::move(octets);
    return c;
}

// "$1RID\r" -> prefix '1', verb "RID"; "$2ID<record>\r" -> verb "ID", argument <record>.
Commande CommandeTexte(std::string brut) {
    Commande c;
    c.famille = Commande::Famille::Texte;
    // brut always starts with "$" and ends with "\r", since EnTexte only calls this on "\r", so
    // this strips both. A bare "$\r" gives an empty body, no prefix and an empty verb.
    const std::string_view corps = std::string_view(brut).substr(1, brut.size() - 2);
    if (!corps.empty()) c.prefixe = corps[0];
    const std::string_view reste = corps.empty() ? corps : corps.substr(1);
    // A verb matches as a prefix of what follows the console digit, and the rest becomes the
    // argument: "$2TZ12.5\r" gives verb "TZ" and argument "12.5".
    for (std::string_view verbe : {"RID", "ND", "WE", "ID", "TZ"}) {
        if (reste.starts_with(verbe)) {
            c.verbe = verbe;
            c.argument = reste.substr(verbe.size());
            break;
        }
    }
    // An unknown verb keeps the whole remainder, so the log can show what arrived.
    if (c.verbe.empty()) c.verbe = reste;
    c.brut = std::move(brut);
    return c;
}

Commande CommandeOctet(std::string brut) {
    Commande c;
    c.famille = Commande::Famille::Octet;
    // brut is never empty here, because it starts with the command byte that DebutOctet put in
    // enCours_.
    c.code = static_cast<unsigned char>(brut[0]);
    c.donnees = brut.substr(1);
    c.brut = std::move(brut);
    return c;
}

}  // namespace

int OctetsDeDonnees(unsigned char code) {
    switch (code) {
    case 0xB1: case 0xB2: case 0xB5: case 0xB8: case 0xC7: case 0xC8: case 0xC9: return 0;
    case 0xB9: case 0xBA: case 0xBB: return 2;
    case 0xCA: case 0xCB: return 15;
    default: return -1;
    }
}

std::vector<Commande> Analyseur::Recoit(std::string_view octets, double maintenant) {
    std::vector<Commande> sortie;
    // The timeout is checked once per call, before any new byte, against the previous non-empty
    // call. An empty call neither drops a command nor refreshes dernier_.
    if (etat_ != Etat::Attente && !octets.empty() && maintenant - dernier_ > kAbandon) Abandonne(sortie);
    for (char c : octets) Octet(c, sortie);
    if (!octets.empty()) dernier_ = maintenant;
    // Consecutive ignored bytes are reported together.
    std::vector<Commande> regroupees;
    // Only ignored entries merge: noise, then "$1ND\r", then more noise gives three entries.
    for (auto& c : sortie) {
        const bool suite = !regroupees.empty() && c.famille == Commande::Famille::Ignores &&
                           regroupees.back().famille == Commande::Famille::Ignores;
        if (suite) regroupees.back().brut += c.brut;
        else regroupees.push_back(std::move(c));
    }
    return regroupees;
}

void Analyseur::Octet(char c, std::vector<Commande>& sortie) {
    switch (etat_) {
    case Etat::Attente: EnAttente(c, sortie); break;
    case Etat::Texte: EnTexte(c, sortie); break;
    case Etat::Donnees:
        enCours_ += c;
        // restants_ is positive here, set by DebutOctet. Data bytes are taken as they come, even
        // '$' or a command byte, until the count reaches zero.
        if (--restants_ == 0) {
            sortie.push_back(CommandeOctet(std::move(enCours_)));
            enCours_.clear();
            etat_ = Etat::Attente;
        }
        break;
    }
}

void Analyseur::EnAttente(char c, std::vector<Commande>& sortie) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '$') {
        etat_ = Etat::Texte;
        enCours_ = "$";
    } else if (OctetsDeDonnees(code) >= 0) {
        DebutOctet(code, sortie);
    } else {
        sortie.push_back(Ignores(std::string(1, c)));
    }
}

void Analyseur::EnTexte(char c, std::vector<Commande>& sortie) {
    const auto code = static_cast<unsigned char>(c);
    // The byte is only tested for starting a command, so text containing a byte in 0xB1 to 0xCB is
    // cut there.
    if (c == '$' || OctetsDeDonnees(code) >= 0) {
        // A new command cuts short the one being read.
        Abandonne(sortie);
        EnAttente(c, sortie);
        return;
    }
    enCours_ += c;
    if (c == '\r') {
        sortie.push_back(CommandeTexte(std::move(enCours_)));
        enCours_.clear();
        etat_ = Etat::Attente;
    } else if (enCours_.size() > kTexteMax) {
        Abandonne(sortie);
    }
}

void Analyseur::DebutOctet(unsigned char code, std::vector<Commande>& sortie) {
    enCours_ = std::string(1, static_cast<char>(code));
    restants_ = OctetsDeDonnees(code);
    // A command with no data bytes is emitted at once, and etat_ stays Attente.
    if (restants_ == 0) {
        sortie.push_back(CommandeOctet(std::move(enCours_)));
        enCours_.clear();
        return;
    }
    etat_ = Etat::Donnees;
}

void Analyseur::Abandonne(std::vector<Commande>& sortie) {
    sortie.push_back(Ignores(std::move(enCours_)));
    enCours_.clear();
    etat_ = Etat::Attente;
}

}  // namespace qrv::sim
