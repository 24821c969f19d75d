#pragma once
// The air test run as a state machine: the run window's timers and buttons
// call it, it writes the test record and says what to show and what to send
// to the console. Time comes in with every call, in milliseconds of a clock
// of the caller's choosing (the window's monotonic clock, or ticks x 200 ms
// in a replay), so a 30-minute test replays in milliseconds.
//
// The depressurisation is a state here, not a wait: while it lasts the caller
// shows the emergency window and keeps calling Mesure() and Tick(); the run
// carries on with what followed it once the pressure is safe.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "etalon.h"
#include "test.h"
#include "texte.h"
#include "typesconsole.h"

namespace qrv {

class Liaison;

inline constexpr int kPeriodeTickMs = 200;
inline constexpr int kMesuresParSeconde = 5;
inline constexpr int kStabilisationS = 300;
inline constexpr int kStabilisationDebugS = 10;
// During the test phase, a gap in the readings ends the test only when it
// lasts longer than this, or than three acquisition periods when that is
// longer (not in debug mode). A lost reply costs the link a whole probe cycle
// of the four console types, about 8 s, and a second one during it as much
// again: such gaps must not cost the operator the test.
inline constexpr int kDelaiSansMesureMs = 20000;
// During a depressurisation, after this long without a reading, or this long
// without the pressure falling, the operator may end the wait.
inline constexpr int kDelaiDepressurisationMs = 10000;
inline constexpr int kDelaiSansBaisseMs = 30000;
// A fall smaller than this is console noise, not a deflation.
inline constexpr double kBaisseSensibleMb = 0.5;
// The longest test the run accepts: a whole day.
inline constexpr int kDureeMaxS = 24 * 3600;

// Nearest integer, halves to the even neighbour.
long long ArrondiPairLong(double v);

// A pressure in fixed notation with one decimal, at most 5 significant digits
// ("95.0", "-84.9", "12346.0").
std::string TextePression(double p);

// The final pressure of a test beside its verdict: rounded as TextePression,
// except where that would contradict the verdict against the limit pL. A
// failed test never reads at or beyond its limit (84.97 under an 85 limit is
// "84.9", not "85.0"); a passed one never reads short of it.
std::string TextePressionFinale(double p, double pL, bool conforme);

// Three command bytes of the byte family: the command, then value div 256
// and value mod 256.
std::string CommandeNG(char commande, long long valeur);

// Bytes for the operator and the logs: upper-case hexadecimal separated by
// blanks ("B9 00 6E").
std::string OctetsHex(std::string_view octets);

// ---------------------------------------------------------------- dial scale
struct CouleurCadran {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const CouleurCadran&, const CouleurCadran&) = default;
};
inline constexpr CouleurCadran kCadranRouge{255, 0, 0};
inline constexpr CouleurCadran kCadranVert{0, 242, 0};
inline constexpr CouleurCadran kCadranOrange{255, 164, 72};
inline constexpr CouleurCadran kCadranAmbre{255, 191, 0};

struct EchelleCadran {
    double minimum = 0, maximum = 0;
    int graduations = 100, etiquettes = 10;
    int zone1 = 0, zone2 = 0;                 // widths in % of the scale, from the low end
    std::array<CouleurCadran, 3> couleurs{};  // low zone, middle zone, high zone
    bool aiguilleEnBas = true;                // where the needle rests: low end for a pressure test
};

// The dial of a method; "Non Standard" and any unknown method get a scale
// computed from p0 and the tolerated drop.
EchelleCadran EchelleDuCadran(std::string_view methode, double p0, double dp);

// ---------------------------------------------------------------- the run
struct ParametresEssai {
    double p0 = 0, dp = 0, pL = 0;
    double T = 0;  // seconds, as stored
};
// p0, Δp and T of the record; nullopt when one of them is not a number.
std::optional<ParametresEssai> LitParametres(const TTest& test);
// Why the record cannot be run, for the operator (a pressure or a drop no
// console reads, a duration of no time or of more than a day); nullopt when
// it can.
std::optional<std::string> ErreurParametres(const TTest& test);

// Verdict written when the run is closed in a given phase (nullopt: unchanged).
std::optional<std::string_view> VerdictDeFermeture(int phase);

struct OptionsRun {
    // The console the run talks to, a row of the table of console types: the
    // run drives it with the byte family's orders when the row says so. By
    // default a console of the byte family, as a replay assumes.
    std::reference_wrapper<const DescriptionConsole> console = DescriptionDe(TypeDeConsole::BPNG);
    bool modeDebug = false;        // readings from the slider: no link checks
    int stabilisationS = 0;        // 0: 300 s, or 10 s in debug mode
    std::int32_t pressionMaxDegonflage = 15;  // safe pressure of a pressure test
    int periodeAcquisitionMs = 100;           // the link's pause after each reply
    int attenteReponseMs = 1500;              // how long the link waits for a reply
    std::function<Instant()> horloge = Maintenant;  // date and time of the test
};

