// The air test run replayed on ticks: verdicts, samples, guidance, console
// bytes, closing, and the readings that stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "airrun.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

const Instant kCreation{2024, 5, 6, 7, 8, 9};
const Instant kEssai{2024, 6, 14, 15, 4, 5};

// A run window without a window: one reading per 200 ms tick.
struct Banc {
    TTest test{kCreation};
    OptionsRun options;
    std::unique_ptr<DeroulementAir> run;
    std::int64_t t = 0;
    std::vector<std::string> octets;  // each console command, as hex

    explicit Banc(const std::string& p0 = "100", const std::string& dp = "15", const std::string& T = "300",
                  bool ng = true, bool debug = false) {
        test.PressionDepart = p0;
        test.ChutePression = dp;
        test.DureeTest = T;
        options.console = DescriptionDe(ng ? TypeDeConsole::BPNG : TypeDeConsole::BP);
        options.modeDebug = debug;
        options.horloge = [] { return kEssai; };
        run = std::make_unique<DeroulementAir>(test, options);
        Note(run->Affiche(t));
    }
    void Note(const SortieRun& s) {
        for (const auto& e : s.evenements)
            if (e.type == Evenement::Type::Console) octets.push_back(OctetsHex(e.texte));
    }
    void Lecture(double p, bool connecte = true) {
        t += kPeriodeTickMs;
        Note(run->Mesure(p, t));
        Note(run->Tick(t, connecte));
    }
    void Lectures(double p, int n) {
        for (int i = 0; i < n && !run->Fermee(); ++i) Lecture(p);
    }
    // A tick with no new reading.
    void TickSeul(bool connecte = true) {
        t += kPeriodeTickMs;
        Note(run->Tick(t, connecte));
    }
    // The section starts empty: the first reading lights the up arrow.
    void Stabilisation() {
        Note(*run->DemarreStabilisation(t, true, std::nullopt));
        Lecture(0.0);
    }
    // Straight into the test phase, waiting for p0.
    void PhaseTest() {
        Stabilisation();
        Lecture(1.1 * std::stod(test.PressionDepart));
        Note(run->Suivant(t, true));
    }
};

// ------------------------------------------------------------- whole tests

struct Profil {
    const char* nom;
    std::string p0, dp;
    std::vector<std::pair<double, int>> lectures;  // the test phase, from its first tick
    std::string_view verdict;
    int nbMesures;
    std::string dureeEffective, pressionFinale;
    double securite;  // the reading that ends the depressurisation
};
void PrintTo(const Profil& p, std::ostream* os) { *os << p.nom; }

class Verdict : public testing::TestWithParam<Profil> {};

TEST_P(Verdict, EnFinDEssaiPuisDepressurisation) {
    const Profil& c = GetParam();
    Banc b(c.p0, c.dp);
    b.PhaseTest();
    for (const auto& [p, n] : c.lectures) b.Lectures(p, n);
    EXPECT_EQ(b.run->PhaseEssai(), 5);
    EXPECT_TRUE(b.run->EnDepressurisation());
    EXPECT_FALSE(b.run->Fermee());
    // One step short of the safe pressure, the wait goes on.
    b.Lecture(c.securite + (std::stod(c.p0) >= 0 ? 0.1 : -0.1));
    EXPECT_TRUE(b.run->EnDepressurisation());
    b.Lecture(c.securite);
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, c.verdict);
    EXPECT_EQ(b.test.NbMesures, c.nbMesures);
    EXPECT_EQ(b.test.DureeEffective, c.dureeEffective);
    EXPECT_EQ(b.test.PressionFinale, c.pressionFinale);
    EXPECT_EQ(b.test.Mesures.size(), 1500u);
    EXPECT_FLOAT_EQ(b.test.Mesures[static_cast<std::size_t>(c.nbMesures - 1)], static_cast<float>(c.lectures.back().first));
}

