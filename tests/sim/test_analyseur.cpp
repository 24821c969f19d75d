// Cutting received bytes into commands.

#include "analyseur.h"
#include "lecteur.h"

#include <gtest/gtest.h>

namespace qrv::sim {
namespace {

using essai::Octets;
using F = Commande::Famille;

// One line per command: "T 1 RID", "O B9 00 6E" style summaries.
std::vector<std::string> Resume(const std::vector<Commande>& commandes) {
    // Parts are joined by spaces even when the argument is empty, so a bare text command ends in a
    // space, as "T 1 RID "; a byte command shows its code in decimal and how many data bytes it
    // took, ignored bytes just their count.
    std::vector<std::string> r;
    for (const auto& c : commandes) {
        if (c.famille == F::Texte) r.push_back(std::string("T ") + c.prefixe + " " + c.verbe + " " + c.argument);
        else if (c.famille == F::Octet) r.push_back("O " + std::to_string(c.code) + " " + std::to_string(c.donnees.size()));
        else r.push_back("I " + std::to_string(c.brut.size()));
    }
    return r;
}

// Worked counts: "$1" plus 70 x plus the carriage return is 73 ignored bytes; a command byte or a
// new "$" cuts an unfinished text, whose 4 bytes are then ignored; 0xB9 takes 2 data bytes and
// 0xCB takes 15.
TEST(SimAnalyseur, CommandesDesDeuxFamilles) {
    const struct {
        const char* nom;
        std::string octets;
        std::vector<std::string> attendu;
    } cas[] = {
        {"lecture BP", "$1RID\r", {"T 1 RID "}},
        {"mesure HP", "$2ND\r", {"T 2 ND "}},
        {"ecriture", "$1ID%%%%\r", {"T 1 ID %%%%"}},
        {"zero", "$2TZ+00000.00\r", {"T 2 TZ +00000.00"}},
        {"verbe inconnu", "$1XY\r", {"T 1 XY "}},
        {"preambule puis lecture", Octets({0x7E, 0x7E, 0x01, 0x1E}) + "$1RID\r", {"I 4", "T 1 RID "}},
        {"octets seuls", Octets({0xC8, 0xB8, 0xC7}), {"O 200 0", "O 184 0", "O 199 0"}},
        {"consigne", Octets({0xB9, 0x00, 0x6E, 0xB1}), {"O 185 2", "O 177 0"}},
        // Data bytes are data even when they look like commands or "$".
        {"donnees qui ressemblent", Octets({0xBB, 0xC8, '$', 0xB1}), {"O 187 2", "O 177 0"}},
        {"enregistrement", Octets({0xCB}) + std::string(15, 'A'), {"O 203 15"}},
        {"texte coupe par un octet", "$1RI" + Octets({0xC8}), {"I 4", "O 200 0"}},
        {"texte coupe par un autre", "$1RI$2ND\r", {"I 4", "T 2 ND "}},
        {"octet inconnu", Octets({0xB3, 0xB1}), {"I 1", "O 177 0"}},
        {"texte trop long", "$1" + std::string(70, 'x') + "\r", {"I 73"}},
    };
    for (const auto& c : cas) {
        Analyseur a;
        // A fresh parser per case keeps an unfinished command from one case out of the next.
        EXPECT_EQ(Resume(a.Recoit(c.octets, 0.0)), c.attendu) << c.nom;
    }
}

// Pieces 0.5 s apart, and the 0.9 s gap before 0x64, stay under the one-second limit, so each
// command is rebuilt whole.
TEST(SimAnalyseur, CommandeEnPlusieursMorceaux) {
    Analyseur a;
    EXPECT_TRUE(a.Recoit("$1R", 0.0).empty());
    EXPECT_TRUE(a.Recoit("ID", 0.5).empty());
    EXPECT_EQ(Resume(a.Recoit("\r", 1.0)), std::vector<std::string>{"T 1 RID "});
    EXPECT_TRUE(a.Recoit(Octets({0xBA, 0x00}), 2.0).empty());
    EXPECT_EQ(Resume(a.Recoit(Octets({0x64}), 2.9)), std::vector<std::string>{"O 186 2"});
}

// A console gives up on a command left unfinished for more than a second.
TEST(SimAnalyseur, CommandeInacheveeAbandonnee) {
    // The 1.5 s gap drops the 3 buffered bytes before 0xC8 is read; the later 1.1 s gap drops
    // "$1RI" and, as "D\r" starts no command, those 2 bytes with it, giving 6.
    Analyseur a;
    EXPECT_TRUE(a.Recoit(Octets({0xCA, 'A', 'B'}), 0.0).empty());
    const auto apres = a.Recoit(Octets({0xC8}), 1.5);
    EXPECT_EQ(Resume(apres), (std::vector<std::string>{"I 3", "O 200 0"}));
    EXPECT_TRUE(a.Recoit("$1RI", 2.0).empty());
    EXPECT_EQ(Resume(a.Recoit("D\r", 3.1)), std::vector<std::string>{"I 6"});
}

}  // namespace
}  // namespace qrv::sim
