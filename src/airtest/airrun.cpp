/*
 * Drives one air pressure test as a state machine fed by its caller. Affiche resets the display
 * and DemarreStabilisation starts phase 2. Periodic Tick calls, with times in milliseconds, then
 * move the run through stabilisation (2), a passing phase 3, the timed test (4) and its end (5),
 * while Mesure feeds in readings. Every public entry returns a SortieRun gathered in sortie_ by
 * the Fixe helpers and Envoie, which Rend hands over and empties. Completion, STOP and closing
 * under pressure go through Depressuriser, which can hold the run until the pressure is back
 * within the safety threshold; Suivre then applies the pending step.
 */
#include "airrun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue.h"
#include "liaison.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// The largest store the run sizes: a whole day of samples. A duration typed
// beyond it still runs, its later samples are not kept.
constexpr long long kMaxMesures = 24LL * 3600 * kMesuresParSeconde;

constexpr double kSeuilSousVide = -5.0;        // mbar, vacuum test: its safe pressure

// A whole number toward zero, kept in a range any command or counter holds.
long long Tronque(long double v) { return static_cast<long long>(std::clamp(v, -1e15L, 1e15L)); }

// The factors applied to p0 are taken in extended precision, so that 1.1 x
// -100 is -110 and not a hair below it.
long double Fois(long double facteur, double p) { return facteur * static_cast<long double>(p); }

// A negative remainder shows as 00:00, and 125 s shows as 02:05. Minutes are not capped, so 6000 s
// shows as 100:00.
std::string Decompte(int secondes) {
    secondes = std::max(secondes, 0);
    char b[32];
    std::snprintf(b, sizeof b, "%2.2d:%2.2d", secondes / 60, secondes % 60);
    return b;
}

// The delay is shown in whole seconds, truncated, so 9500 ms shows as 9.
std::string MessageSansMesure(std::int64_t delaiMs) {
    return "Le testeur ne transmet plus de mesure de pression depuis plus de " + std::to_string(delaiMs / 1000) +
           " secondes.\r\nL'essai est arrêté et reste NON EFFECTUE ; les mesures déjà prises sont conservées.";
}

// Rejects NaN, infinities and any magnitude beyond what a console can show.
bool Lisible(double p) { return std::isfinite(p) && std::fabs(p) <= kPressionLisibleMaxMb; }

}  // namespace

long long ArrondiPairLong(double v) {
    // For example, 2.5 gives 2 and 3.5 gives 4. The clamp keeps the cast into long long in range.
    const double r = std::nearbyint(std::clamp(v, -1e15, 1e15));  // the default mode rounds halves to even
    return static_cast<long long>(r);
}