INSTANTIATE_TEST_SUITE_P(
    Run, Verdict,
    testing::Values(
        // The first tick only sees the pressure come down to p0: 1500 running ticks follow.
        Profil{"tenue_a_95", "100", "15", {{95.0, 1501}}, kConforme, 1500, "300", "95.0", 15},
        Profil{"chute_a_84_9_apres_120_s", "100", "15", {{95.0, 601}, {84.9, 1}}, kNonConforme, 601, "120", "84.9", 15},
        Profil{"exactement_85_reste_dans_la_bande", "100", "15", {{95.0, 1}, {85.0, 1500}}, kConforme, 1500, "300", "85.0", 15},
        Profil{"vide_tenu", "-100", "15", {{-95.0, 1501}}, kConforme, 1500, "300", "-95.0", -5},
        Profil{"vide_qui_remonte_au_dessus_de_moins_85", "-100", "15", {{-95.0, 301}, {-84.9, 1}}, kNonConforme, 301, "60",
               "-84.9", -5},
        Profil{"vide_exactement_moins_85", "-100", "15", {{-95.0, 1}, {-85.0, 1500}}, kConforme, 1500, "300", "-85.0", -5}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Run, EnregistreCeQueLEssaiAFait) {
    Banc b;
    ValeursConsole console{"212-2403", "L12345/78", {2023, 2, 1}, 1.0};
    b.Note(*b.run->DemarreStabilisation(b.t, true, console));
    b.Lecture(0.0);
    EXPECT_EQ(b.test.NumConsole, "212-2403");
    EXPECT_EQ(b.test.NumCapteur, "L12345/78");
    EXPECT_EQ(b.test.DateEtalonnage, "01/02/2023");
    b.Lectures(110.0, 1501);  // the stopwatch starts at the first tick: 1500 ticks later, 300 s
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_EQ(b.test.Stabilisation, "5mn 0s");
    EXPECT_EQ(b.test.DateTest, "14/06/2024");
    EXPECT_EQ(b.test.HeureTest, "15:04:05");
    EXPECT_EQ(b.test.NbMesures, 0);
    EXPECT_EQ(b.run->DureeDecompte(), 300);
    EXPECT_EQ(b.run->LabAttente(), "Démarrage du test à 100.0mB : dépressurisation lente...");
}

TEST(Run, StabilisationDe300SecondesApresLaMontee) {
    Banc b;
    b.Stabilisation();
    b.Lectures(108.0, 50);  // below 108.5 %: the stopwatch waits
    EXPECT_EQ(b.run->PhaseEssai(), 2);
    b.Lectures(109.0, 1500);  // 299.8 s
    EXPECT_EQ(b.run->PhaseEssai(), 2);
    b.Lecture(109.0);
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_TRUE(b.run->AttenteDepart());
    EXPECT_EQ(b.run->Page(), 2);
}

TEST(Run, DejaAuDessusDe108_5PourCentLeChronoNeDemarrePas) {
    Banc b;
    b.Note(*b.run->DemarreStabilisation(b.t, true, std::nullopt));
    b.Lectures(110.0, 1600);  // the up arrow never lit
    EXPECT_EQ(b.run->PhaseEssai(), 2);
    EXPECT_EQ(b.test.Stabilisation, "0mn 0s");
}

TEST(Run, StabilisationInjectee) {
    Banc b;
    b.options.stabilisationS = 10;
    b.run = std::make_unique<DeroulementAir>(b.test, b.options);
    b.run->Affiche(b.t);
    b.Stabilisation();
    b.Lectures(110.0, 50);
    EXPECT_EQ(b.run->PhaseEssai(), 2);
    b.Lecture(110.0);
    EXPECT_EQ(b.run->PhaseEssai(), 4);
}

struct Guidage {
    double p;
    bool monte, descend;
};

TEST(Run, FlechesDeGuidage) {
    // Thresholds 1.05, 1.085, 1.1 and 1.15 times |p0|, for a pressure and a vacuum test.
    const std::vector<Guidage> etapes = {
        {50, true, false},      {104.9, true, false},  {108.4, true, false}, {108.5, false, false},
        {114.9, false, false},  {115.0, false, true},  {110.0, false, true}, {109.9, false, false},
        {105.0, false, false},  {104.9, true, false},
    };
    for (double signe : {1.0, -1.0}) {
        Banc b(signe > 0 ? "100" : "-100");
        b.Stabilisation();
        for (const auto& e : etapes) {
            b.Lecture(signe * e.p);
            EXPECT_EQ(b.run->FlecheMonte(), e.monte) << signe * e.p;
            EXPECT_EQ(b.run->FlecheDescend(), e.descend) << signe * e.p;
        }
    }
}

TEST(Run, SuivantPendantLaStabilisation) {
    Banc b;
    b.Stabilisation();
    b.Lecture(99.9);
    EXPECT_FALSE(b.run->SuivantActif());
    b.Lecture(100.0);
    EXPECT_TRUE(b.run->SuivantActif());
    EXPECT_TRUE(b.run->DemandeConfirmation());
    b.Note(b.run->Suivant(b.t, false));  // "No"
    EXPECT_EQ(b.run->PhaseEssai(), 2);
    EXPECT_EQ(b.run->Page(), 1);
    b.Note(b.run->Suivant(b.t, true));
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_EQ(b.run->Page(), 2);
    EXPECT_FALSE(b.run->SuivantActif());
}

// ------------------------------------------------------------- console bytes

struct Console {
    const char* nom;
    std::string p0;
    bool ng;
    std::vector<std::string> octets;
};
void PrintTo(const Console& c, std::ostream* os) { *os << c.nom; }

class OctetsConsole : public testing::TestWithParam<Console> {};

TEST_P(OctetsConsole, DUnBoutALAutre) {
    const Console& c = GetParam();
    Banc b(c.p0, "15", "300", c.ng);
    b.Stabilisation();
    const double signe = c.p0[0] == '-' ? -1 : 1;
    b.Lectures(signe * 110, 1501);
    b.Lectures(signe * 101, 3);  // still waiting for p0
    b.Lectures(signe * 100, 1501);
    b.Lectures(signe * 50, 3);  // depressurising
    b.Lectures(signe > 0 ? 15 : -5, 1);
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, kConforme);
    EXPECT_EQ(b.octets, c.octets);
}

