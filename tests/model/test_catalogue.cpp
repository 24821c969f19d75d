// The catalogue of test kinds and methods: the lookups every place relies on
// and the texts made from a structure's pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "test.h"
#include "vocabulaire.h"

using namespace qrv;

namespace {

TTest Essai(std::string r1, std::string r2, std::string reference) {
    TTest t{Instant{}};
    t.Regard1 = std::move(r1);
    t.Regard2 = std::move(r2);
    t.RefBranchement = std::move(reference);
    return t;
}

TEST(Catalogue, RemplitLesReferences) {
    const struct {
        std::string_view modele;
        TTest essai;
        std::string attendu;
    } cas[] = {
        {"Br. {BR} / cana. {R1} - {R2}", Essai("R2", "R3", "B7"), "Br. B7 / cana. R2 - R3"},
        {"Br. {BR} / cana. {R1} - {R2}", Essai("R2", "R3", ""), "Br.  / cana. R2 - R3"},
        // A reference holding a pattern's mark is written as typed, never expanded again.
        {"Regard {R1}", Essai("{R2}", "X", ""), "Regard {R2}"},
        {"{R1", Essai("A", "", ""), "{R1"},
        {"", Essai("A", "B", "C"), ""},
    };
    for (const auto& c : cas) EXPECT_EQ(Remplit(c.modele, c.essai), c.attendu) << c.modele;
}

TEST(Catalogue, ChainesHorsCatalogue) {
    for (std::string_view inconnue : {"", "TEST A L'AIR DE ", "test a l'air de canalisation", "TEST A L'EAU DE FOSSE"}) {
        EXPECT_EQ(GenreDe(inconnue), nullptr) << inconnue;
        EXPECT_FALSE(MilieuDe(inconnue)) << inconnue;
        EXPECT_FALSE(EstEssaiAir(inconnue) || EstEssaiEau(inconnue)) << inconnue;
    }
    EXPECT_EQ(MethodeDe("non standard"), nullptr);
    // A kind kept from older files: water, but laid out with no structure.
    EXPECT_EQ(MilieuDe(kEauBoiteBranchement), Milieu::Eau);
    EXPECT_FALSE(OuvrageDe(kEauBoiteBranchement));
    EXPECT_FALSE(EstEssaiEau(kEauBoiteBranchement));
}

// The menu and the water window list the kinds in this order, each creatable
// one with its qrv en1610 name; the forms start on LB and on 4 m.
TEST(Catalogue, CeQueLesFormulairesProposent) {
    const auto cles = [](Milieu m) {
        std::vector<std::string_view> v;
        for (const GenreEssai* g : GenresProposes(m)) v.push_back(g->cle);
        return v;
    };
    EXPECT_EQ(cles(Milieu::Air), (std::vector<std::string_view>{"canalisation", "branchement-canalisation",
                                                                 "branchement-regard", "regard"}));
    EXPECT_EQ(cles(Milieu::Eau), (std::vector<std::string_view>{"regard", "canalisation", "branchement-regard",
                                                                 "branchement-canalisation"}));
    EXPECT_EQ(MethodeParDefaut(Milieu::Air).chaine, kMethodeLB);
    EXPECT_EQ(MethodeParDefaut(Milieu::Eau).chaine, kEau4Metres);
    for (Milieu m : {Milieu::Air, Milieu::Eau})
        for (const MethodeEssai* methode : MethodesProposees(m)) EXPECT_EQ(methode->milieu, m) << methode->chaine;
    EXPECT_EQ(MethodeDe(kMethodeQuebec)->libelle, "");  // read from older files, never offered
}

}  // namespace