// The options of a live run on `liaison`, as it is now: its console's type,
// its poll period and reply wait; the safe pressure comes from the settings.
OptionsRun OptionsDuLien(const Liaison& liaison, std::int32_t pressionMaxDegonflage);

struct Evenement {
    enum class Type { Phase, FlecheMonte, FlecheDescend, Console, Resultat, Depressurisation };
    Type type;
    int phase = 0;        // Phase
    bool actif = false;   // arrows on, depressurisation start
    std::string texte;    // Console: the bytes; Resultat: the verdict
};

// An event as the command-line tools print it: "phase 4", "fleche-monte on",
// "console B9 00 6E", "resultat CONFORME", "depressurisation debut".
std::string DecritEvenement(const Evenement& e);

// What one call produced.
struct SortieRun {
    std::vector<Evenement> evenements;
    std::string aEnvoyer;           // bytes for the console, in order
    bool redessineCourbe = false;   // clear the live curve and draw it again
};

enum class CouleurBarre { Neutre, Verte, Ambre, Rouge };

class DeroulementAir {
public:
    DeroulementAir(TTest& test, OptionsRun options);

    // FormShow: the record's verdict becomes "NON EFFECTUE", phase 0, the
    // current pressure 0.
    SortieRun Affiche(std::int64_t maintenant);

    // A reading arrived from the console (or the debug slider moved). A
    // value no console reads (not finite, beyond kPressionLisibleMaxMb) is
    // not a reading.
    SortieRun Mesure(double pression, std::int64_t maintenant);
    // The 200 ms run tick. `connecte`: the console link is established. A
    // lost link only shows; the readings' gap decides the test's fate.
    SortieRun Tick(std::int64_t maintenant, bool connecte = true);
    // The link came back: the console was identified again, which stopped
    // whatever it was doing. The order of the current phase goes again.
    SortieRun Reconnexion(std::int64_t maintenant);
    // The link's state, as it changes between ticks.
    void FixeConnecte(bool connecte) { connecte_ = connecte; }

    // "Pressurisation & stabilisation". Refused (nullopt) without a link
    // unless in debug mode, or while the button is disabled. `console`: the
    // identity copied into the record, if any.
    std::optional<SortieRun> DemarreStabilisation(std::int64_t maintenant, bool connecte,
                                                  const std::optional<ValeursConsole>& console);

    // "Suivant" of page 1: enabled only in phases 2 and 3 at p0 or beyond.
    bool SuivantActif() const;
    // Phase 2 needs the operator's Yes to the question of DemandeConfirmation().
    bool DemandeConfirmation() const { return phase_ == 2; }
    // Starts the test phase (the window checks SuivantActif() first; a replay
    // may start it from phase 0). Refused in phase 2 without the Yes.
    SortieRun Suivant(std::int64_t maintenant, bool confirme);
    // STOP: depressurisation, then phase 1 and the window closes.
    SortieRun Stop(std::int64_t maintenant);

    // Closing the window: QuestionFermeture() says whether to ask the
    // Cancel/Ignore question; Ferme(annule=false) is "Ignore".
    bool QuestionFermeture() const { return sousPression_ && phase_ != 5; }
    SortieRun Ferme(std::int64_t maintenant, bool annule = true);

    // The emergency window's way out, accepted only while the wait may be
    // stuck: no reading for kDelaiDepressurisationMs, or readings that have
    // not fallen for kDelaiSansBaisseMs.
    bool AttenteSansLecture(std::int64_t maintenant) const;
    bool PressionBloquee(std::int64_t maintenant) const;
    bool SortieProposee(std::int64_t maintenant) const {
        return AttenteSansLecture(maintenant) || PressionBloquee(maintenant);
    }
    SortieRun TermineAttente(std::int64_t maintenant);

    // The indicator tick: countdowns from the stopwatch.
    void Indicateur(std::int64_t maintenant);

    // State.
    int PhaseEssai() const { return phase_; }
    bool SousPression() const { return sousPression_; }
    bool AttenteDepart() const { return attenteDepart_; }
    std::int64_t TempsEcoule() const { return tempsEcoule_; }
    // The run was started ("Pressurisation & stabilisation" accepted): the
    // record holds this run's figures.
    bool Demarre() const { return demarre_; }
    // The pressure shown is not current: the link is lost, or the last
    // reading is older than a poll period plus the reply wait. The window
    // then shows no pressure and no guidance.
    bool LectureInterrompue(std::int64_t maintenant) const;
    int DureeDecompte() const { return dureeDecompte_; }
    int Page() const { return page_; }
    bool Fermee() const { return fermee_; }
    bool EnDepressurisation() const { return depressurisation_.has_value(); }
    double PressionActuelle() const { return pression_; }
    const ParametresEssai& Parametres() const { return param_; }
    bool Termine() const { return termine_; }  // the wizard's finished state