INSTANTIATE_TEST_SUITE_P(
    Run, OctetsConsole,
    testing::Values(Console{"ng_p0_100", "100", true, {"B9 00 6E", "BA 00 64", "B8", "BB 00 0F", "B8"}},
                    Console{"ng_vide", "-100", true, {"B8"}},
                    Console{"famille_texte", "100", false, {}}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Run, CommandesNG) {
    EXPECT_EQ(OctetsHex(CommandeNG('\xB9', 110)), "B9 00 6E");
    EXPECT_EQ(OctetsHex(CommandeNG('\xB9', 220)), "B9 00 DC");
    EXPECT_EQ(OctetsHex(CommandeNG('\xBA', 300)), "BA 01 2C");
}

// ------------------------------------------------------------- closing

enum class Avant { Rien, Stabilisation, Essai };
struct Fermeture {
    const char* nom;
    Avant avant;
    double p;
    bool stop, question, annule;
    std::string_view verdict;
    bool fermee;  // at once, without a depressurisation to wait for
};
void PrintTo(const Fermeture& f, std::ostream* os) { *os << f.nom; }

class Fermer : public testing::TestWithParam<Fermeture> {};

TEST_P(Fermer, VerdictSelonLaPhase) {
    const Fermeture& c = GetParam();
    Banc b;
    if (c.avant != Avant::Rien) b.Stabilisation();
    if (c.avant == Avant::Essai) {
        b.Lecture(110);
        b.Note(b.run->Suivant(b.t, true));
        b.Lectures(95, 10);
    }
    b.Lecture(c.p);
    EXPECT_EQ(b.run->QuestionFermeture(), c.question);
    b.Note(c.stop ? b.run->Stop(b.t) : b.run->Ferme(b.t, c.annule));
    EXPECT_EQ(b.run->Fermee(), c.fermee);
    if (!c.annule) {
        EXPECT_EQ(b.run->PhaseEssai(), 2);  // Ignore: the run goes on
        return;
    }
    b.Lectures(15, 1);
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Run, Fermer,
    testing::Values(
        Fermeture{"avant_la_stabilisation", Avant::Rien, 0, false, false, true, kNonEffectue, true},
        Fermeture{"stabilisation_sans_pression", Avant::Stabilisation, 5, false, false, true, kPressurisationImpossible, true},
        Fermeture{"stabilisation_sous_pression_ignorer", Avant::Stabilisation, 105, false, true, false, kNonEffectue, false},
        Fermeture{"stabilisation_sous_pression_annuler", Avant::Stabilisation, 105, false, true, true,
                  kPressurisationImpossible, false},
        Fermeture{"essai_sous_pression_annuler", Avant::Essai, 95, false, true, true, kInterruptionOperateur, false},
        Fermeture{"stop_avant_la_stabilisation", Avant::Rien, 0, true, false, true, kInterruptionOperateur, true},
        Fermeture{"stop_pendant_l_essai", Avant::Essai, 95, true, true, true, kInterruptionOperateur, false}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Run, StopPendantLAttenteDeP0NArretePasLeDegonflage) {
    Banc b;
    b.PhaseTest();
    b.Lecture(105);
    b.octets.clear();
    b.Note(b.run->Stop(b.t));
    b.Lectures(90, 3);  // the pressure passes p0 while the console deflates
    b.Lecture(15);
    EXPECT_EQ(b.octets, (std::vector<std::string>{"BB 00 0F", "B8"}));
    EXPECT_EQ(b.test.Resultat, kInterruptionOperateur);
}

// ------------------------------------------------------------- readings that stop

// Gaps in the readings during the test phase, on a console polled every
// `periode` ms: shorter than the limit (20 s, or three periods when longer)
// the test goes on, whatever the link's state meanwhile; longer, it ends
// NON EFFECTUE with the samples kept.
struct Trou {
    const char* nom;
    int periode;     // the link's pause after each reply
    int ticks;       // ticks without a reading
    bool connecte;   // the link's state meanwhile
    bool continue_;  // the test still runs after the gap
};
void PrintTo(const Trou& t, std::ostream* os) { *os << t.nom; }

class TrouDeMesures : public testing::TestWithParam<Trou> {};

TEST_P(TrouDeMesures, NArreteLEssaiQuAuDelaDeLaLimite) {
    const Trou& c = GetParam();
    Banc b;
    b.options.periodeAcquisitionMs = c.periode;
    b.run = std::make_unique<DeroulementAir>(b.test, b.options);
    b.Note(b.run->Affiche(b.t));
    b.PhaseTest();
    b.Lectures(95, 11);
    for (int i = 0; i < c.ticks; ++i) b.TickSeul(c.connecte);
    EXPECT_EQ(b.run->PhaseEssai(), c.continue_ ? 4 : 5);
    // Samples go on through the gap, up to its limit.
    const int limite = std::max(kDelaiSansMesureMs, 3 * c.periode) / kPeriodeTickMs;
    EXPECT_EQ(b.test.NbMesures, 10 + std::min(c.ticks, limite));
    if (c.continue_) {
        b.Lectures(95, 1500);
        EXPECT_EQ(b.test.NbMesures, 1500);
        b.Lecture(15);
        EXPECT_EQ(b.test.Resultat, kConforme);
        EXPECT_TRUE(b.run->Message().empty());
        return;
    }
    EXPECT_EQ(b.test.Resultat, kNonEffectue);
    EXPECT_NE(b.run->Message().find("NON EFFECTUE"), std::string::npos);
    EXPECT_TRUE(b.run->EnDepressurisation());
    b.Lecture(10);
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, kNonEffectue);  // not "CONFORME" at completion
}

INSTANTIATE_TEST_SUITE_P(
    Run, TrouDeMesures,
    testing::Values(Trou{"une_reponse_perdue_liaison_perdue", 100, 8, false, true},
                    Trou{"silence_de_2_5_s", 100, 12, true, true},
                    Trou{"silence_de_12_s_sonde_des_consoles", 100, 60, false, true},
                    Trou{"silence_de_20_s", 100, 100, false, true},
                    Trou{"silence_de_20_2_s", 100, 101, false, false},
                    Trou{"silence_de_25_s", 100, 125, true, false},
                    Trou{"periode_de_8_s_trois_periodes", 8000, 120, true, true},
                    Trou{"periode_de_8_s_au_dela", 8000, 121, true, false}),
    [](const auto& i) { return std::string(i.param.nom); });

// A steady section polled at each acquisition period the options offer,
// with the replies the link brings (one every period plus a reply time):
// CONFORME, every tick sampled.
TEST(Run, PeriodesDAcquisition) {
    for (const int periode : {100, 1000, 3000, 5000}) {
        SCOPED_TRACE(periode);
        Banc b("100", "15", "60");
        b.options.periodeAcquisitionMs = periode;
        b.run = std::make_unique<DeroulementAir>(b.test, b.options);
        b.Note(b.run->Affiche(b.t));
        b.PhaseTest();
        const std::int64_t cycle = periode + 50;
        std::int64_t prochaine = b.t;
        for (int i = 0; i < 2000 && !b.run->Fermee(); ++i) {
            if (b.t >= prochaine) {
                b.Lecture(b.run->PhaseEssai() == 5 ? 15 : 95);
                prochaine += cycle;
            } else {
                b.TickSeul();
            }
        }
        EXPECT_EQ(b.test.Resultat, kConforme);
        EXPECT_EQ(b.test.NbMesures, 300);
    }
}

// The end of the test time waits for a reading younger than a period plus
// the reply wait, within the gap limit, and decides on it.
TEST(Run, PasDeVerdictSurUneMesurePerimee) {
    Banc b("100", "15", "10");
    b.PhaseTest();
    b.Lectures(95, 42);  // the first tick only starts the time: 41 samples
    for (int i = 0; i < 8; ++i) b.TickSeul();  // 1.6 s: a period and the reply wait, still current
    EXPECT_EQ(b.test.NbMesures, 49);
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    b.TickSeul();  // the last tick, on a reading 1.8 s old
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_EQ(b.test.NbMesures, 49);
    b.Lecture(84.0);  // the fresh reading decides
    EXPECT_EQ(b.test.NbMesures, 50);
    EXPECT_EQ(b.test.Resultat, kNonConforme);
    EXPECT_EQ(b.test.PressionFinale, "84.0");
}

// After every reconnection the console, identified again and so stopped,
// gets the order of the phase it is in.
TEST(Run, OrdreRenvoyeApresReconnexion) {
    struct Cas {
        const char* nom;
        std::string p0;
        bool ng;
        int etape;  // 0 before the run, 1 stabilisation, 2 waiting for p0, 3 test, 4 depressurisation
        std::vector<std::string> octets;
    };
    for (const Cas& c : {Cas{"avant", "100", true, 0, {}}, Cas{"stabilisation", "100", true, 1, {"B9 00 6E"}},
                         Cas{"attente_de_p0", "100", true, 2, {"BA 00 64"}}, Cas{"essai", "100", true, 3, {}},
                         Cas{"depressurisation", "100", true, 4, {"BB 00 0F"}},
                         Cas{"famille_texte", "100", false, 4, {}}, Cas{"vide", "-100", true, 4, {}}}) {
        SCOPED_TRACE(c.nom);
        Banc b(c.p0, "15", "300", c.ng);
        const double signe = c.p0[0] == '-' ? -1 : 1;
        if (c.etape >= 1) b.Stabilisation();
        if (c.etape >= 2) {
            b.Lecture(signe * 110);
            b.Note(b.run->Suivant(b.t, true));
        }
        if (c.etape >= 3) b.Lectures(signe * 95, 2);
        if (c.etape >= 4) b.Note(b.run->Stop(b.t));
        b.octets.clear();
        b.Note(b.run->Reconnexion(b.t));
        EXPECT_EQ(b.octets, c.octets);
    }
}

// A depressurisation whose readings no longer fall: the way out is offered
// after 30 s, and only then.
TEST(Run, PressionQuiNeBaissePlusPendantLaDepressurisation) {
    Banc b;
    b.PhaseTest();
    b.Lectures(95, 11);
    b.Note(b.run->Stop(b.t));
    b.Lecture(80);  // falling
    const std::int64_t baisse = b.t;
    for (int i = 0; i < 150; ++i) b.Lecture(80 - 0.4 * (i % 2));  // noise, no fall
    EXPECT_EQ(b.t - baisse, 30000);
    EXPECT_FALSE(b.run->SortieProposee(b.t));
    b.Lecture(80);
    EXPECT_TRUE(b.run->PressionBloquee(b.t));
    EXPECT_FALSE(b.run->AttenteSansLecture(b.t));
    b.Note(b.run->TermineAttente(b.t));
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, kInterruptionOperateur);
}

