// The branch list of an existing test: loading, the rows' rules of
// "Ajouter", "Supprimer", "Modifier" and OK, and saving back into the record.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "listebranchements.h"
#include "test.h"

namespace qrv {
namespace {

// The one creation instant handed to every TTest that AvecBranches builds.
const Instant kCreation{2024, 3, 14, 10, 0, 0};

// A test whose first n slots hold branches named B1, B2, ... with length
// r, diameter 100 r, distance 1.5 r and position r + 3.
TTest AvecBranches(int n) {
    TTest t(kCreation);
    for (int r = 1; r <= n; ++r) {
        TBranchement& b = t.Branchement(r);
        b.Nom = "B" + std::to_string(r);
        b.Longueur = std::to_string(r);
        b.Diametre = std::to_string(100 * r);
        b.Materiau = "PVC";
        b.Distance = 1.5f * static_cast<float>(r);
        b.Position = static_cast<std::uint8_t>(r + 3);
    }
    // The count is set last, as text; for n = 3 the slots hold lengths "1" to "3", diameters "100"
    // to "300", distances 1.5, 3.0 and 4.5 and positions 4, 5 and 6, which the list shows as
    // "1.50" and "4h", and so on.
    t.NbBranchements = std::to_string(n);
    return t;
}

// A count text reads as a whole number or as 0, and is then held to at most 35 slots. "36", "400"
// and a number past any integer width all give 35. A trailing space is accepted ("3 " gives 3),
// but a leading space, a sign or a decimal point is not.
TEST(CompteBranchementsListe, ZeroDevantLeTexteEtLimiteDesEmplacements) {
    const struct {
        const char* texte;
        int compte;
    } cas[] = {
        {"", 0},    {"0", 0},    {"2", 2},    {"3 ", 3},     {"35", 35},
        {"36", 35}, {"400", 35}, {"99999999999999999999999", 35},
        // No whole number once "0" is put in front.
        {"abc", 0}, {"B12", 0},  {"-1", 0},   {" 3", 0},     {"+3", 0},   {"2.5", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(CompteBranchementsListe(c.texte), c.compte);
    }
}

TEST(ListeBranchements, ChargeLesEmplacementsAvecLesColonnesCachees) {
    TTest t = AvecBranches(2);
    // 12.345f is stored a little above 12.345, so the two-decimal distance cell shows "12.35".
    t.Branchement(2).Distance = 12.345f;
    const ListeBranchements liste = ListeBranchements::Charge(t);
    ASSERT_EQ(liste.NbLignes(), 2);
    // Rows are 1-based. The last two cells are the hidden distance, with two decimals, and the
    // position followed by "h", so 1.5 and 4 show as "1.50" and "4h".
    EXPECT_EQ(liste.Ligne(1), (LigneListeBranchements{"B1", "1", "100", "PVC", "1.50", "4h"}));
    EXPECT_EQ(liste.Ligne(2), (LigneListeBranchements{"B2", "2", "200", "PVC", "12.35", "5h"}));
    EXPECT_EQ(liste.Courante(), 1);
    EXPECT_TRUE(liste.SupprimerActif());
    EXPECT_EQ(kEnteteListeBranchements,
              (LigneListeBranchements{"Nom", "Longueur (m)", "Diamètre (mm)", "Matériau", "Distance", "Position (h)"}));
}

TEST(ListeBranchements, CompteNulUneLigneSansLongueurQueOkGardeAZero) {
    TTest t = AvecBranches(0);
    t.Branchement(2).Longueur = "7";  // after the count: not to be touched
    ListeBranchements liste = ListeBranchements::Charge(t);
    ASSERT_EQ(liste.NbLignes(), 1);
    // With no branch, the list still holds one row built from slot 1's defaults: the name BBn°01,
    // empty fields, the distance "0.00" and the position "3h".
    EXPECT_EQ(liste.Ligne(1), (LigneListeBranchements{"BBn°01", "", "", "", "0.00", "3h"}));
    EXPECT_FALSE(liste.SupprimerActif());

    // Valide finds no row with a length, so the count that Sauve then writes is "0".
    liste.Valide();
    liste.Sauve(t);
    EXPECT_EQ(t.NbBranchements, "0");
    EXPECT_EQ(t.Branchement(1).Nom, "BBn°01");
    EXPECT_EQ(t.Branchement(2).Longueur, "7");
}

TEST(ListeBranchements, UnCompteHorsLimitesNeLitPasAuDelaDu35e) {
    const struct {
        const char* compte;
        int lignes;
    } cas[] = {{"35", 35}, {"36", 35}, {"1000", 35}, {"abc", 1}, {"-4", 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.compte);
        TTest t = AvecBranches(35);
        t.NbBranchements = c.compte;
        ListeBranchements liste = ListeBranchements::Charge(t);
        EXPECT_EQ(liste.NbLignes(), c.lignes);
        // "abc" and "-4" read as 0, so one row is shown, taken from slot 1, which here holds B1.
        // Sauve without Valide then counts that row and writes "1".
        EXPECT_EQ(liste.Ligne(c.lignes)[kColonneNom], "B" + std::to_string(c.lignes));
        liste.Sauve(t);
        EXPECT_EQ(t.NbBranchements, std::to_string(c.lignes));
    }
}

TEST(ListeBranchements, AjouterNommeLaLigneEtSansLongueurOkLaRetire) {
    TTest t = AvecBranches(2);
    ListeBranchements liste = ListeBranchements::Charge(t);
    // Ajoute returns the new 1-based row and makes it current. Its name is "BBn°" with the row
    // number on two digits, and unlike a loaded row its hidden cells stay empty.
    EXPECT_EQ(liste.Ajoute(), 3);
    EXPECT_EQ(liste.Courante(), 3);
    EXPECT_EQ(liste.Ligne(3), (LigneListeBranchements{"BBn°03", "", "", "", "", ""}));
    // ValeursCourantes returns only the four visible fields of the current row.
    EXPECT_EQ(liste.ValeursCourantes(), (LigneBranchement{"BBn°03", "", "", ""}));
    EXPECT_TRUE(liste.SupprimerActif());

    // Cancel in the branch dialog: the row stays without length until OK.
    liste.Valide();
    // Valide drops the new row because its length is empty, which leaves the two loaded ones.
    EXPECT_EQ(liste.NbLignes(), 2);
    liste.Sauve(t);
    EXPECT_EQ(t.NbBranchements, "2");
}

TEST(ListeBranchements, AjouterRefuseA35Lignes) {
    ListeBranchements liste = ListeBranchements::Charge(AvecBranches(34));
    EXPECT_TRUE(liste.AjouterActif());
    EXPECT_EQ(liste.Ajoute(), 35);
    EXPECT_EQ(liste.Ligne(35)[kColonneNom], "BBn°35");
    EXPECT_FALSE(liste.AjouterActif());
    // At 35 rows Ajoute returns nullopt and changes nothing: neither the row count nor the current
    // row moves.
    EXPECT_EQ(liste.Ajoute(), std::nullopt);
    EXPECT_EQ(liste.NbLignes(), 35);
    EXPECT_EQ(liste.Courante(), 35);
}

TEST(ListeBranchements, Supprimer) {
    const struct {
        const char* nom;
        int branches, courante;
        std::vector<std::string> noms;  // the rows left
        int courantePuis;
        bool supprimerActif;
    } cas[] = {
        {"le deuxieme de trois: le troisieme remonte", 3, 2, {"B1", "B3"}, 2, true},
        {"le dernier de trois", 3, 3, {"B1", "B2"}, 2, true},
        {"le premier de deux", 2, 1, {"B2"}, 1, true},
        {"la seule ligne est videe", 1, 1, {""}, 1, false},
    };
    // After a deletion the current row keeps its number, unless it was the last row; then it moves
    // up one, so deleting row 3 of 3 leaves row 2 current. Deleting the only row blanks it in
    // place instead of leaving no row, and Supprimer is then disabled.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeBranchements liste = ListeBranchements::Charge(AvecBranches(c.branches));
        liste.SelectionneLigne(c.courante);
        liste.Supprime();
        ASSERT_EQ(liste.NbLignes(), static_cast<int>(c.noms.size()));
        for (int r = 1; r <= liste.NbLignes(); ++r) EXPECT_EQ(liste.Ligne(r)[kColonneNom], c.noms[r - 1]);
        EXPECT_EQ(liste.Courante(), c.courantePuis);
        EXPECT_EQ(liste.SupprimerActif(), c.supprimerActif);
    }
}

TEST(ListeBranchements, LeTroisiemeRemonteAvecSaDistanceEtSaPosition) {
    TTest t = AvecBranches(3);
    ListeBranchements liste = ListeBranchements::Charge(t);
    liste.SelectionneLigne(2);
    liste.Supprime();
    // The hidden cells move up with B3: its distance 4.5 and position 6 show as "4.50" and "6h",
    // and Sauve reads them back from those cells.
    EXPECT_EQ(liste.Ligne(2), (LigneListeBranchements{"B3", "3", "300", "PVC", "4.50", "6h"}));
    liste.Valide();
    liste.Sauve(t);
    EXPECT_EQ(t.NbBranchements, "2");
    EXPECT_EQ(t.Branchement(2).Nom, "B3");
    EXPECT_EQ(t.Branchement(2).Longueur, "3");
    EXPECT_FLOAT_EQ(t.Branchement(2).Distance, 4.5f);
    EXPECT_EQ(t.Branchement(2).Position, 6);
}

TEST(ListeBranchements, ModifierRemetDistanceEtPosition) {
    TTest t = AvecBranches(2);
    t.Branchement(1).Position = 3;
    ListeBranchements liste = ListeBranchements::Charge(t);
    ASSERT_EQ(liste.Ligne(1)[kColonnePosition], "3h");
    // Modifie takes the four visible fields and returns whether they were accepted. An accepted
    // edit sets the distance to "0", with no decimals, and the position to "12h".
    EXPECT_TRUE(liste.Modifie({"R1", "4.5", "", "Grès"}));
    EXPECT_EQ(liste.Ligne(1), (LigneListeBranchements{"R1", "4.5", "", "Grès", "0", "12h"}));
    liste.Sauve(t);
    EXPECT_EQ(t.Branchement(1).Materiau, "Grès");
    EXPECT_EQ(t.Branchement(1).Distance, 0.0f);
    EXPECT_EQ(t.Branchement(1).Position, 12);
    // The other row keeps its own.
    EXPECT_FLOAT_EQ(t.Branchement(2).Distance, 3.0f);
    EXPECT_EQ(t.Branchement(2).Position, 5);
}

TEST(VerifieBranche, SeuleLaLongueurEstVerifiee) {
    const struct {
        const char* longueur;
        const char* diametre;
        bool accepte;
    } cas[] = {{"4.5", "", true}, {" 12 ", "abc", true}, {"abc", "150", false}, {"", "150", false}, {"4,5", "150", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.longueur);
        // Only the length is checked: " 12 " with spaces passes, while "4,5" with a comma and an
        // empty text fail. A diameter of "abc" is never looked at.
        const LigneBranchement valeurs{"B", c.longueur, c.diametre, "PVC"};
        EXPECT_EQ(VerifieBranche(valeurs),
                  c.accepte ? std::nullopt : std::optional<std::string_view>(kMessageLongueurBranche));
        ListeBranchements liste = ListeBranchements::Charge(AvecBranches(1));
        EXPECT_EQ(liste.Modifie(valeurs), c.accepte);
        // A refused edit leaves the row as loaded, so slot 1's length stays "1".
        EXPECT_EQ(liste.Ligne(1)[kColonneLongueur], c.accepte ? std::string(c.longueur) : "1");
    }
    EXPECT_EQ(kMessageLongueurBranche, "La valeur de la longueur n'est pas correcte !");
}

TEST(ListeBranchements, OkRetireLesLignesSansLongueur) {
    TTest t = AvecBranches(3);
    t.Branchement(2).Longueur.clear();
    ListeBranchements liste = ListeBranchements::Charge(t);
    liste.Ajoute();
    liste.Valide();
    // Valide removes every row whose length is empty, here B2 and the row just added, and keeps
    // the rest in their order.
    ASSERT_EQ(liste.NbLignes(), 2);
    EXPECT_EQ(liste.Ligne(1)[kColonneNom], "B1");
    EXPECT_EQ(liste.Ligne(2)[kColonneNom], "B3");

    // None left with a length: one empty row, and the count "0".
    t = AvecBranches(2);
    t.Branchement(1).Longueur.clear();
    t.Branchement(2).Longueur.clear();
    liste = ListeBranchements::Charge(t);
    liste.Valide();
    ASSERT_EQ(liste.NbLignes(), 1);
    // When no row keeps a length, a default-constructed row is left, not the "0.00" and "3h" row
    // that Charge builds.
    EXPECT_EQ(liste.Ligne(1), LigneListeBranchements{});
    EXPECT_FALSE(liste.SupprimerActif());
    liste.Sauve(t);
    EXPECT_EQ(t.NbBranchements, "0");
    // With the count "0", Sauve leaves the slots as they were, so slot 1 still holds B1.
    EXPECT_EQ(t.Branchement(1).Nom, "B1");
}

TEST(ListeBranchements, SauverRelitLesColonnesCachees) {
    // Distances of the file that the list cannot show come back as 0.
    const struct {
        float distance;
        const char* cellule;
        float relue;
        std::uint8_t position;
    } cas[] = {
        {0.0f, "0.00", 0.0f, 3},
        {-2.5f, "-2.50", -2.5f, 0},
        {1.005f, "1.00", 1.0f, 255},
        {std::numeric_limits<float>::infinity(), "inf", 0.0f, 12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cellule);
        TTest t = AvecBranches(1);
        t.Branchement(1).Distance = c.distance;
        t.Branchement(1).Position = c.position;
        const ListeBranchements liste = ListeBranchements::Charge(t);
        // The distance is written with two decimals. 1.005f is stored just below 1.005, so it
        // shows "1.00" and is saved back as 1.0. Any byte value of the position, from 0 to 255,
        // round-trips through "<n>h".
        EXPECT_EQ(liste.Ligne(1)[kColonneDistance], c.cellule);
        EXPECT_EQ(liste.Ligne(1)[kColonnePosition], std::to_string(c.position) + "h");
        // The slot is reset before Sauve, so whatever it holds afterwards can only come from the
        // row's cells.
        t.Branchement(1) = TBranchement{};
        liste.Sauve(t);
        EXPECT_EQ(t.Branchement(1).Distance, c.relue);
        EXPECT_EQ(t.Branchement(1).Position, c.position);
    }
}

}  // namespace
}  // namespace qrv
