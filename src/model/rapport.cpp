/*
 * Holds a report's tests and keeps track of which one is current. TListTests owns each test
 * through its own pointer, so references stay valid as the list grows. Element and the report's
 * index_ are 1-based, with 0 meaning no current test, while Deplace takes 0-based positions.
 * TRapport adjusts index_ after every add, delete and move, and sets Modifie on deletion.
 * CalculeStatistiques rebuilds Stats from scratch on each call.
 */
#include "rapport.h"

#include <stdexcept>

#include "catalogue.h"
#include "vocabulaire.h"

namespace qrv {

TTest& TListTests::Ajoute(const Instant& creation) {
    tests_.push_back(std::make_unique<TTest>(creation));
    return *tests_.back();
}

void TListTests::Supprime(int i) {
    // Element is called only for its range check: a bad 1-based index throws before anything is
    // erased.
    Element(i);
    tests_.erase(tests_.begin() + (i - 1));
}

// Erasing and then inserting into the shortened list moves the item: with de 0 and vers 2, [A,B,C]
// becomes [B,C,A].
void TListTests::Deplace(int de, int vers) {
    if (de < 0 || de >= Count() || vers < 0 || vers >= Count())
        throw std::out_of_range("Indice de liste hors limites");
    auto t = std::move(tests_[de]);
    tests_.erase(tests_.begin() + de);
    tests_.insert(tests_.begin() + vers, std::move(t));
}

TTest& TListTests::Element(int i) {
    if (i < 1 || i > Count()) throw std::out_of_range("Indice de liste hors limites (" + std::to_string(i) + ")");
    return *tests_[i - 1];
}

const TTest& TListTests::Element(int i) const { return const_cast<TListTests*>(this)->Element(i); }

TRapport::TRapport(Horloge horloge) : Cartouche(horloge()), horloge_(std::move(horloge)) {}

// Starts a new report: the name is the folder plus kNomNouveau, the cartouche gets a fresh clock
// time, no test is current, and the header is copied into the base part.
void TRapport::Reinitialise(const std::string& dossier, const TEntete& entete) {
    NomFichier = dossier + kNomNouveau;
    Cartouche = TCartouche(horloge_());
    Tests.Vide();
    index_ = 0;
    static_cast<TEntete&>(*this) = entete;
    VersionFichier = kVersionCourante;
    Modifie = false;
}

TTest& TRapport::AjouteTest() {
    TTest& t = Tests.Ajoute(horloge_());
    index_ = Tests.Count();
    return t;
}

void TRapport::SelectionneTest(int i) {
    // An index that is out of range throws from Element and leaves index_ unchanged.
    if (i != 0) Tests.Element(i);
    index_ = i;
}

// Requires a current test, since index 0 throws. Selection then moves to the test that took its
// place, or to the previous one when the last was removed: with 3 tests and index 3 it becomes 2;
// with index 2 it stays 2, now the former third test.
void TRapport::SupprimeTestCourant() {
    const int avant = Tests.Count();
    Tests.Supprime(index_);
    if (Tests.Count() == 0) index_ = 0;
    else if (index_ >= avant) SelectionneTest(index_ - 1);
    else SelectionneTest(index_);
    Modifie = true;
}

void TRapport::DeplaceTest(int de, int vers) {
    Tests.Deplace(de, vers);
    if (index_ == 0) return;
    // Keep the same test current: positions are 0-based, the index 1-based.
    const int courant = index_ - 1;
    // For example, with index 3 (position 2), moving from 0 to 4 shifts the current test down one
    // place, so the index becomes 2.
    if (de == courant) index_ = vers + 1;
    else if (de < courant && vers >= courant) --index_;
    else if (de > courant && vers <= courant) ++index_;
}

// Tests whose type has no category are skipped. "Done" counts both conforming and non-conforming
// results.
void TRapport::CalculeStatistiques() {
    Stats = {};
    for (int i = 1; i <= Tests.Count(); ++i) {
        const TTest& t = Tests.Element(i);
        int *nb = nullptr, *faits = nullptr, *nonConf = nullptr;
        const std::optional<Categorie> categorie = CategorieDe(t.TypeTest);
        if (!categorie) continue;
        switch (*categorie) {
            case Categorie::Canalisation: nb = &Stats.NbCana, faits = &Stats.FaitsCana, nonConf = &Stats.NonConfCana; break;
            case Categorie::Branchement: nb = &Stats.NbBranch, faits = &Stats.FaitsBranch, nonConf = &Stats.NonConfBranch; break;
            case Categorie::Regard: nb = &Stats.NbRegard, faits = &Stats.FaitsRegard, nonConf = &Stats.NonConfRegard; break;
            case Categorie::Joint: nb = &Stats.NbJoint, faits = &Stats.FaitsJoint, nonConf = &Stats.NonConfJoint; break;
        }
        ++*nb;
        if (t.Resultat == kConforme || t.Resultat == kNonConforme) ++*faits;
        if (t.Resultat == kNonConforme) ++*nonConf;
    }
}

TTest& AjouteTestPreRempli(TRapport& rapport, void (*preRemplit)(TTest& nouveau, const TTest& precedent)) {
    // Tests are owned one by one: the last test stays where it is while the
    // list grows.
    const TTest* precedent = rapport.NbTests() > 0 ? &rapport.Test(rapport.NbTests()) : nullptr;
    TTest& nouveau = rapport.AjouteTest();
    if (precedent) {
        preRemplit(nouveau, *precedent);
    } else {
        // The first test of a report starts with the commune and address of the cartouche.
        nouveau.Commune = rapport.Cartouche.Commune;
        nouveau.Adresse = rapport.Cartouche.Adresse;
    }
    return nouveau;
}

}  // namespace qrv