// The section counts as under pressure above the safe pressure of the
// settings, the one the depressurisation brings it back to.
TEST(Run, SousPressionAuDessusDeLaPressionDeSecurite) {
    for (const auto& [securite, p, sous] :
         std::vector<std::tuple<int, double, bool>>{{15, 15.0, false}, {15, 15.1, true}, {15, 12.0, false},
                                                    {20, 20.0, false}, {20, 20.1, true}, {5, 5.1, true}}) {
        Banc b;
        b.options.pressionMaxDegonflage = securite;
        b.run = std::make_unique<DeroulementAir>(b.test, b.options);
        b.Note(b.run->Affiche(b.t));
        b.Lecture(p);
        EXPECT_EQ(b.run->SousPression(), sous) << securite << " " << p;
        EXPECT_EQ(b.run->QuestionFermeture(), sous) << securite << " " << p;
    }
}

// What a run stores is one run's figures: a run started again clears the
// earlier one's samples, duration and time, even when it stops before its
// test phase.
TEST(Run, UnRunRecommenceNeGardeRienDuPrecedent) {
    Banc b;
    b.test.NbMesures = 3;
    b.test.Mesures = {95, 95, 95};
    b.test.DureeEffective = "300";
    b.test.PressionFinale = "95.0";
    b.test.DateTest = "01/01/2020";
    b.test.HeureTest = "08:00:00";
    b.test.Stabilisation = "5mn 0s";
    EXPECT_FALSE(b.run->Demarre());
    b.Stabilisation();
    EXPECT_TRUE(b.run->Demarre());
    b.Lecture(5);
    b.Note(b.run->Ferme(b.t));
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, kPressurisationImpossible);
    EXPECT_EQ(b.test.NbMesures, 0);
    EXPECT_TRUE(b.test.Mesures.empty());
    EXPECT_EQ(b.test.DureeEffective, "");
    EXPECT_EQ(b.test.PressionFinale, "5.0");
    EXPECT_EQ(b.test.DateTest, "14/06/2024");
    EXPECT_EQ(b.test.HeureTest, "15:04:05");
    EXPECT_EQ(b.test.Stabilisation, "0mn 0s");
}

