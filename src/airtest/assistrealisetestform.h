#pragma once
// "Réalisation de l'essai à l'air": the two-page wizard of the live run. The
// run itself is DeroulementAir; the window feeds it the console's readings,
// its 200 ms run tick and the operator's buttons, sends what it asks to the
// console and shows its state: the dial and the guidance arrows, the
// countdowns and pressures, the bar and the live curve, the emergency window
// while the section is depressurised.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "airrun.h"
#include "lienrun.h"

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace qrv {

class Dialogues;
class TAfficheurLED;
class TArretUrgenceForm;
class TAvisClignotant;
class TBarrePression;
class TBoutonStop;
class TCadranPression;
class TFleche;

class TAssistRealiseTestForm : public QDialog, public RecepteurRun {
    Q_OBJECT
public:
    // The link comes from BrancheRun (lienrun.h), or is given here.
    explicit TAssistRealiseTestForm(Dialogues& dialogues, LiaisonRun liaison = {}, QWidget* parent = nullptr);
    ~TAssistRealiseTestForm() override;

    // Runs `test` modally; the record holds the verdict and the samples after.
    // `options.modeDebug` shows the slider; the clock of the run is the
    // window's unless a test gave one. `nom` names the structure tested in
    // the caption.
    void Execute(TTest& test, OptionsRun options, const QString& nom = {});
    // Prepares the run without entering its loop (what Execute does first).
    void FormShow(TTest& test, OptionsRun options, const QString& nom = {});
    void FixeHorloge(std::function<std::int64_t()> horloge) { horloge_ = std::move(horloge); }

    void FixeLiaison(LiaisonRun liaison) override { liaison_ = std::move(liaison); }
    // A reading of the console, with the link's text of it (or of the debug
    // slider, without). Heard only while the window is shown.
    void NouvelleMesure(double pression, const QString& texte = {}) override;
    void ConnexionChange(bool connecte) override;
    void TimerSerieTimer();
    void TimerLedTimer();
    void BtnStabilisationClick();
    void SuivantClick();
    void UrgenceBtnClick();

    const DeroulementAir* Run() const { return run_.get(); }
    TArretUrgenceForm* Urgence() const { return urgence_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }
    bool eventFilter(QObject* objet, QEvent* evenement) override;  // the curve drawn again at its new size

private:
    QWidget* PagePressurisation();
    QWidget* PageEssai();
    void Applique(const SortieRun& sortie);
    void Rafraichit();
    void RedessineCourbe();
    std::int64_t Maintenant() const { return horloge_(); }

    Dialogues& dialogues_;
    LiaisonRun liaison_;
    std::function<std::int64_t()> horloge_;
    QElapsedTimer depuis_;
    std::unique_ptr<DeroulementAir> run_;
    TTest* test_ = nullptr;
    OptionsRun options_;
    QTimer timerSerie_, timerLed_;
    bool dansTick_ = false;
    bool messageMontre_ = false;

    QStackedWidget* pages_;
    TCadranPression* cadran_;
    TFleche* flecheMonte_;
    TFleche* flecheDescend_;
    TAfficheurLED* led1_;
    TAfficheurLED* ledPression1_;
    QPushButton* btnStabilisation_;
    TBarrePression* barre_;
    TAfficheurLED* led2_;
    TAfficheurLED* ledPression2_;
    TAvisClignotant* labAttente_;
    QLabel* graphTest_;
    QLabel* labLiaison_;
    TBoutonStop* urgenceBtn_;
    QSlider* curseur_;
    QPushButton* precedent_;
    QPushButton* suivant_;
    QPushButton* annuler_;
    TArretUrgenceForm* urgence_;
};

}  // namespace qrv
