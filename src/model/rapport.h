#pragma once
// The open dossier: cover data, the ordered list of tests, the current test,
// the page settings and the statistics.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test.h"

namespace qrv {

// Ordered list of tests that owns them; public access is 1-based.
class TListTests {
public:
    TTest& Ajoute(const Instant& creation);
    void Supprime(int i);
    void Deplace(int de, int vers);  // 0-based list positions
    TTest& Element(int i);           // throws std::out_of_range outside 1..Count()
    const TTest& Element(int i) const;
    int Count() const { return static_cast<int>(tests_.size()); }
    void Vide() { tests_.clear(); }
    void AjouteExistant(std::unique_ptr<TTest> t) { tests_.push_back(std::move(t)); }

private:
    std::vector<std::unique_ptr<TTest>> tests_;
};

struct Statistiques {
    int NbCana = 0, NbBranch = 0, NbRegard = 0, NbJoint = 0;
    int FaitsCana = 0, FaitsBranch = 0, FaitsRegard = 0, FaitsJoint = 0;
    int NonConfCana = 0, NonConfBranch = 0, NonConfRegard = 0, NonConfJoint = 0;
};

// Outcome of a file operation; the message is for the operator, in French.
struct ResultatFichier {
    enum class Etat { Ok, NonReconnu, Corrompu, ErreurSysteme, NonEnregistrable };
    Etat etat = Etat::Ok;
    std::string message;
    explicit operator bool() const { return etat == Etat::Ok; }
};

inline constexpr std::int32_t kVersionMin = 53249;  // 0xD001
inline constexpr std::int32_t kVersionCourante = 53255;  // 0xD007
inline constexpr const char* kNomNouveau = "NOUVEAU.QRV";

// The page settings of a dossier's report, held in its file before the cover.
// One struct, so that copying them is one assignment.
struct TEntete {
    std::uint16_t MargeHaute = 10;
    std::uint16_t MargeGauche = 10;
    std::int32_t PremierePage = 1;
    std::string Entete1, Entete2, Entete3, BasDePage1, BasDePage2;
    std::uint8_t OptionsValides = 1;
    std::uint8_t AvecPageGarde = 1;
    std::uint8_t AvecSynthese = 1;
    std::uint8_t AvecResultats = 1;
    std::uint8_t AvecHeure = 1;
    std::int32_t NbSignatures = 3;
};

class TRapport : public TEntete {
public:
    using Horloge = std::function<Instant()>;
    explicit TRapport(Horloge horloge = Maintenant);

    std::string NomFichier = kNomNouveau;
    TCartouche Cartouche;
    TListTests Tests;
    bool Modifie = false;
    Statistiques Stats;
    std::int32_t VersionFichier = kVersionCourante;  // version of the file last opened

    int IndexCourant() const { return index_; }
    int NbTests() const { return Tests.Count(); }
    TTest* TestCourant() { return index_ > 0 ? &Tests.Element(index_) : nullptr; }
    TTest& Test(int i) { return Tests.Element(i); }
    const TTest& Test(int i) const { return Tests.Element(i); }

    // An empty dossier "NOUVEAU.QRV" in `dossier` (a folder path ending with
    // its separator), with the given page settings and a new cover.
    void Reinitialise(const std::string& dossier, const TEntete& entete);
    TTest& AjouteTest();
    void SelectionneTest(int i);  // 0 leaves no current test
    void SupprimeTestCourant();
    void DeplaceTest(int de, int vers);
    void CalculeStatistiques();

    ResultatFichier Enregistre();
    ResultatFichier Ouvre(const std::string& nom);
    ResultatFichier Fusionne(const std::string& nom);

    const Horloge& HorlogeDossier() const { return horloge_; }

private:
    Horloge horloge_;
    int index_ = 0;
};

// A test the operator starts: appended, pre-filled by `preRemplit` from the
// dossier's last test, or, for its first test, on the site of its cover. It
// becomes the current test; the modified flag is left alone.
TTest& AjouteTestPreRempli(TRapport& rapport, void (*preRemplit)(TTest& nouveau, const TTest& precedent));

}  // namespace qrv