TEST(Run, LeModeDebugNeSurveillePasLaLiaison) {
    Banc b("100", "15", "300", false, true);
    b.PhaseTest();
    b.Lectures(95, 11);
    b.Lecture(95, false);
    for (int i = 0; i < 30; ++i) b.TickSeul(false);
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_TRUE(b.run->Message().empty());
}

TEST(Run, DixSecondesSansMesurePendantLaDepressurisation) {
    Banc b;
    b.PhaseTest();
    b.Lectures(95, 11);
    b.Lecture(80);  // out of the band
    EXPECT_TRUE(b.run->EnDepressurisation());
    const std::int64_t derniere = b.t;
    b.octets.clear();
    EXPECT_FALSE(b.run->AttenteSansLecture(derniere + 10000));
    b.Note(b.run->TermineAttente(derniere + 10000));
    EXPECT_TRUE(b.run->EnDepressurisation());
    EXPECT_TRUE(b.run->AttenteSansLecture(derniere + 10200));
    b.Note(b.run->TermineAttente(derniere + 10200));
    EXPECT_TRUE(b.run->Fermee());
    EXPECT_EQ(b.test.Resultat, kNonConforme);
    // The completion deflates once more and waits no more; the console is never told to stop.
    EXPECT_EQ(b.octets, (std::vector<std::string>{"BB 00 0F"}));
}

