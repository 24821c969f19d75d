/*
 * Shows the test counts of the dossier as four rows (reported, carried out, positive, negative),
 * each with a total and one cell per group: branch, pipe, manhole, joint.
 */
#include "resumeetanchform.h"

#include <QLabel>

#include "qtexte.h"
#include "rapport.h"
#include "ui_resumeetanchform.h"

namespace qrv {

TResumeEtanchForm::TResumeEtanchForm(TRapport& rapport, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TResumeEtanchForm>()), rapport_(rapport) {
    ui_->setupUi(this);
    FiltreSaisieCp1252(this);
}

TResumeEtanchForm::~TResumeEtanchForm() = default;

void TResumeEtanchForm::AfficheResume() {
    // Must run before Stats is read, or the rows would show figures from an earlier computation.
    rapport_.CalculeStatistiques();
    const Statistiques& s = rapport_.Stats;
    struct Groupe {
        QLabel *total, *branch, *cana, *regard, *joint;
    };
    const auto montre = [](const Groupe& g, int total, int branch, int cana, int regard, int joint) {
        g.total->setNum(total);
        g.branch->setNum(branch);
        g.cana->setNum(cana);
        g.regard->setNum(regard);
        g.joint->setNum(joint);
    };
    const Ui::TResumeEtanchForm& u = *ui_;
    // Tests of no group count in the first total only.
    montre({u.RapportsTotal, u.RapportsBranch, u.RapportsCana, u.RapportsRegard, u.RapportsJoint},
           rapport_.NbTests(), s.NbBranch, s.NbCana, s.NbRegard, s.NbJoint);
    montre({u.RealisesTotal, u.RealisesBranch, u.RealisesCana, u.RealisesRegard, u.RealisesJoint},
           s.FaitsBranch + s.FaitsCana + s.FaitsRegard + s.FaitsJoint, s.FaitsBranch, s.FaitsCana, s.FaitsRegard,
           s.FaitsJoint);
    // Positive means carried out and conforming; for example 5 pipe tests carried out with 2
    // non-conforming give 3.
    const int pBranch = s.FaitsBranch - s.NonConfBranch, pCana = s.FaitsCana - s.NonConfCana;
    const int pRegard = s.FaitsRegard - s.NonConfRegard, pJoint = s.FaitsJoint - s.NonConfJoint;
    montre({u.PositifsTotal, u.PositifsBranch, u.PositifsCana, u.PositifsRegard, u.PositifsJoint},
           pBranch + pCana + pRegard + pJoint, pBranch, pCana, pRegard, pJoint);
    montre({u.NegatifsTotal, u.NegatifsBranch, u.NegatifsCana, u.NegatifsRegard, u.NegatifsJoint},
           s.NonConfBranch + s.NonConfCana + s.NonConfRegard + s.NonConfJoint, s.NonConfBranch, s.NonConfCana,
           s.NonConfRegard, s.NonConfJoint);
}

}  // namespace qrv

#include "moc_resumeetanchform.cpp"
