#pragma once
// The summary of the dossier's tests: how many, carried out, positive and
// negative, in total and per group. Holds no state; recomputed on demand.

#include <QWidget>
#include <memory>

namespace Ui {
class TResumeEtanchForm;
}

namespace qrv {

class TRapport;

class TResumeEtanchForm : public QWidget {
    Q_OBJECT
public:
    explicit TResumeEtanchForm(TRapport& rapport, QWidget* parent = nullptr);
    ~TResumeEtanchForm() override;

    // Recomputes the statistics of the dossier and shows them.
    void AfficheResume();

private:
    std::unique_ptr<Ui::TResumeEtanchForm> ui_;
    TRapport& rapport_;
};

}  // namespace qrv
