/*
 * Implements the settings dialog. The constructor builds the fixed lists and wires the buttons,
 * and each program-driven showing loads every control from the Reglages store through FormShow.
 * Edits live only in the controls and in two pending members, `logo_` and `peripheriques_`, until
 * OK. accept then runs CopieControles, closes the dialog and writes the settings. Ports and
 * devices go together: ComboPort picks a port index from 0 to 3, RemplitPeripheriques lists the
 * devices for it, and PeripheriqueChoisi records the user's pick into `peripheriques_` and
 * relabels the ports.
 */
#include "configurationdlg.h"

#include <QColor>

#include <QSignalBlocker>

#include <QButtonGroup>
#include <QShowEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <array>

#include "dialogues.h"
#include "fichiersur.h"
#include "qtexte.h"
#include "ui_configurationdlg.h"

namespace qrv {
namespace {

// These are the rates offered. A stored rate not in this list leaves the combo with no selection,
// and CopieControles then keeps the stored rate unchanged.
constexpr std::array kDebits = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
// The item data is the index, so the store holds 0, 1 or 2 for these and for the parities below.
constexpr std::array kStopBits = {"1", "1,5", "2"};
constexpr std::array kParites = {"paire", "impaire", "aucune"};

// The check list of the third tab: caption and switch of the store.
struct Interrupteur {
    const char* libelle;
    // A pointer to member lets one table both fill the list in FormShow and read it back in
    // CopieControles; the list items are in table order, and CopieControles relies on that by
    // index.
    bool Reglages::*valeur;
};
const std::array<Interrupteur, 4> kMiseEnPage = {{
    {"Page d'entête", &Reglages::Cartouche},
    {"Synthèse des essais", &Reglages::TableauRecap},
    {"Résultat d'essai par tronçon", &Reglages::ResultatEssai},
    {"+ Heure de l'essai", &Reglages::HeureEssai},
}};

// Alternating label and pattern parts separated by "|", handed unchanged to the file dialog
// through DemandeFichier.filtre.
const QString kFiltreLogo = QStringLiteral(
    "Tous (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Fichier image JPEG (*.jpg)|*.jpg|"
    "Fichier image JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

// Selects the item holding `valeur`; none when no item holds it.
void Choisit(QComboBox* combo, int valeur) { combo->setCurrentIndex(combo->findData(valeur)); }


}  // namespace

TConfigurationDlg::TConfigurationDlg(Reglages& reglages, const QString& base, Dialogues& dialogues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TConfigurationDlg>()),
      reglages_(reglages),
      base_(base),
      dialogues_(dialogues) {
    ui_->setupUi(this);
    setFixedSize(449, 362);
    ui_->Boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    ui_->Boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));

    // The group is owned by the dialog and found again by its object name in FormShow and
    // CopieControles. Button ids 0 to 2 stand for one to three signatures.
    auto* signatures = new QButtonGroup(this);
    signatures->setObjectName(QStringLiteral("GroupeBoutonsSignatures"));
    signatures->addButton(ui_->RadioSignatures1, 0);
    signatures->addButton(ui_->RadioSignatures2, 1);
    signatures->addButton(ui_->RadioSignatures3, 2);
    // The lists are filled before the connections below, so adding the first port item cannot
    // trigger RemplitPeripheriques.
    RemplitListes();

    connect(ui_->Boutons, &QDialogButtonBox::accepted, this, &TConfigurationDlg::accept);
    connect(ui_->Boutons, &QDialogButtonBox::rejected, this, &TConfigurationDlg::reject);
    connect(ui_->CheckCofrac, &QCheckBox::toggled, this, &TConfigurationDlg::CheckCofracClick);
    connect(ui_->BtnChargeLogo, &QPushButton::clicked, this, &TConfigurationDlg::BtnChargeLogoClick);
    connect(ui_->BtnLogoDefaut, &QPushButton::clicked, this, &TConfigurationDlg::BtnLogoDefautClick);
    connect(ui_->BtnRapports, &QToolButton::clicked, this, &TConfigurationDlg::BtnRapportsClick);
    // currentIndexChanged also fires on changes made in code, so any port change refills the
    // devices. The device combo listens to activated, which fires only on a user's pick, so
    // refilling it in code never records a choice.
    connect(ui_->ComboPort, &QComboBox::currentIndexChanged, this, &TConfigurationDlg::RemplitPeripheriques);
    connect(ui_->ComboPeripherique, &QComboBox::activated, this, &TConfigurationDlg::PeripheriqueChoisi);
    connect(ui_->BtnActualiserPorts, &QPushButton::clicked, this, &TConfigurationDlg::ActualiserPorts);
    FiltreSaisieCp1252(this);
}

