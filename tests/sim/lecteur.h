#pragma once
// How a program reads a console's replies: data frames from "*" to a
// carriage return, of which only the last 30 characters are kept; "?" frames
// and anything between frames are ignored. Written here apart from the
// simulator so that the tests check its bytes against an independent reader.

#include "console_simulee.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrv::sim::essai {

inline std::vector<std::string> Trames(std::string_view octets) {
    std::vector<std::string> trames;
    bool dedans = false;
    std::string contenu;
    for (char c : octets) {
        if (!dedans) {
            dedans = c == '*';
            contenu.clear();
        } else if (c == '\r') {
            trames.push_back(contenu);
            dedans = false;
        } else {
            contenu += c;
            if (contenu.size() > 30) contenu.erase(0, contenu.size() - 30);
        }
    }
    return trames;
}

// Sends a command, lets the reply delay pass and returns the frames received.
inline std::vector<std::string> Echange(ConsoleSimulee& console, std::string_view commande) {
    console.Recoit(commande);
    console.Avance(console.Delai() + 0.001);
    return Trames(console.Emet());
}

inline std::string Octets(std::initializer_list<int> valeurs) {
    std::string r;
    for (int v : valeurs) r += static_cast<char>(v);
    return r;
}

}  // namespace qrv::sim::essai
