#pragma once
// One leak-tightness test, its branch entries and the dossier's cover data.
// Nearly every value is text, as typed or as formatted by the form that made
// it; numbers are converted where they are used.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "texte.h"

namespace qrv {

// Multi-line texts (observations, remarks, mentions): one entry per line.
using TMaStringList = std::vector<std::string>;

inline constexpr int kNbBranchementsMax = 35;

struct TBranchement {
    std::string Nom;  // "BBn°01" to "BBn°35" by default
    std::string Longueur;
    std::string Diametre;
    std::string Materiau;
    float Distance = 0.0f;
    std::uint8_t Position = 3;  // clock position, hours

    static TBranchement ParDefaut(int index);  // index 1..35
};

class TTest {
public:
    TTest();                           // date and time from the clock
    explicit TTest(const Instant& creation);

    std::string DateTest;  // "dd/mm/yyyy"
    std::string HeureTest; // "hh:nn:ss"
    std::string TypeTest = "TEST A L'AIR DE CANALISATION";
    std::string Methode = "100mB-85mB";
    std::string Commune, Adresse, Reserve1, Operateur, Reserve2;
    std::string RefBranchement, Regard1, Regard2;
    std::string VolumeAnnulaire, LongueurAmenee, DiametreAmenee;
    std::string LongueurTestee = "0";
    std::string LongueurTotale = "0";
    std::string Diametre = "0";
    std::string CoteA, CoteB, VolumeAdditionnel, Materiau, Impregnation, Emplacement, ProfNappe;
    std::string Resultat;
    std::string NbBranchements = "0";
    std::array<TBranchement, kNbBranchementsMax> Branchements;  // entry i at [i - 1]
    std::string DureeEffective, PressionFinale, AppointEffectif;
    std::string DureeTest = "300";
    std::string PressionDepart = "100";
    std::string ChutePression = "15";
    std::string AppointTolere, Reserve3, Reserve4, Stabilisation;
    TMaStringList Observations;
    std::string NumCapteur = "N/A";
    std::string Reserve5 = "N/A";
    std::string DateEtalonnage = "N/A";
    std::string NumConsole = "N/A";
    std::string Meteo = "Pas de précipitations";
    std::uint8_t TempInfZero = 0;
    std::uint8_t SousNappe = 0;
    std::string Voirie = "Voirie existante";
    std::string Remblai = "Terminé";
    std::uint8_t TypeReseau = 0;
    std::string Ecoulement = "gravitaire";
    std::int32_t NbMesures = 0;
    std::vector<float> Mesures;  // its length is a capacity and may exceed NbMesures

    // Not stored: set by the main window's tree and by the report's page plan.
    std::int32_t IndexNoeud = 0;
    std::int32_t PageRapport = 0;

    TBranchement& Branchement(int i) { return Branchements.at(i - 1); }
    const TBranchement& Branchement(int i) const { return Branchements.at(i - 1); }
    void DimensionneMesures(std::size_t n) { Mesures.resize(n); }
    // NbMesures bounded by the samples actually held: a file may claim more.
    int NbMesuresValides() const;
};

class TCartouche {
public:
    TCartouche();                      // DateDebut today
    explicit TCartouche(const Instant& creation);

    std::string Logo = "LOGODEF.BMP";
    std::string NumDossier, NumSuivi, Reserve1, Reserve2, Commune, Reserve3, Adresse;
    double DateDebut = 0.0;  // days since 30 December 1899
    std::string Client, Objectif;
    std::uint8_t TypeReseau = 0;
    std::string Reserve4 = "PVC";
    std::string Reserve5 = "200";
    std::string Reserve6 = "3.00";
    std::string Reserve7 = "1";
    std::string Reserve8 = "2";
    std::string Reserve9 = "0.00";
    std::string Reserve10 = "0.00";
    std::uint32_t Reserve11 = 0;
    std::uint32_t Reserve12 = 0;
    TMaStringList Reserve13;
    std::string Logo2 = "LOGODEF.BMP";
    std::string MaitreOuvrage, MaitreOeuvre, Entreprise;
    std::string Reserve14, Reserve15;
    std::string Reserve16 = "Correct";
    std::string Reserve17;
    std::uint8_t Reserve18 = 0;
    TMaStringList Remarques;
    std::uint8_t Cofrac = 0;
    std::string NumAccreditation;
    TMaStringList MentionsCofrac;
    std::string LogoSuppl;  // raw bytes of an image file, not text; empty for none
};

// The file-name part of a path written by either system ("C:\x\LOGO.BMP").
std::string NomDeFichier(const std::string& chemin);

}  // namespace qrv