TConfigurationDlg::~TConfigurationDlg() = default;

// The fixed lists; each combo box keeps the stored value as item data.
void TConfigurationDlg::RemplitListes() {
    // Four ports with data 0 to 3, the value of r.Port; RemplitPorts sets their labels later.
    for (int i = 0; i < 4; ++i) ui_->ComboPort->addItem(QString(), i);
    for (int debit : kDebits) ui_->ComboVitesse->addItem(QString::number(debit), debit);
    for (int i = 0; i < static_cast<int>(kStopBits.size()); ++i)
        ui_->ComboStopBits->addItem(QString::fromUtf8(kStopBits[i]), i);
    for (int i = 0; i < static_cast<int>(kParites.size()); ++i)
        ui_->ComboParite->addItem(QString::fromUtf8(kParites[i]), i);
    // Data bits 4 to 8 are shown but stored as 0 to 4; a stored 4, for example, shows "8".
    for (int i = 0; i < 5; ++i) ui_->ComboDataBits->addItem(QString::number(i + 4), i);
}

void TConfigurationDlg::showEvent(QShowEvent* event) {
    // Only shows asked for by the program reload the controls. A spontaneous show from the window
    // system, such as restoring a minimised window, keeps the user's edits.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TConfigurationDlg::FormShow() {
    const Reglages& r = reglages_;
    ui_->Pages->setCurrentIndex(0);

    // The pending devices start again from the stored ones at each showing, dropping unsaved
    // picks.
    for (int i = 0; i < static_cast<int>(peripheriques_.size()); ++i) peripheriques_[i] = PeripheriquePort(r, i);
    presents_ = Inventaire ? Inventaire() : std::vector<PeripheriqueSerie>{};
    RemplitPorts();
    {
        // Blocking signals keeps the port selection from refilling the devices before the explicit
        // call below, so the devices are filled once. When no item holds r.Port, the selection is
        // cleared and RemplitPeripheriques falls back to port 0.
        const QSignalBlocker bloque(ui_->ComboPort);
        Choisit(ui_->ComboPort, r.Port);
    }
    RemplitPeripheriques();
    Choisit(ui_->ComboVitesse, r.Debit);  // a rate not offered leaves no choice
    Choisit(ui_->ComboStopBits, r.StopBits);
    Choisit(ui_->ComboParite, r.Parite);
    Choisit(ui_->ComboDataBits, r.DataBits);
    ui_->SpinFrequence->setValue(r.FrequenceAcquisition);
    ui_->EditRapports->setText(Q(r.Rapports));

    ui_->SpinEchelle->setValue(r.TaillePolices);
    ui_->SpinPremierePage->setValue(r.PremierePage);
    ui_->SpinMargeGauche->setValue(r.Marge);
    ui_->SpinMargeHaute->setValue(r.MargeH);
    ui_->EditEntete1->setText(Q(r.Cartouche1));
    ui_->EditEntete2->setText(Q(r.Cartouche2));
    ui_->EditEntete3->setText(Q(r.Cartouche3));
    ui_->EditBasDePage1->setText(Q(r.Pages1));
    ui_->EditBasDePage2->setText(Q(r.Pages2));
    ui_->EditEtabli->setText(Q(r.NomEtabli));
    ui_->EditVerifie->setText(Q(r.NomVerifie));
    ui_->EditApprouve->setText(Q(r.NomApprouve));

    ui_->ListeMiseEnPage->clear();
    for (const auto& [libelle, valeur] : kMiseEnPage) {
        auto* item = new QListWidgetItem(QString::fromUtf8(libelle), ui_->ListeMiseEnPage);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(r.*valeur ? Qt::Checked : Qt::Unchecked);
    }
    auto* signatures = findChild<QButtonGroup*>(QStringLiteral("GroupeBoutonsSignatures"));
    // An exclusive group cannot have every button unchecked. Turning exclusivity off for the loop
    // lets a count outside 1 to 3 leave none checked.
    signatures->setExclusive(false);
    for (auto* bouton : signatures->buttons()) bouton->setChecked(signatures->id(bouton) == r.NombreSignatures - 1);
    signatures->setExclusive(true);
    ui_->EditOrganisme->setText(Q(r.Organisme));

    // Long texts show their beginning.
    for (auto* ligne : findChildren<QLineEdit*>()) ligne->setCursorPosition(0);

    ui_->CheckCofrac->setChecked(r.RapportCofrac);
    ui_->EditNumCofrac->setText(Q(r.NumeroAccreditation));
    ui_->MemoMentions->setPlainText(TexteDeLignes(r.Mentions));
    // The pending logo is reset from the store at each showing.
    logo_ = r.LogoCofrac;
    MontreLogo();
    // setChecked emits toggled only when the state changes, so the enabled state is applied
    // directly here.
    CheckCofracClick();
}