// ------------------------------------------------------------- durations with decimals

struct Duree {
    std::string T, stocke;
    int ticks;
};

TEST(Run, DureeEntiereCommeLeDossier) {
    for (const Duree& d : {Duree{"300", "300", 1500}, Duree{"2.5", "2", 10}, Duree{"3.5", "4", 20}, Duree{"0.4", "1", 5}}) {
        Banc b("100", "15", d.T);
        b.PhaseTest();
        b.Lectures(95, d.ticks);  // the first tick only starts the time
        EXPECT_EQ(b.run->PhaseEssai(), 4) << d.T;
        b.Lecture(95);
        EXPECT_EQ(b.run->PhaseEssai(), 5) << d.T;
        EXPECT_EQ(b.test.DureeTest, d.stocke);
        EXPECT_EQ(b.test.Mesures.size(), static_cast<std::size_t>(d.ticks));
        EXPECT_EQ(b.test.NbMesures, d.ticks);
        EXPECT_EQ(b.test.DureeEffective, d.stocke);
    }
}

// ------------------------------------------------------------- dial and texts

struct Cadran {
    const char* methode;
    double p0, dp;
    double min, max;
    int graduations, etiquettes, zone1, zone2;
    CouleurCadran bas;
};

TEST(Run, EchelleDuCadran) {
    for (const Cadran& c : {
             Cadran{"10mB-7,5mB", 10, 2.5, 5.5, 12, 130, 13, 31, 39, kCadranRouge},
             Cadran{"50mB-40mB", 50, 10, 35, 55, 100, 10, 25, 50, kCadranRouge},
             Cadran{"100mB-85mB", 100, 15, 80, 110, 120, 12, 17, 50, kCadranRouge},
             Cadran{"200mB-185mB", 200, 15, 175, 220, 90, 9, 22, 34, kCadranRouge},
             Cadran{"Non Standard", 100, 15, 75, 110, 100, 10, 29, 42, kCadranRouge},
             Cadran{"Non Standard", 10, 2.5, 0, 11, 100, 10, 68, 23, kCadranRouge},
             Cadran{"Non Standard", -100, 15, -110, -75, 100, 10, 29, 43, kCadranOrange},
             Cadran{"Non Standard", 0, 15, -5, 0, 100, 10, 100, 300, kCadranOrange},
         }) {
        const EchelleCadran e = EchelleDuCadran(c.methode, c.p0, c.dp);
        SCOPED_TRACE(std::string(c.methode) + " " + std::to_string(c.p0));
        EXPECT_DOUBLE_EQ(e.minimum, c.min);
        EXPECT_DOUBLE_EQ(e.maximum, c.max);
        EXPECT_EQ(e.graduations, c.graduations);
        EXPECT_EQ(e.etiquettes, c.etiquettes);
        EXPECT_EQ(e.zone1, c.zone1);
        EXPECT_EQ(e.zone2, c.zone2);
        EXPECT_EQ(e.couleurs[0], c.bas);
        EXPECT_EQ(e.aiguilleEnBas, c.p0 >= 0);
    }
}

