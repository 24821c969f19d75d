#pragma once
// An air test run without a window, on the console link: what the run window
// does with the link's readings and changes (BrancheRun), for `qrv essai-air`
// and for the tests that replay a recorded session. The caller is the
// operator: it starts the run, ticks it every 200 ms on its clock, and may
// press "Suivant" or STOP; what the run does comes back as events.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "airrun.h"
#include "lienrun.h"

namespace qrv {

class TLiaisonConsole;

class TRunSansFenetre : public QObject, public RecepteurRun {
public:
    using Horloge = std::function<std::int64_t()>;
    TRunSansFenetre(TLiaisonConsole& liaison, TTest& test, OptionsRun options, Horloge horloge);

    // Told as they come; set them before Affiche().
    std::function<void(const Evenement&)> SurEvenement;
    // A reading, with the link's text of it; `evenement`: it caused events,
    // told right after.
    std::function<void(const QString& texte, bool evenement)> SurPression;
    std::function<void(bool connecte)> SurConnexion;
    // Why the test ended without a verdict, once.
    std::function<void(const std::string& message)> SurMessage;

    void Affiche();
    // "Pressurisation & stabilisation"; false without a link.
    bool Demarre();
    void Tick();
    void Suivant();
    void Stop();
    const DeroulementAir& Run() const { return run_; }

    void FixeLiaison(LiaisonRun lien) override { lien_ = std::move(lien); }
    void NouvelleMesure(double pression, const QString& texte) override;
    void ConnexionChange(bool connecte) override;

private:
    void Note(const SortieRun& s);

    DeroulementAir run_;
    LiaisonRun lien_;
    Horloge horloge_;
    bool messageDit_ = false;
};

}  // namespace qrv