std::string TextePression(double p) {
    // A non-finite value prints as 0.0 rather than as nan or inf.
    if (!std::isfinite(p)) return "0.0";
    p = std::clamp(p, -kPressionLisibleMaxMb, kPressionLisibleMaxMb);
    char b[64];
    const double a = std::fabs(p);
    if (a >= 1e4) {
        // Five significant digits leave no decimal: halves away from zero.
        std::snprintf(b, sizeof b, "%.0f.0", std::round(p));
    } else {
        // Exact halves of the first decimal (x.25, x.75) go away from zero;
        // any other value rounds to its nearest, exactly.
        const double q = p * 4.0;
        // q is whole and odd exactly when p ends in .25 or .75. For example, 1.25 gives q = 5, so
        // 12.5 is rounded to 13 and the text is 1.3; -1.25 gives -1.3.
        const bool moitie = q == std::floor(q) && std::fmod(q, 2.0) != 0.0;
        std::snprintf(b, sizeof b, "%.1f", moitie ? std::round(p * 10.0) / 10.0 : p);
    }
    std::string s = b;
    // A value that rounds to zero from below, such as -0.04, would print as -0.0, so the sign is
    // removed.
    if (s.rfind("-0.0", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string TextePressionFinale(double p, double pL, bool conforme) {
    std::string s = TextePression(p);
    const double lu = std::fabs(LitNombre(s).value_or(p)), limite = std::fabs(pL), a = std::fabs(p);
    // If the rounded text already reads on the verdict's side of the limit (at or beyond it for a
    // pass, short of it for a failure), it is kept as it is.
    if (conforme ? lu >= limite : lu < limite) return s;
    // Tenths toward the verdict's side of the limit, the sign kept.
    const double dixiemes = conforme ? std::ceil(a * 10.0 - 1e-9) : std::floor(a * 10.0 + 1e-9);
    return TextePression(std::copysign(dixiemes / 10.0, p));
}

// The value is sent as two bytes, high byte first: 1100 gives 0x04 then 0x4C.
std::string CommandeNG(char commande, long long valeur) {
    std::string s(1, commande);
    s += static_cast<char>(static_cast<unsigned char>((valeur / 256) & 0xFF));
    s += static_cast<char>(static_cast<unsigned char>((valeur % 256) & 0xFF));
    return s;
}

// The bytes are written as uppercase hex separated by spaces; 'A' followed by a carriage return
// gives "41 0D".
std::string OctetsHex(std::string_view octets) {
    std::string s;
    for (unsigned char c : octets) {
        char b[4];
        std::snprintf(b, sizeof b, "%s%02X", s.empty() ? "" : " ", c);
        s += b;
    }
    return s;
}

EchelleCadran EchelleDuCadran(std::string_view methode, double p0, double dp) {
    EchelleCadran e;
    e.aiguilleEnBas = p0 >= 0;
    // A method with its own dial scale uses that scale unchanged; the scale computed below applies
    // only otherwise.
    if (const MethodeEssai* m = MethodeDe(methode); m && m->cadran) {
        const EchelleMethode& l = *m->cadran;
        e.minimum = l.minimum;
        e.maximum = l.maximum;
        e.graduations = l.graduations;
        e.etiquettes = l.etiquettes;
        e.zone1 = l.rouge;
        e.zone2 = l.vert;
        e.couleurs = {kCadranRouge, kCadranVert, kCadranOrange};
        return e;
    }
    // Zone widths are percentages of the dial's span, rounded half to even.
    auto pourcent = [&](double v) { return static_cast<int>(ArrondiPairLong(v * 100.0 / (e.maximum - e.minimum))); };
    // Pressure example, with p0 = 100 and dp = 10: minimum 80, maximum 110, span 30. zone1 is
    // 10/30, about 33 %, in red below the limit; zone2 is 67 − 33 = 34 in green up to p0; orange
    // lies above that.
    if (p0 > 0) {
        e.minimum = std::floor(std::max(p0 - dp - 10.0, 0.0));
        e.maximum = std::ceil(std::max(static_cast<double>(ArrondiPairLong(static_cast<double>(Fois(1.1L, p0)))),
                                       e.minimum + 10.0));
        e.zone1 = pourcent(p0 - dp - e.minimum);
        e.zone2 = pourcent(p0 - e.minimum) - e.zone1;
        e.couleurs = {kCadranRouge, kCadranVert, kCadranOrange};
    } else {
        // Vacuum example, with p0 = -100 and dp = 10: maximum -80, minimum -110. zone1 is 33 % in
        // orange beyond p0, zone2 is 33 % in green, and red lies toward zero.
        e.maximum = std::ceil(std::min(p0 + dp + 10.0, 0.0));
        e.minimum = std::floor(std::min(static_cast<double>(Fois(1.1L, p0)), e.maximum - 5.0));
        e.zone1 = pourcent(p0 - e.minimum);
        e.zone2 = pourcent(dp);
        e.couleurs = {kCadranOrange, kCadranVert, kCadranRouge};
    }
    return e;
}

std::optional<ParametresEssai> LitParametres(const TTest& test) {
    const auto p0 = LitNombre(test.PressionDepart), dp = LitNombre(test.ChutePression), T = LitNombre(test.DureeTest);
    if (!p0 || !dp || !T) return std::nullopt;
    // pL lies dp from p0 toward zero: 100 and 10 give 90, and -100 and 10 give -90.
    return ParametresEssai{*p0, *dp, *p0 >= 0 ? *p0 - *dp : *p0 + *dp, *T};
}

OptionsRun OptionsDuLien(const Liaison& liaison, std::int32_t pressionMaxDegonflage) {
    OptionsRun o;
    o.console = liaison.Description();
    o.pressionMaxDegonflage = pressionMaxDegonflage;
    o.periodeAcquisitionMs = liaison.Frequence();
    o.attenteReponseMs = liaison.AttenteReponse();
    return o;
}

std::string DecritEvenement(const Evenement& e) {
    switch (e.type) {
        case Evenement::Type::Phase: return "phase " + std::to_string(e.phase);
        case Evenement::Type::FlecheMonte: return std::string("fleche-monte ") + (e.actif ? "on" : "off");
        case Evenement::Type::FlecheDescend: return std::string("fleche-descend ") + (e.actif ? "on" : "off");
        case Evenement::Type::Console: return "console " + OctetsHex(e.texte);
        case Evenement::Type::Resultat: return "resultat " + e.texte;
        case Evenement::Type::Depressurisation: return std::string("depressurisation ") + (e.actif ? "debut" : "fin");
    }
    return {};
}

// The checks run in order and the first failure's message is returned; nullopt lets the run start.
// The range check also rejects a pL beyond what a console reads.
std::optional<std::string> ErreurParametres(const TTest& test) {
    const auto param = LitParametres(test);
    if (!param)
        return std::string("La pression de départ, la chute de pression tolérée et la durée de l'essai doivent être "
                           "des nombres.");
    if (param->dp < 0)
        return "La chute de pression tolérée (" + test.ChutePression + " mB) ne peut pas être négative.";
    if (!Lisible(param->p0) || !Lisible(param->dp) || !Lisible(param->pL))
        return "La pression de départ (" + test.PressionDepart + " mB) ou la chute de pression tolérée (" +
               test.ChutePression + " mB) n'est pas mesurable par une console (au plus " +
               std::to_string(static_cast<long>(kPressionLisibleMaxMb)) + " mB).";
    if (!(param->T > 0 && param->T <= kDureeMaxS))
        return "La durée de l'essai (" + test.DureeTest + " s) doit être comprise entre 1 seconde et 24 heures.";
    return std::nullopt;
}

// Any other phase, including 3 and 5, leaves the verdict unchanged.
std::optional<std::string_view> VerdictDeFermeture(int phase) {
    switch (phase) {
        case 0: return kNonEffectue;
        case 1:
        case 4: return kInterruptionOperateur;
        case 2: return kPressurisationImpossible;
        default: return std::nullopt;
    }
}

// ---------------------------------------------------------------- stopwatch

void DeroulementAir::Chrono::Demarre(std::int64_t t) {
    // Starting again while running keeps the first start time, and Arrete adds time only while
    // running, so repeated calls are harmless.
    if (enMarche_) return;
    enMarche_ = true;
    debut_ = t;
}

void DeroulementAir::Chrono::Arrete(std::int64_t t) {
    if (!enMarche_) return;
    cumul_ += t - debut_;
    enMarche_ = false;
}

// Clears the total without stopping the stopwatch: if it is running, time now counts from t.
void DeroulementAir::Chrono::RemetAZero(std::int64_t t) {
    cumul_ = 0;
    debut_ = t;
}

std::string DeroulementAir::Chrono::Texte(std::int64_t t) const {
    const int s = Secondes(t);
    return std::to_string(s / 60) + "mn " + std::to_string(s % 60) + "s";
}

// ---------------------------------------------------------------- the run

DeroulementAir::DeroulementAir(TTest& test, OptionsRun options) : test_(test), options_(std::move(options)) {
    // A stabilisation time of zero or less takes kStabilisationDebugS in debug mode and
    // kStabilisationS otherwise.
    if (options_.stabilisationS <= 0) options_.stabilisationS = options_.modeDebug ? kStabilisationDebugS : kStabilisationS;
}

SortieRun DeroulementAir::Affiche(std::int64_t t) {
    // Unreadable parameters give a zeroed ParametresEssai, so the display still builds.
    param_ = LitParametres(test_).value_or(ParametresEssai{});
    dureeDecompte_ = options_.stabilisationS;
    led1_ = Decompte(dureeDecompte_);
    btnStabilisation_ = true;
    FixeFlecheMonte(false);
    FixeFlecheDescend(false);
    FixeResultat(kNonEffectue);
    FixePhase(0);
    cadran_ = EchelleDuCadran(test_.Methode, param_.p0, param_.dp);
    pression_ = 0.0;
    derniereMesure_ = t;
    return Rend();
}

SortieRun DeroulementAir::Rend() {
    // The output is moved out and then reset, so each event and each byte is returned once, by
    // whichever call comes first.
    SortieRun s = std::move(sortie_);
    sortie_ = {};
    return s;
}

void DeroulementAir::FixePhase(int phase) {
    // The Fixe helpers emit an event only on a change, so restating the same state on later ticks
    // adds nothing to the output.
    if (phase == phase_) return;
    phase_ = phase;
    sortie_.evenements.push_back({Evenement::Type::Phase, phase, false, {}});
}

void DeroulementAir::FixeFlecheMonte(bool on) {
    if (on == flecheMonte_) return;
    flecheMonte_ = on;
    sortie_.evenements.push_back({Evenement::Type::FlecheMonte, 0, on, {}});
}

void DeroulementAir::FixeFlecheDescend(bool on) {
    if (on == flecheDescend_) return;
    flecheDescend_ = on;
    sortie_.evenements.push_back({Evenement::Type::FlecheDescend, 0, on, {}});
}

void DeroulementAir::FixeResultat(std::string_view verdict) {
    if (test_.Resultat == verdict) return;
    test_.Resultat = verdict;
    sortie_.evenements.push_back({Evenement::Type::Resultat, 0, false, std::string(verdict)});
}

void DeroulementAir::Envoie(char commande, std::optional<long long> valeur) {
    const std::string octets = valeur ? CommandeNG(commande, *valeur) : std::string(1, commande);
    sortie_.aEnvoyer += octets;
    sortie_.evenements.push_back({Evenement::Type::Console, 0, false, octets});
}

double DeroulementAir::SeuilSecurite() const {
    // For pressure tests the threshold is the configured maximum deflation pressure; for vacuum
    // tests it is a fixed -5 mbar.
    return param_.p0 >= 0 ? static_cast<double>(options_.pressionMaxDegonflage) : kSeuilSousVide;
}

std::string DeroulementAir::LEDPression() const {
    std::string s = TextePression(pression_);
    // The text is right-aligned in seven characters: 12.5 becomes "   12.5".
    if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
    return s;
}

SortieRun DeroulementAir::Mesure(double pression, std::int64_t t) {
    // An unreadable value is dropped completely: it neither updates the pressure nor counts as a
    // fresh reading, so the no-reading timeouts keep running.
    if (!Lisible(pression)) return Rend();
    pression_ = pression;
    derniereMesure_ = t;
    // Only a fall of more than kBaisseSensibleMb below the lowest magnitude so far counts as
    // progress, and it restarts the timer that PressionBloquee checks.
    if (depressurisation_ && std::fabs(pression) < plusBasse_ - kBaisseSensibleMb) {
        plusBasse_ = std::fabs(pression);
        derniereBaisse_ = t;
    }
    VerifieDepressurisation(t);
    return Rend();
}

// Resends the order that fits the present state: deflation during a depressurisation, pumping to
// 110 % of p0 during stabilisation, or slow deflation to p0 while the test waits for its start.
SortieRun DeroulementAir::Reconnexion(std::int64_t) {
    connecte_ = true;
    if (fermee_ || !Pilote()) return Rend();
    if (depressurisation_) Envoie(octet::Degonfle, options_.pressionMaxDegonflage);
    else if (phase_ == 2) Envoie(octet::Pressurise, Tronque(Fois(1.1L, param_.p0)));
    else if (phase_ == 4 && attenteDepart_) Envoie(octet::DegonflageLent, Tronque(param_.p0));
    return Rend();
}

std::int64_t DeroulementAir::DelaiSansMesure() const {
    // The delay is kDelaiSansMesureMs, or three acquisition periods when that is longer; a period
    // of 5000 ms gives 15000 ms unless the constant is larger.
    return std::max<std::int64_t>(kDelaiSansMesureMs, 3LL * options_.periodeAcquisitionMs);
}

// The last reading is older than the link takes to bring the next one.
bool DeroulementAir::MesurePerimee(std::int64_t t) const {
    return t - derniereMesure_ > static_cast<std::int64_t>(options_.periodeAcquisitionMs) + options_.attenteReponseMs;
}

bool DeroulementAir::LectureInterrompue(std::int64_t t) const {
    // In debug mode reading is never counted as interrupted.
    return !options_.modeDebug && (!connecte_ || MesurePerimee(t));
}

std::optional<SortieRun> DeroulementAir::DemarreStabilisation(std::int64_t t, bool connecte,
                                                              const std::optional<ValeursConsole>& console) {
    // Refused when the run is closed, when the button is off, during a depressurisation, or when
    // disconnected outside debug mode; nullopt tells the caller that nothing started.
    if (fermee_ || !btnStabilisation_ || depressurisation_ || (!connecte && !options_.modeDebug)) return std::nullopt;
    FixeFlecheDescend(false);
    // From here the record holds this run's figures, and only these: nothing
    // of an earlier run stays beside the new verdict.
    demarre_ = true;
    const Instant maintenant = options_.horloge();
    test_.DateTest = FormatDate(maintenant);
    test_.HeureTest = FormatHeure(maintenant);
    test_.NbMesures = 0;
    test_.Mesures.clear();
    test_.DureeEffective.clear();
    test_.PressionFinale = TextePression(pression_);
    test_.Stabilisation = "0mn 0s";
    if (console) {
        test_.NumConsole = console->Numero;
        const auto& d = console->DateEtalonnage;
        test_.DateEtalonnage = FormatDate(Instant{d.annee, d.mois, d.jour});
        test_.NumCapteur = console->Capteur;
    }
    // Stopping first adds any running time, which RemetAZero then discards, so the stopwatch is
    // left stopped at zero.
    chrono_.Arrete(t);
    chrono_.RemetAZero(t);
    dureeDecompte_ = options_.stabilisationS;
    led1_ = Decompte(dureeDecompte_);
    btnStabilisation_ = false;
    FixePhase(2);
    // The pump target is 110 % of p0 truncated toward zero, so p0 = 100 gives 110.
    if (Pilote()) Envoie(octet::Pressurise, Tronque(Fois(1.1L, param_.p0)));
    return Rend();
}

SortieRun DeroulementAir::Tick(std::int64_t t, bool connecte) {
    FixeConnecte(connecte);
    if (fermee_) return Rend();
    // Ends a depressurisation as soon as the last pressure is back within the safety threshold,
    // before any other work in this tick.
    VerifieDepressurisation(t);
    // A tick that falls due while the tick that started a depressurisation
    // still waits for it is dropped.
    if (depressurisation_ && depressurisation_->ticksSuspendus) return Rend();
    // In phase 4 with no test time elapsed yet, the stopwatch restarts at every tick, so the wait
    // for the start pressure is not counted.
    if (phase_ == 4 && tempsEcoule_ == 0) {
        chrono_.RemetAZero(t);
        chrono_.Demarre(t);
    }
    // Under pressure means beyond the pressure the depressurisation brings it back to.
    sousPression_ = AttenteNecessaire();
    // Only one phase handler runs per tick: when stabilisation ends the run moves to phase 4, and
    // its first test tick is the next one.
    if (phase_ == 2 && TickStabilisation(t)) return Rend();
    if (phase_ == 4 && TickEssai(t)) return Rend();
    Rafraichit(t);
    return Rend();
}

// True when the stabilisation is over: the test phase has begun and the tick ends.
bool DeroulementAir::TickStabilisation(std::int64_t t) {
    test_.Stabilisation = chrono_.Texte(t);
    test_.PressionFinale = TextePression(pression_);
    const long double p = std::fabs(pression_);
    const double p0 = std::fabs(param_.p0);
    // The arrows use hysteresis on |p| against |p0|. The up arrow lights below 105 % and goes out
    // at 108.5 %, where the stopwatch starts. The down arrow lights at 115 % and goes out below
    // 110 %. For p0 = 100 these points are 105, 108.5, 115 and 110.
    if (p < Fois(1.05L, p0) && !flecheMonte_) {
        FixeFlecheMonte(true);
        FixeFlecheDescend(false);
    }
    if (p < Fois(1.1L, p0) && flecheDescend_) FixeFlecheDescend(false);
    if (p >= Fois(1.085L, p0) && flecheMonte_) {
        FixeFlecheMonte(false);
        chrono_.Demarre(t);
    }
    if (p >= Fois(1.15L, p0)) {
        FixeFlecheDescend(true);
        FixeFlecheMonte(false);
    }
    // Stabilisation lasts dureeDecompte_ seconds of stopwatch time, counted from the start at
    // 108.5 %.
    if (chrono_.Secondes(t) < dureeDecompte_) return false;
    FixePhase(3);
    btnStabilisation_ = true;
    chrono_.Arrete(t);
    PasseALaPhaseTest(t);
    return true;
}

// True when the tick was handed to a depressurisation, which finishes it.
bool DeroulementAir::TickEssai(std::int64_t t) {
    // A frozen reading must not pass for a pressure that holds for long; a
    // shorter gap (a lost reply, a reconnection) keeps the test going, on the
    // link's own state meanwhile, whatever it is.
    if (!options_.modeDebug && t - derniereMesure_ > DelaiSansMesure()) {
        LecturesInterrompues(t);
        return true;
    }
    const double p = std::fabs(pression_);
    // The pressure must first come down to p0. Until then no sample is taken and tempsEcoule_
    // stays 0, which keeps Tick restarting the stopwatch.
    if (attenteDepart_) {
        if (p <= std::fabs(param_.p0)) {
            FixeFlecheDescend(false);
            labAttenteVisible_ = false;
            attenteDepart_ = false;
            // Never stop the console while it deflates for a depressurisation.
            if (options_.console.get().piloteeParOrdres && !depressurisation_) Envoie(octet::Stop);
        }
        return false;
    }
    // The verdict at the end of the test time waits for a current reading.
    if (tempsEcoule_ / 20 + 1 >= ticksEssai_ && !options_.modeDebug && MesurePerimee(t)) return false;
    // tempsEcoule_ is counted in hundredths of a second, 20 for each sample. After 10 samples it
    // is 200, so n = 10 and duree = 2.
    tempsEcoule_ += 20;
    const int n = static_cast<int>(std::min<std::int64_t>(tempsEcoule_ / 20, ticksEssai_));
    if (ticksEssai_ > test_.NbMesures) test_.NbMesures = n;
    const int i = test_.NbMesures - 1;
    // i < room_ skips writing samples beyond the store's size of one day, while the count still
    // grows.
    if (i >= 0 && i < room_) test_.Mesures[static_cast<std::size_t>(i)] = static_cast<float>(pression_);
    const int duree = static_cast<int>(tempsEcoule_ / 100);
    test_.DureeEffective = std::to_string(duree);
    // The curve is redrawn once per whole second.
    if (duree > 0 && tempsEcoule_ % 100 == 0) sortie_.redessineCourbe = true;
    // A magnitude at or beyond |pL| is still passing: amber above |p0| and green between them.
    // With p0 = 100 and pL = 90, a reading of 95 shows green. Falling below |pL| fails the test at
    // once.
    if (p >= std::fabs(param_.pL)) {
        barre_ = p > std::fabs(param_.p0) ? CouleurBarre::Ambre : CouleurBarre::Verte;
    } else {
        barre_ = CouleurBarre::Rouge;
        FixePhase(5);
        chrono_.Arrete(t);
        FixeResultat(kNonConforme);
        test_.PressionFinale = TextePressionFinale(pression_, param_.pL, false);
        sortie_.redessineCourbe = duree > 0;
        // A depressurisation already under way (STOP, closing) carries on alone.
        if (depressurisation_) return false;
        Depressuriser(t, Suite::FinTick, true);
        return true;
    }
    // All samples were taken without falling below the limit. Phase 5 is set and the final
    // pressure is written as passing; the verdict itself is set when the run completes.
    if (n >= ticksEssai_) {
        FixePhase(5);
        chrono_.Arrete(t);
        led2_ = "00:00";
        test_.PressionFinale = TextePressionFinale(pression_, param_.pL, true);
    }
    return false;
}

// The run ends as not done rather than as non-compliant, and the samples already taken stay in the
// record.
void DeroulementAir::LecturesInterrompues(std::int64_t t) {
    lecturesPerdues_ = true;
    message_ = MessageSansMesure(DelaiSansMesure());
    attenteDepart_ = false;
    labAttenteVisible_ = false;
    FixePhase(5);
    chrono_.Arrete(t);
    FixeResultat(kNonEffectue);
    if (depressurisation_) return;
    Depressuriser(t, Suite::FinTick, true);
}

// The wizard refreshes its buttons: on page 2, phase 5 completes the run.
void DeroulementAir::Rafraichit(std::int64_t t) {
    if (!fermee_ && !depressurisation_ && page_ == 2 && phase_ == 5) Completion(t);
}

void DeroulementAir::PasseALaPhaseTest(std::int64_t t) {
    FixePhase(3);
    test_.Stabilisation = chrono_.Texte(t);
    const Instant maintenant = options_.horloge();
    test_.DateTest = FormatDate(maintenant);
    test_.HeureTest = FormatHeure(maintenant);
    FixeFlecheMonte(false);
    FixeFlecheDescend(false);
    const double dixPourCent = static_cast<double>(Fois(1.1L, param_.p0));
    // For pressure the bar runs from 0 to 110 % of p0. For vacuum it runs from 110 % of p0 to 5
    // mbar above pL: p0 = -100 and dp = 10 give -110 to -85.
    barreMin_ = param_.p0 >= 0 ? 0.0 : dixPourCent;
    barreMax_ = param_.p0 >= 0 ? dixPourCent : param_.pL + 5.0;
    barre_ = CouleurBarre::Neutre;
    // The run lasts a whole number of seconds, at least one, and the record
    // says so: the store, the countdown, the ticks and the curve agree.
    const long long T = std::max(ArrondiPairLong(param_.T), 1LL);
    if (static_cast<double>(T) != param_.T) {
        param_.T = static_cast<double>(T);
        test_.DureeTest = std::to_string(T);
    }
    // ticksEssai_ is capped at 2^30 so it fits in an int. room_ is capped at one day of samples,
    // so a longer test keeps counting but stores only its first day.
    ticksEssai_ = static_cast<int>(std::min(T * kMesuresParSeconde, 1LL << 30));
    room_ = static_cast<int>(std::min(T * kMesuresParSeconde, kMaxMesures));
    test_.NbMesures = 0;
    test_.Mesures.assign(static_cast<std::size_t>(room_), 0.0f);
    dureeDecompte_ = static_cast<int>(std::min(T, 1LL << 30));
    chrono_.RemetAZero(t);
    FixePhase(4);
    attenteDepart_ = true;
    labAttente_ = "Démarrage du test à " + TextePression(param_.p0) +
                  (Pilote() ? "mB : dépressurisation lente..." : "mB : veuillez dépressuriser lentement");
    labAttenteVisible_ = true;
    tempsEcoule_ = 0;
    chrono_.Demarre(t);
    FixeFlecheDescend(true);
    if (Pilote()) Envoie(octet::DegonflageLent, Tronque(param_.p0));
    // Page 2 is shown; leaving page 1 re-enables its button and restarts the
    // stopwatch from zero.
    page_ = 2;
    btnStabilisation_ = true;
    chrono_.RemetAZero(t);
}

bool DeroulementAir::SuivantActif() const {
    // Next is offered on page 1 during stabilisation or just after it, once |pressure| has reached
    // |p0|.
    return !fermee_ && !depressurisation_ && page_ == 1 && (phase_ == 2 || phase_ == 3) &&
           std::fabs(pression_) >= std::fabs(param_.p0);
}

SortieRun DeroulementAir::Suivant(std::int64_t t, bool confirme) {
    // Skipping the rest of stabilisation in phase 2 needs the caller's confirmation.
    if (fermee_ || depressurisation_ || page_ != 1 || (phase_ == 2 && !confirme)) return Rend();
    PasseALaPhaseTest(t);
    return Rend();
}

void DeroulementAir::Completion(std::int64_t t) { Depressuriser(t, Suite::Completion, true); }

bool DeroulementAir::AttenteNecessaire() const {
    // Under pressure means beyond the safety threshold, away from zero: above it for pressure
    // tests, below -5 mbar for vacuum tests.
    return param_.p0 >= 0 ? pression_ > SeuilSecurite() : pression_ < SeuilSecurite();
}

// The stopwatch stops and the deflate order is sent before the state is set. The lowest-magnitude
// tracker starts from the present pressure, so PressionBloquee measures from now. If the pressure
// is already within the threshold, VerifieDepressurisation ends the depressurisation inside this
// same call.
void DeroulementAir::Depressuriser(std::int64_t t, Suite suite, bool ticksSuspendus) {
    sortie_.evenements.push_back({Evenement::Type::Depressurisation, 0, true, {}});
    chrono_.Arrete(t);
    FixeFlecheDescend(true);
    FixeFlecheMonte(false);
    if (Pilote()) Envoie(octet::Degonfle, options_.pressionMaxDegonflage);
    depressurisation_ = Depressurisation{suite, ticksSuspendus};
    plusBasse_ = std::fabs(pression_);
    derniereBaisse_ = t;
    // Once the operator gave up waiting for readings, the run does not wait again.
    if (attenteAbandonnee_) FinDepressurisation(t, false);
    else VerifieDepressurisation(t);
}

void DeroulementAir::VerifieDepressurisation(std::int64_t t) {
    if (depressurisation_ && !AttenteNecessaire()) FinDepressurisation(t, true);
}

void DeroulementAir::FinDepressurisation(std::int64_t t, bool envoieStop) {
    // The pending step is read and the state cleared before Suivre runs, because Suivre may start
    // a new depressurisation (closing under pressure) and Rafraichit needs none to be active.
    const Suite suite = depressurisation_->suite;
    depressurisation_.reset();
    sortie_.evenements.push_back({Evenement::Type::Depressurisation, 0, false, {}});
    btnStabilisation_ = true;
    chrono_.RemetAZero(t);
    // Clearing it lets the Fermeture reached through Suivre close directly instead of
    // depressurising again.
    sousPression_ = false;
    if (envoieStop && Pilote()) Envoie(octet::Stop);
    Suivre(t, suite);
}

void DeroulementAir::Suivre(std::int64_t t, Suite suite) {
    switch (suite) {
        case Suite::FinTick:
            FixePhase(5);
            Rafraichit(t);
            break;
        case Suite::Completion:
            FixePhase(5);
            termine_ = true;
            // A completed run still marked as not done becomes compliant unless readings were
            // lost; a failed verdict is kept.
            if (test_.Resultat == kNonEffectue && !lecturesPerdues_) FixeResultat(kConforme);
            Fermeture(t);
            break;
        case Suite::Stop:
            FixePhase(1);
            Fermeture(t);
            break;
        case Suite::Fermeture:
            fermee_ = true;
            break;
    }
}

// The close the run asks for itself (completion, STOP): no question.
void DeroulementAir::Fermeture(std::int64_t t) {
    // Still under pressure, so the close happens only at the end of a depressurisation that
    // finishes with Suite::Fermeture; ticks are not suspended meanwhile.
    if (sousPression_) {
        Depressuriser(t, Suite::Fermeture, false);
        return;
    }
    if (const auto v = VerdictDeFermeture(phase_)) FixeResultat(*v);
    fermee_ = true;
}

SortieRun DeroulementAir::Stop(std::int64_t t) {
    if (fermee_ || depressurisation_) return Rend();
    Depressuriser(t, Suite::Stop, false);
    return Rend();
}

SortieRun DeroulementAir::Ferme(std::int64_t t, bool annule) {
    if (fermee_ || depressurisation_) return Rend();
    if (!sousPression_) {
        Fermeture(t);
        return Rend();
    }
    // Closing under pressure before phase 5 needs the caller's cancel flag. The verdict for the
    // present phase is then written and the phase set to 0.
    if (phase_ != 5) {
        if (!annule) return Rend();
        if (const auto v = VerdictDeFermeture(phase_)) FixeResultat(*v);
        FixePhase(0);
    }
    Depressuriser(t, Suite::Fermeture, false);
    return Rend();
}

bool DeroulementAir::AttenteSansLecture(std::int64_t t) const {
    // True when a depressurisation has waited longer than kDelaiDepressurisationMs without any
    // accepted reading.
    return depressurisation_ && t - derniereMesure_ > kDelaiDepressurisationMs;
}

bool DeroulementAir::PressionBloquee(std::int64_t t) const {
    // True when a depressurisation has seen no counted fall for longer than kDelaiSansBaisseMs.
    return depressurisation_ && t - derniereBaisse_ > kDelaiSansBaisseMs;
}

SortieRun DeroulementAir::TermineAttente(std::int64_t t) {
    if (!SortieProposee(t)) return Rend();
    // The console keeps its own deflation target: it is not told to stop.
    attenteAbandonnee_ = true;
    FinDepressurisation(t, false);
    return Rend();
}

void DeroulementAir::Indicateur(std::int64_t t) {
    if (!chrono_.EnMarche()) return;
    // In the test phase the time left comes from test time in hundredths rather than from the
    // stopwatch: T = 60 with tempsEcoule_ = 1500 shows 00:45.
    if (phase_ == 4) led2_ = Decompte(dureeDecompte_ - static_cast<int>(tempsEcoule_ / 100));
    else led1_ = Decompte(dureeDecompte_ - chrono_.Secondes(t));
}

}  // namespace qrv