    // What the window shows.
    bool FlecheMonte() const { return flecheMonte_; }
    bool FlecheDescend() const { return flecheDescend_; }
    bool BtnStabilisationActif() const { return btnStabilisation_; }
    const std::string& LEDLabel1() const { return led1_; }
    const std::string& LEDLabel2() const { return led2_; }
    std::string LEDPression() const;  // "%7.1f"
    bool LabAttenteVisible() const { return labAttenteVisible_; }
    const std::string& LabAttente() const { return labAttente_; }
    CouleurBarre Barre() const { return barre_; }
    double BarreMin() const { return barreMin_; }
    double BarreMax() const { return barreMax_; }
    const EchelleCadran& Cadran() const { return cadran_; }
    // Why the test phase was ended without a verdict, for the operator; empty otherwise.
    const std::string& Message() const { return message_; }

private:
    enum class Suite { FinTick, Completion, Stop, Fermeture };
    struct Depressurisation {
        Suite suite;
        bool ticksSuspendus;  // started from a tick: the ticks that fall due are dropped
    };
    class Chrono {
    public:
        void Demarre(std::int64_t t);
        void Arrete(std::int64_t t);
        void RemetAZero(std::int64_t t);  // keeps running when it ran
        bool EnMarche() const { return enMarche_; }
        std::int64_t Ms(std::int64_t t) const { return cumul_ + (enMarche_ ? t - debut_ : 0); }
        int Secondes(std::int64_t t) const { return static_cast<int>(Ms(t) / 1000); }
        std::string Texte(std::int64_t t) const;  // "%dmn %ds"

    private:
        bool enMarche_ = false;
        std::int64_t debut_ = 0, cumul_ = 0;
    };

    void FixePhase(int phase);
    void FixeFlecheMonte(bool on);
    void FixeFlecheDescend(bool on);
    void FixeResultat(std::string_view verdict);
    void Envoie(char commande, std::optional<long long> valeur = std::nullopt);
    SortieRun Rend();

    bool TickStabilisation(std::int64_t t);
    bool TickEssai(std::int64_t t);
    bool MesurePerimee(std::int64_t t) const;
    std::int64_t DelaiSansMesure() const;
    void Rafraichit(std::int64_t t);
    void PasseALaPhaseTest(std::int64_t t);
    void Completion(std::int64_t t);
    void Depressuriser(std::int64_t t, Suite suite, bool ticksSuspendus);
    bool AttenteNecessaire() const;
    void VerifieDepressurisation(std::int64_t t);
    void FinDepressurisation(std::int64_t t, bool envoieStop);
    void Suivre(std::int64_t t, Suite suite);
    void Fermeture(std::int64_t t);
    void LecturesInterrompues(std::int64_t t);
    // The run drives the console: one the byte family's orders drive, on a
    // pressure test.
    bool Pilote() const { return options_.console.get().piloteeParOrdres && param_.p0 >= 0; }
    double SeuilSecurite() const;

    TTest& test_;
    OptionsRun options_;
    ParametresEssai param_;
    SortieRun sortie_;

    int phase_ = 0;
    bool sousPression_ = false;
    bool attenteDepart_ = false;
    std::int64_t tempsEcoule_ = 0;  // hundredths of a second
    int dureeDecompte_ = 0;
    int room_ = 0;         // samples the store was sized for
    int ticksEssai_ = 0;   // ticks the test phase lasts: T x 5
    Chrono chrono_;
    double pression_ = 0.0;
    std::int64_t derniereMesure_ = 0;
    bool connecte_ = true;
    bool demarre_ = false;
    double plusBasse_ = 0.0;          // during a depressurisation: the lowest |p| seen
    std::int64_t derniereBaisse_ = 0;  // when it was last lower
    std::optional<Depressurisation> depressurisation_;
    bool attenteAbandonnee_ = false;
    bool lecturesPerdues_ = false;
    bool termine_ = false;
    bool fermee_ = false;
    int page_ = 1;

    bool flecheMonte_ = false, flecheDescend_ = false;
    bool btnStabilisation_ = true;
    std::string led1_ = "00:00", led2_ = "00:00";
    bool labAttenteVisible_ = false;
    std::string labAttente_;
    CouleurBarre barre_ = CouleurBarre::Neutre;
    double barreMin_ = 0, barreMax_ = 0;
    EchelleCadran cadran_;
    std::string message_;
};

}  // namespace qrv
