#pragma once
// Dossiers made in the test, exported with the report engine into a scratch
// folder, then read back with poppler.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "dossiertemp.h"
#include "exportpdf.h"
#include "lecturepdf.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"
#include "vocabulaire.h"

namespace qrv::test {

class ExportPdf : public DossierTemporaire {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nom[] = "test";
        static char* argv[] = {nom, nullptr};
        new QGuiApplication(argc, argv);  // lives as long as the process
    }

    // A dossier of a known day with its cover filled in, no test yet.
    static TRapport Dossier() {
        TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
        r.MargeGauche = 10, r.MargeHaute = 10;
        r.Entete1 = "Société d'essais", r.Entete2 = "1 rue de l'Eau", r.Entete3 = "Tél. 01 02 03 04 05";
        TCartouche& c = r.Cartouche;
        c.NumDossier = "2026-77", c.Commune = "Voiron", c.Adresse = "Rue des Prés";
        c.MaitreOuvrage = "Ville de Voiron", c.MaitreOeuvre = "BET Alpes", c.Entreprise = "Giraud TP";
        c.Client = "Ville de Voiron", c.Objectif = "Réception";
        return r;
    }
    // An air pipe test passed in 300 s with its samples.
    static TTest& AjouteEssai(TRapport& r, std::string_view type = kAirCanalisation, std::string_view methode = kMethodeLC,
                              std::string_view resultat = kConforme) {
        TTest& t = r.AjouteTest();
        t.TypeTest = type, t.Methode = methode, t.Resultat = resultat;
        t.DateTest = "16/11/2026", t.Regard1 = "R1", t.Regard2 = "R2", t.RefBranchement = "B1";
        t.DureeTest = "300", t.DureeEffective = "300", t.PressionFinale = "98.2";
        t.NbMesures = 1500;
        t.Mesures.assign(1501, 0.0f);
        for (int i = 0; i <= 1500; ++i) t.Mesures[i] = 100.0f - 2.0f * static_cast<float>(i) / 1500;
        return t;
    }

    LecturePdf Exporte(TRapport& r, const std::string& nom = "RAPPORT.pdf") {
        ProgressionMuette muette;
        const DemandeExport demande{Chemin(nom), 0, 0, "Quorvel 2", "ESSAI.QRV"};
        EXPECT_TRUE(ExporteRapportPdf(r, reglages_, QRV_BIN, demande, muette));
        return LecturePdf(Chemin(nom));
    }

    Reglages reglages_;
};

// Positions read back agree with the layout to a fraction of a millimetre.
inline constexpr double kTolerance = 2.5;

}  // namespace qrv::test