// A failed test never prints a final pressure at or beyond its limit, a
// passed one never short of it.
TEST(Run, PressionFinaleDuCoteDuVerdict) {
    struct Cas {
        double p, pL;
        bool conforme;
        const char* texte;
    };
    for (const Cas& c : {Cas{84.97, 85, false, "84.9"}, Cas{84.9, 85, false, "84.9"}, Cas{84.5, 85, false, "84.5"},
                         Cas{84.999, 85, false, "84.9"}, Cas{-84.97, -85, false, "-84.9"},
                         Cas{85.0, 85, true, "85.0"}, Cas{95.04, 85, true, "95.0"}, Cas{84.951, 84.951, true, "85.0"},
                         Cas{84.944, 84.941, true, "85.0"}, Cas{-84.944, -84.941, true, "-85.0"},
                         Cas{7.47, 7.5, false, "7.4"}}) {
        EXPECT_EQ(TextePressionFinale(c.p, c.pL, c.conforme), c.texte) << c.p << " " << c.pL;
    }
}

// What the run refuses to start on, with the reason for the operator.
TEST(Run, ParametresQueLeRunRefuse) {
    struct Cas {
        std::string p0, dp, T;
        const char* raison;  // a word of the message, or nullptr when accepted
    };
    for (const Cas& c : {Cas{"100", "15", "300", nullptr}, Cas{"100", "15", "86400", nullptr},
                         Cas{"100", "15", "86401", "24 heures"}, Cas{"100", "15", "1e9", "24 heures"},
                         Cas{"100", "15", "0", "24 heures"}, Cas{"100", "15", "-5", "24 heures"},
                         Cas{"100", "15", "0.4", nullptr}, Cas{"100000", "15", "300", nullptr},
                         Cas{"100001", "15", "300", "console"}, Cas{"-1000000", "15", "300", "console"},
                         Cas{"100", "-1", "300", "négative"}, Cas{"abc", "15", "300", "nombres"}}) {
        TTest t{kCreation};
        t.PressionDepart = c.p0;
        t.ChutePression = c.dp;
        t.DureeTest = c.T;
        const auto erreur = ErreurParametres(t);
        SCOPED_TRACE(c.p0 + " " + c.dp + " " + c.T);
        if (!c.raison) {
            EXPECT_FALSE(erreur) << *erreur;
        } else {
            ASSERT_TRUE(erreur);
            EXPECT_NE(erreur->find(c.raison), std::string::npos) << *erreur;
        }
    }
}

// A value no console reads is no reading: the pressure and the gap stay.
TEST(Run, LecturesAbsurdesIgnorees) {
    Banc b;
    b.PhaseTest();
    b.Lectures(95, 11);
    for (const double p : {1e308, -1e308, std::nan(""), HUGE_VAL, 100000.5}) {
        b.t += kPeriodeTickMs;
        b.Note(b.run->Mesure(p, b.t));
        b.Note(b.run->Tick(b.t));
        EXPECT_EQ(b.run->PressionActuelle(), 95.0) << p;
    }
    EXPECT_EQ(b.run->PhaseEssai(), 4);
    EXPECT_EQ(TextePression(1e308), "100000.0");
    EXPECT_EQ(TextePression(std::nan("")), "0.0");
}

TEST(Run, TextePression) {
    for (const auto& [p, texte] : std::vector<std::pair<double, std::string>>{
             {95, "95.0"}, {84.9, "84.9"}, {-85, "-85.0"}, {84.25, "84.3"}, {-84.25, "-84.3"},
             {84.75, "84.8"}, {-0.04, "0.0"}, {12345.6, "12346.0"}}) {
        EXPECT_EQ(TextePression(p), texte) << p;
    }
}

}  // namespace
}  // namespace qrv