// The accreditation number, the mentions and the logo buttons follow the box.
void TConfigurationDlg::CheckCofracClick() {
    const bool cofrac = ui_->CheckCofrac->isChecked();
    ui_->EditNumCofrac->setEnabled(cofrac);
    ui_->MemoMentions->setEnabled(cofrac);
    ui_->BtnChargeLogo->setEnabled(cofrac);
    ui_->BtnLogoDefaut->setEnabled(cofrac);
}

void TConfigurationDlg::BtnChargeLogoClick() {
    DemandeFichier demande;
    demande.filtre = kFiltreLogo;
    const QString chemin = dialogues_.OuvrirFichier(demande);
    // An empty path means the file dialog was cancelled.
    if (chemin.isEmpty()) return;
    // A special file or one beyond any picture is refused, never read.
    std::string octets, raison;
    // On a read failure `logo_` keeps its previous content.
    if (!LitFichier(S(chemin), octets, raison, kTailleMaxFichierImage)) {
        dialogues_.Erreur(QStringLiteral("Impossible d'ouvrir le fichier ") + chemin + QStringLiteral(" : ") + Q(raison) +
                          QLatin1Char('.'));
        return;
    }
    // The raw file bytes are kept, not a decoded image; MontreLogo decodes them only for display.
    logo_ = std::move(octets);
    MontreLogo();
}

void TConfigurationDlg::BtnLogoDefautClick() {
    logo_ = LogoCofracDefaut();
    MontreLogo();
}

