#pragma once
// "Gestion des données d'étalonnage": the operator types a console's
// calibration data, protected by the access code of the day, and OK turns
// them into an identification record for the caller to write into the
// console. The form only reads and writes its controls; the checks, the
// record and the known consoles are those of saisie_etalon.h.
//
// Created once and reused: each showing puts today into the date picker and
// leaves the other fields as they were. exec() returns Accepted with the
// record in DonneesEtalon(), or Rejected (Annuler, Escape, or an entry that
// fails a rule, after the error box).

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "saisie_etalon.h"

namespace Ui {
class TSaisieDonneesEtalonForm;
}

namespace qrv {

class Dialogues;

class TSaisieDonneesEtalonForm : public QDialog {
    Q_OBJECT
public:
    // `aujourdhui` gives the day used for the date picker and the access
    // code; tests fix it.
    explicit TSaisieDonneesEtalonForm(Dialogues& dialogues, QWidget* parent = nullptr,
                                      std::function<QDate()> aujourdhui = &QDate::currentDate);
    ~TSaisieDonneesEtalonForm() override;

    // The record built by the last successful OK (15 raw bytes); empty after
    // an OK that failed.
    const std::string& DonneesEtalon() const { return donnees_; }

    // Run at each showing: the date picker goes to today.
    void FormShow();
    // Leaving the console number field: a known console fills the other
    // fields and, on Yes, the access code is put in and OK is run.
    void MaskEdit1Exit();
    // Checks every field; keeps the record and closes with OK, or shows the
    // error, empties the record and closes with Cancel.
    void BtnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    SaisieEtalon Saisie() const;
    void AfficheSaisie(const SaisieEtalon& saisie);
    Instant Aujourdhui() const;
    void AjusteLargeurs();

    std::unique_ptr<Ui::TSaisieDonneesEtalonForm> ui_;
    Dialogues& dialogues_;
    std::function<QDate()> aujourdhui_;
    std::string donnees_;
};

}  // namespace qrv
