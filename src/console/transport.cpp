/*
 * The transport base wraps every outgoing write, incoming block and timer expiry, and passes each
 * non-empty passage to the journal callback before the bytes go on. LigneJournal writes a passage
 * as one text line: the time in milliseconds, the direction, the bytes as hex pairs and a quoted
 * readable copy. LitJournal reads such a text back into passages and skips blank lines and '#'
 * lines.
 */
#include "transport.h"

#include <algorithm>
#include <cstdio>

namespace qrv {
namespace {

std::string Hexa(unsigned char b) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", static_cast<unsigned>(b));
    return t;
}

// The bytes as a quoted text: printable ASCII as it is, the rest escaped.
std::string Lisible(std::string_view octets) {
    std::string r = "\"";
    for (char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        // No byte can break the line: \r and \n are escaped, a quote or backslash gets a backslash
        // before it, and any other control or non-ASCII byte shows as \x and two hex digits, so
        // byte 0x02 becomes \x02.
        if (c == '\r') r += "\\r";
        else if (c == '\n') r += "\\n";
        else if (c == '"' || c == '\\') (r += '\\') += c;
        else if (b < 0x20 || b >= 0x7F) r += "\\x" + Hexa(b);
        else r += c;
    }
    return r + '"';
}

int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Mot(std::string_view& ligne) {
    const auto debut = ligne.find_first_not_of(" \t");
    // When only blanks remain, the view is emptied too, so the next Mot also returns empty and the
    // caller's loop ends.
    if (debut == std::string_view::npos) {
        ligne = {};
        return {};
    }
    ligne.remove_prefix(debut);
    const auto fin = std::min(ligne.find_first_of(" \t"), ligne.size());
    const std::string_view mot = ligne.substr(0, fin);
    ligne.remove_prefix(fin);
    return mot;
}

// One line of the log; nothing when it cannot be read.
std::optional<PassageOctets> LitLigne(std::string_view ligne) {
    PassageOctets p;
    const std::string_view instant = Mot(ligne);
    // Only plain digits are accepted as the time, at most 15 of them; a sign or separator makes
    // the line unreadable.
    if (instant.empty() || instant.size() > 15) return std::nullopt;
    for (char c : instant) {
        if (c < '0' || c > '9') return std::nullopt;
        p.instantMs = p.instantMs * 10 + (c - '0');
    }
    const std::string_view sens = Mot(ligne);
    if (sens == ">") p.sens = Sens::VersConsole;
    else if (sens == "<") p.sens = Sens::DeConsole;
    else return std::nullopt;
    // Pairs of hexadecimal digits up to the readable text, which is only a
    // help to the eye.
    for (std::string_view m = Mot(ligne); !m.empty() && m.front() != '"'; m = Mot(ligne)) {
        // The first word that starts with a quote ends the bytes, so spaces inside the readable
        // copy do no harm. Every earlier word must be exactly two hex digits, upper or lower case.
        if (m.size() != 2 || ValeurHexa(m[0]) < 0 || ValeurHexa(m[1]) < 0) return std::nullopt;
        p.octets += static_cast<char>(ValeurHexa(m[0]) * 16 + ValeurHexa(m[1]));
    }
    // A line with a time and a direction but no bytes is refused.
    if (p.octets.empty()) return std::nullopt;
    return p;
}

}  // namespace

bool TransportConsole::Ecrit(std::string_view octets) {
    // A closed port refuses the write and nothing is logged.
    if (!EstOuvert()) return false;
    // Logged before the write: the reply may already arrive while the
    // bytes are going out.
    Journalise(Sens::VersConsole, octets);
    return EcritPort(octets);
}

void TransportConsole::Arrive(std::string_view octets) {
    if (octets.empty()) return;
    Journalise(Sens::DeConsole, octets);
    if (reception_) reception_(octets);
}

void TransportConsole::Echu() {
    if (echeance_) echeance_();
}

void TransportConsole::Journalise(Sens sens, std::string_view octets) {
    if (journal_ && !octets.empty()) journal_({Maintenant(), sens, std::string(octets)});
}

std::string LigneJournal(const PassageOctets& p) {
    std::string ligne = std::to_string(p.instantMs) + ' ' + static_cast<char>(p.sens);
    for (char c : p.octets) ligne += ' ' + Hexa(static_cast<unsigned char>(c));
    return ligne + "  " + Lisible(p.octets);
}

std::optional<std::vector<PassageOctets>> LitJournal(std::string_view texte, std::string& erreur) {
    std::vector<PassageOctets> passages;
    int numero = 0;
    while (!texte.empty()) {
        const auto fin = std::min(texte.find('\n'), texte.size());
        std::string_view ligne = texte.substr(0, fin);
        // min stops the last line, which need not end in '\n', from removing past the end.
        texte.remove_prefix(std::min(fin + 1, texte.size()));
        ++numero;
        // CRLF files read like LF files. The count still includes skipped lines, so an error names
        // the line as an editor numbers it.
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        const auto debut = ligne.find_first_not_of(" \t");
        if (debut == std::string_view::npos || ligne[debut] == '#') continue;
        const auto p = LitLigne(ligne);
        if (!p) {
            // Reading stops at the first bad line, and none of the passages read so far are
            // returned. An empty text gives an empty list, not an error.
            erreur = "line " + std::to_string(numero) + ": " + std::string(ligne);
            return std::nullopt;
        }
        passages.push_back(*p);
    }
    return passages;
}

}  // namespace qrv
