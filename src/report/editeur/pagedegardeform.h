#pragma once
// "Page de garde": the cover data of the dossier, edited in place. Every
// field is written into the cover as soon as it changes (never while the
// page fills itself) and marks the dossier modified; the logo name and the
// picture bytes reach the cover through SauveCartouche.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

namespace Ui {
class TPageDeGardeForm;
}
class QLabel;

namespace qrv {

class Dialogues;
class TRapport;
struct Reglages;

class TPageDeGardeForm : public QWidget {
    Q_OBJECT
public:
    // `base` is the program folder, where the logos named on a cover lie.
    TPageDeGardeForm(TRapport& rapport, const Reglages& reglages, const QString& base, Dialogues& dialogues,
                     QWidget* parent = nullptr);
    ~TPageDeGardeForm() override;

    // Fills the page from the cover; reports a logo file that cannot be shown.
    void ChargeCartouche();
    // Writes the page's values (logo name and picture bytes included) into the cover.
    void SauveCartouche();
    // ChargeCartouche, then the focus on "Commune :".
    void FormShow();

signals:
    // The page has just marked the dossier modified.
    void DossierModifie();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void EditChange();
    void CheckCofracClick(bool coche);
    void BtnChargeLogoClick();
    void BtnSansLogoClick();
    void BtnSansSituClick();

    void ChargeLogo();
    void ChargeSituation();
    void MarqueModifie();
    void ActiveCofrac(bool coche);
    void AfficheImages();

    std::unique_ptr<Ui::TPageDeGardeForm> ui_;
    TRapport& rapport_;
    const Reglages& reglages_;
    QString base_;
    Dialogues& dialogues_;

    bool chargement_ = false;  // raised while the page fills its controls
    std::string logo_;         // logo file name, without folder
    std::string image_;        // supplementary picture: the bytes of an image file
    QImage imageLogo_, imageSituation_;
};

}  // namespace qrv