void TConfigurationDlg::BtnRapportsClick() {
    const QString dossier = dialogues_.ChoisirDossier(ui_->GroupeChemin->title(), ui_->EditRapports->text());
    if (dossier.isEmpty()) return;
    // The folder always ends with "/", the same rule CopieControles applies to typed text.
    ui_->EditRapports->setText(dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/'));
}

// Each port with the device it opens.
void TConfigurationDlg::RemplitPorts() {
    // For example, port index 2 with device "/dev/ttyUSB0" is labelled "COM3   /dev/ttyUSB0".
    for (int i = 0; i < ui_->ComboPort->count(); ++i)
        ui_->ComboPort->setItemText(i, QStringLiteral("COM%1   %2").arg(i + 1).arg(Q(peripheriques_[i])));
}

// The devices offered for the chosen port: those present, by their stable
// name when they have one, and its own device when it is absent now.
void TConfigurationDlg::RemplitPeripheriques() {
    // With no port selected the index is -1, so port 0 is used.
    const int port = std::max(ui_->ComboPort->currentIndex(), 0);
    const std::string& enregistre = peripheriques_[port];
    // The copy lets an extra entry be added below without changing `presents_`.
    std::vector<PeripheriqueSerie> presents = presents_;
    // A device the system does not list as a serial port but that is there
    // (the simulated console's pseudo-terminal, a link of one's own) is not absent.
    std::vector<ChoixPeripherique> choix = ChoixPeripheriques(presents, enregistre);
    // When the last choice is marked absent but the stored path exists on disk, the path is added
    // as a present device and the choices are rebuilt, so it is no longer greyed.
    if (!choix.empty() && !choix.back().present && QFileInfo::exists(Q(enregistre))) {
        presents.push_back({enregistre, "", "", "", ""});
        choix = ChoixPeripheriques(presents, enregistre);
    }
    const QSignalBlocker bloque(ui_->ComboPeripherique);
    ui_->ComboPeripherique->clear();
    for (const ChoixPeripherique& c : choix) {
        ui_->ComboPeripherique->addItem(Q(c.libelle), Q(c.valeur));
        // Devices not present now are shown in grey but can still be chosen.
        if (!c.present)
            ui_->ComboPeripherique->setItemData(ui_->ComboPeripherique->count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
    }
    ui_->ComboPeripherique->setCurrentIndex(IndexEnregistre(choix, presents, enregistre));
}

void TConfigurationDlg::PeripheriqueChoisi(int index) {
    if (index < 0) return;
    // The item's data, not its label, becomes the pending device of the current port; the port
    // labels are redrawn to show it.
    peripheriques_[std::max(ui_->ComboPort->currentIndex(), 0)] = S(ui_->ComboPeripherique->itemData(index).toString());
    RemplitPorts();
}

// An adapter plugged in while the dialog is open.
void TConfigurationDlg::ActualiserPorts() {
    // Only the list of present devices is refreshed; the pending device of each port is kept.
    presents_ = Inventaire ? Inventaire() : std::vector<PeripheriqueSerie>{};
    RemplitPeripheriques();
}

void TConfigurationDlg::MontreLogo() { AfficheImage(ui_->ImageLogo, ImageDeOctets(logo_)); }

void TConfigurationDlg::CopieControles() {
    Reglages& r = reglages_;
    // With no port selected, currentData is an invalid variant and toInt gives 0, which stores
    // port 0.
    r.Port = static_cast<std::uint8_t>(ui_->ComboPort->currentData().toInt());
    // A port keeps its setting, empty included, unless another device was chosen.
    for (int i = 0; i < static_cast<int>(peripheriques_.size()); ++i)
        if (peripheriques_[i] != PeripheriquePort(r, i)) r.Peripheriques[i] = peripheriques_[i];
    // The rate is copied only when an item is selected; otherwise the stored rate stays.
    if (ui_->ComboVitesse->currentIndex() >= 0) r.Debit = ui_->ComboVitesse->currentData().toInt();
    r.StopBits = static_cast<std::uint8_t>(ui_->ComboStopBits->currentData().toInt());
    r.Parite = static_cast<std::uint8_t>(ui_->ComboParite->currentData().toInt());
    r.DataBits = static_cast<std::uint8_t>(ui_->ComboDataBits->currentData().toInt());
    r.FrequenceAcquisition = static_cast<std::uint16_t>(ui_->SpinFrequence->value());
    QString rapports = ui_->EditRapports->text();
    if (!rapports.isEmpty() && !rapports.endsWith(QLatin1Char('/'))) rapports += QLatin1Char('/');
    r.Rapports = S(rapports);

    r.NomEtabli = S(ui_->EditEtabli->text());
    r.NomVerifie = S(ui_->EditVerifie->text());
    r.NomApprouve = S(ui_->EditApprouve->text());
    r.Marge = static_cast<std::uint16_t>(ui_->SpinMargeGauche->value());
    r.MargeH = static_cast<std::uint16_t>(ui_->SpinMargeHaute->value());
    r.PremierePage = ui_->SpinPremierePage->value();
    r.TaillePolices = static_cast<std::uint8_t>(ui_->SpinEchelle->value());
    r.Cartouche1 = S(ui_->EditEntete1->text());
    r.Cartouche2 = S(ui_->EditEntete2->text());
    r.Cartouche3 = S(ui_->EditEntete3->text());
    r.Pages1 = S(ui_->EditBasDePage1->text());
    r.Pages2 = S(ui_->EditBasDePage2->text());

    // Item i matches kMiseEnPage[i] because FormShow built the list in table order.
    for (int i = 0; i < ui_->ListeMiseEnPage->count(); ++i)
        r.*kMiseEnPage[i].valeur = ui_->ListeMiseEnPage->item(i)->checkState() == Qt::Checked;
    const int signatures = findChild<QButtonGroup*>(QStringLiteral("GroupeBoutonsSignatures"))->checkedId();
    // checkedId is -1 when no button is checked, and then the stored count stays.
    if (signatures >= 0) r.NombreSignatures = signatures + 1;
    r.Organisme = S(ui_->EditOrganisme->text());

    r.RapportCofrac = ui_->CheckCofrac->isChecked();
    r.NumeroAccreditation = S(ui_->EditNumCofrac->text());
    // The memo text is split into at most kMaxMentions lines.
    r.Mentions = LignesDeTexte(ui_->MemoMentions->toPlainText(), kMaxMentions);
    // The logo goes into the store's pending logo field, not into LogoCofrac.
    r.LogoCofracEnAttente = logo_;
}

void TConfigurationDlg::accept() {
    CopieControles();
    // The dialog closes before the files are written, so the messages appear after it. The store
    // already holds the new values even when writing fails.
    QDialog::accept();
    if (auto erreur = EnregistreReglages(reglages_, S(base_))) {
        dialogues_.Erreur(Q(*erreur));
        return;
    }
    // A folder that cannot be created only warns; the restart warning still follows. A failed
    // settings write returns earlier and skips both.
    if (auto erreur = CreeDossierRapports(reglages_)) dialogues_.Avertissement(Q(*erreur));
    dialogues_.Avertissement(
        QStringLiteral("Les changements ne prendront effet qu'au prochain démarrage du logiciel."));
}

}  // namespace qrv

#include "moc_configurationdlg.cpp"
