#pragma once
// Cuts the bytes a console receives into commands of its two families:
// text commands "$" + console digit + verb + argument + carriage return, and
// command bytes 0xB1 to 0xCB, some followed by a fixed number of data bytes.
// Bytes that begin no command (the link's preamble, noise) come out as
// ignored bytes, so that the log shows everything that arrived.

#include <string>
#include <string_view>
#include <vector>

namespace qrv::sim {

struct Commande {
    enum class Famille { Texte, Octet, Ignores };
    Famille famille = Famille::Ignores;
    char prefixe = 0;       // text: '1' or '2' (or whatever followed the "$")
    std::string verbe;      // text: "RID", "ND", "WE", "ID", "TZ", or what was not understood
    std::string argument;   // text: the record of "ID", the value of "TZ"
    unsigned char code = 0; // byte family: the command byte
    std::string donnees;    // byte family: its data bytes
    std::string brut;       // every byte as received
};

// Data bytes that follow a command byte; -1 for a byte that is no command.
int OctetsDeDonnees(unsigned char code);

class Analyseur {
public:
    // Feeds the bytes that arrived at `maintenant` seconds. A command left
    // unfinished for more than a second is dropped (as ignored bytes) when
    // the next byte arrives, as a console gives up on a broken command.
    std::vector<Commande> Recoit(std::string_view octets, double maintenant);

private:
    enum class Etat { Attente, Texte, Donnees };
    void Octet(char c, std::vector<Commande>& sortie);
    void EnAttente(char c, std::vector<Commande>& sortie);
    void EnTexte(char c, std::vector<Commande>& sortie);
    void Abandonne(std::vector<Commande>& sortie);
    void DebutOctet(unsigned char code, std::vector<Commande>& sortie);

    Etat etat_ = Etat::Attente;
    std::string enCours_;
    int restants_ = 0;
    double dernier_ = 0.0;
};

}  // namespace qrv::sim
