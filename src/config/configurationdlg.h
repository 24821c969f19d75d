#pragma once
// "Options et valeurs par défaut": the settings store edited in three tabs.
// Every opening fills the controls from the store and shows the first tab;
// OK copies the controls back, writes the settings files and warns that the
// changes apply at the next start; Cancel leaves the store as it was.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inventaireserie.h"

#include "reglages.h"

namespace Ui {
class TConfigurationDlg;
}

namespace qrv {

class Dialogues;

class TConfigurationDlg : public QDialog {
    Q_OBJECT
public:
    // `base` is the program folder, written as "Base" at every OK.
    TConfigurationDlg(Reglages& reglages, const QString& base, Dialogues& dialogues, QWidget* parent = nullptr);
    ~TConfigurationDlg() override;

    // Fills every control from the store and shows the first tab (run at
    // each showing).
    void FormShow();
    // OK: copies the controls into the store, writes "Configuration.ini" and
    // the logo file, then the warning (or the error when writing failed).
    void accept() override;

    // The logo that OK will store (the whole content of an image file).
    const std::string& LogoEnAttente() const { return logo_; }

    // The serial devices present on the machine, read at each showing and
    // by "Actualiser" (none when unset).
    std::function<std::vector<PeripheriqueSerie>()> Inventaire;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RemplitListes();
    void CheckCofracClick();
    void BtnChargeLogoClick();
    void BtnLogoDefautClick();
    void BtnRapportsClick();
    void MontreLogo();
    void CopieControles();
    void RemplitPorts();
    void RemplitPeripheriques();
    void PeripheriqueChoisi(int index);
    void ActualiserPorts();

    std::unique_ptr<Ui::TConfigurationDlg> ui_;
    Reglages& reglages_;
    QString base_;
    Dialogues& dialogues_;
    std::string logo_;  // pending logo, stored at OK only
    std::vector<PeripheriqueSerie> presents_;
    std::array<std::string, 4> peripheriques_;  // the device of each port, stored at OK only
};

}  // namespace qrv
