#pragma once
// "Saisie des caractéristiques d'un nouveau test": the operator describes the
// structure and chooses the EN 1610 method of an air test. The rules (method
// table, duration, linked pressures, checks of ">>") are DefinitionAir's; the
// form reads its controls, calls them and writes back what they give.

#include <QDialog>
#include <memory>
#include <vector>

#include "definitionair.h"

class QRadioButton;

namespace Ui {
class TSaisieNouveauTestForm;
}

namespace qrv {

class Dialogues;
class TTest;

class TSaisieNouveauTestForm : public QDialog {
    Q_OBJECT
public:
    TSaisieNouveauTestForm(Dialogues& dialogues, QWidget* parent = nullptr);
    ~TSaisieNouveauTestForm() override;

    // Shows the form modally on `test`, of the kind `genre`. Accepted only
    // from ">>" once every check passed and the record was written; otherwise
    // the record is left untouched.
    int Execute(TTest& test, const GenreEssai& genre);

    // Loads every control from the record (what showing the form does).
    void FormShow(TTest& test, const GenreEssai& genre);
    void BtnSuiteClick();

private:
    void PrepareGenre(const GenreEssai& genre);
    void ConstruitMethodes();
    void ChargeListes();
    void MethodeChange(const MethodeEssai& methode);
    void Affiche();  // the controls that the rules link, from the definition
    void ChargeGrille(const TTest& test);
    GrilleBranchements Grille() const;
    void SGDefBranchementsClick(int ligne, int colonne);
    void EcritRecord();
    QWidget* Champ(ChampDefinition champ) const;

    std::unique_ptr<Ui::TSaisieNouveauTestForm> ui_;
    Dialogues& dialogues_;
    DefinitionAir definition_;
    std::vector<QRadioButton*> methodes_;  // in the catalogue's order
    TTest* test_ = nullptr;
    bool affichage_ = false;  // controls being written by the form itself
};

}  // namespace qrv
