/*
 * Edits the cover of the open dossier in place. ChargeCartouche fills the controls from
 * rapport_.Cartouche with chargement_ raised, so the change signals wired in the constructor do
 * not write back. After that, EditChange copies the one control that changed into its cover field.
 * Each edit ends in MarqueModifie, which raises the dossier's modified flag and emits
 * DossierModifie. The logo is kept as a bare file name (logo_) found through CheminLogo and base_,
 * and the supplementary picture as the bytes of an image file (image_). Both are decoded into
 * QImages only so that AfficheImages can show them.
 */
#include "pagedegardeform.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "defauts.h"
#include "dialogues.h"
#include "imagesrapport.h"
#include "qtexte.h"
#include "rapport.h"
#include "reglages.h"
#include "ui_pagedegardeform.h"
#include "vocabulaire.h"

namespace qrv {
namespace {


const QString kTitreImage = QStringLiteral("Choisissez une image");
// Title/pattern pairs separated by '|', handed to the open-file dialog as its filter.
const QString kFiltreImage = QStringLiteral(
    "Tout (*.jpg;*.bmp)|*.jpg;*.bmp|Fichier image JPEG (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
const QString kImageIllisible = QStringLiteral("Impossible de charger l'image correctement.");

// The items of the objective combo; ChargeCartouche selects the cover's objective by its text.
const char* const kObjectifs[] = {"Réception de travaux", "Vérification de l'état et du fonctionnement",
                                  "Recherches diverses", "Rétrocession en domaine public",
                                  "Contrôle de réparations"};

// The day of a stored date, as the report prints it; invalid for a count
// that is no date (a damaged file), which the page then leaves alone.
QDate DateDe(double jours) {
    const auto d = DateDeJours(jours);
    return d ? QDate(d->annee, d->mois, d->jour) : QDate();
}


// The bytes of a JPEG file holding the image; empty when encoding fails.
std::string EnJpeg(const QImage& image) {
    // QBuffer writes the encoded image straight into octets, which is then copied out as raw
    // bytes.
    QByteArray octets;
    QBuffer tampon(&octets);
    if (image.isNull() || !tampon.open(QIODevice::WriteOnly) || !image.save(&tampon, "JPG")) return {};
    return std::string(octets.constData(), static_cast<std::size_t>(octets.size()));
}

}  // namespace

TPageDeGardeForm::TPageDeGardeForm(TRapport& rapport, const Reglages& reglages, const QString& base,
                                   Dialogues& dialogues, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TPageDeGardeForm>()),
      rapport_(rapport),
      reglages_(reglages),
      base_(base),
      dialogues_(dialogues) {
    ui_->setupUi(this);

    // The date editor shows the long French form of the day, whatever the system locale.
    const QLocale francais(QLocale::French, QLocale::France);
    ui_->DatePick->setLocale(francais);
    ui_->DatePick->setDisplayFormat(francais.dateFormat(QLocale::LongFormat));
    for (const char* objectif : kObjectifs) ui_->ComboObjectifs->addItem(QString::fromUtf8(objectif));
    // Each item carries its index as data, so findData(c.TypeReseau) in ChargeCartouche and
    // currentData() in the writers map the stored number to and from the list.
    for (int i = 0; i < static_cast<int>(kNaturesEffluent.size()); ++i)
        ui_->ComboTypeReseau->addItem(QString::fromUtf8(kNaturesEffluent[i].data(), kNaturesEffluent[i].size()), i);
    ui_->MemoMentionsCofrac->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    // The number field of the accreditation is wired here too, so edits to it reach
    // TCartouche::NumAccreditation through EditChange.
    for (QLineEdit* e : {ui_->EditCommune, ui_->EditAdresse, ui_->EditNum, ui_->EditZIP, ui_->EditOuvrage,
                         ui_->EditClient, ui_->EditOeuvre, ui_->EditEntreprise, ui_->EditNumCofrac})
        connect(e, &QLineEdit::textChanged, this, &TPageDeGardeForm::EditChange);
    connect(ui_->DatePick, &QDateEdit::dateChanged, this, &TPageDeGardeForm::EditChange);
    connect(ui_->ComboObjectifs, &QComboBox::currentTextChanged, this, &TPageDeGardeForm::EditChange);
    connect(ui_->ComboTypeReseau, &QComboBox::currentIndexChanged, this, &TPageDeGardeForm::EditChange);
    connect(ui_->CheckCofrac, &QCheckBox::toggled, this, &TPageDeGardeForm::CheckCofracClick);
    // Both load buttons share one slot, which tells them apart by sender().
    connect(ui_->BtnChargeLogo, &QPushButton::clicked, this, &TPageDeGardeForm::BtnChargeLogoClick);
    connect(ui_->BtnChargeSitu, &QPushButton::clicked, this, &TPageDeGardeForm::BtnChargeLogoClick);
    connect(ui_->BtnSansLogo, &QPushButton::clicked, this, &TPageDeGardeForm::BtnSansLogoClick);
    connect(ui_->BtnSansSitu, &QPushButton::clicked, this, &TPageDeGardeForm::BtnSansSituClick);
    FiltreSaisieCp1252(this);
    // After the input filter, so that the multi-line fields are read once
    // it has dropped what the dossier file cannot hold.
    connect(ui_->MemoObs, &QPlainTextEdit::textChanged, this, &TPageDeGardeForm::EditChange);
    connect(ui_->MemoMentionsCofrac, &QTextEdit::textChanged, this, &TPageDeGardeForm::EditChange);
}

TPageDeGardeForm::~TPageDeGardeForm() = default;

void TPageDeGardeForm::ChargeCartouche() {
    // Every setText below fires a change signal; with the flag raised, EditChange and
    // CheckCofracClick return at once and the cover is not rewritten or marked modified by its own
    // loading.
    chargement_ = true;
    const TCartouche& c = rapport_.Cartouche;
    ui_->EditCommune->setText(Q(c.Commune));
    ui_->EditNum->setText(Q(c.NumDossier));
    ui_->EditZIP->setText(Q(c.NumSuivi));
    ui_->EditAdresse->setText(Q(c.Adresse));
    ui_->DatePick->setDate(DateDe(c.DateDebut));
    ui_->ComboObjectifs->setCurrentText(Q(c.Objectif));
    ui_->ComboTypeReseau->setCurrentIndex(ui_->ComboTypeReseau->findData(c.TypeReseau));

    logo_ = c.Logo;
    ChargeLogo();

    ui_->EditOuvrage->setText(Q(c.MaitreOuvrage));
    ui_->EditOeuvre->setText(Q(c.MaitreOeuvre));
    ui_->EditEntreprise->setText(Q(c.Entreprise));
    ui_->EditClient->setText(Q(c.Client));
    ui_->MemoObs->setPlainText(TexteDeLignes(c.Remarques));

    ui_->CheckCofrac->setChecked(c.Cofrac != 0);
    // Called directly because CheckCofracClick returns early while loading, and toggled is not
    // emitted at all when the box already had this state.
    ActiveCofrac(c.Cofrac != 0);
    ui_->EditNumCofrac->setText(Q(c.NumAccreditation));
    ui_->MemoMentionsCofrac->setPlainText(TexteDeLignes(c.MentionsCofrac));

    image_ = c.LogoSuppl;
    ChargeSituation();
    // Long texts show from their start rather than scrolled to their end.
    for (auto* ligne : findChildren<QLineEdit*>()) ligne->setCursorPosition(0);
    chargement_ = false;
}

// The logo named on the cover, from the operator's copies or the program
// folder; an empty name shows none.
void TPageDeGardeForm::ChargeLogo() {
    imageLogo_ = QImage();
    if (!logo_.empty()) {
        const QString chemin = Q(CheminLogo(logo_, S(base_)));
        // On failure the logo is cleared and shown as empty before the error box opens, so the
        // page never keeps the previous dossier's logo.
        if (!imageLogo_.load(chemin)) {
            imageLogo_ = QImage();
            AfficheImages();
            dialogues_.Erreur(QStringLiteral("Impossible d'ouvrir le fichier ") + chemin);
        }
    }
    AfficheImages();
}

void TPageDeGardeForm::ChargeSituation() {
    // Decoded again from the stored bytes on each call; empty bytes give an empty picture.
    imageSituation_ = ImageDeOctets(image_);
    AfficheImages();
}

void TPageDeGardeForm::AfficheImages() {
    AfficheImage(ui_->Logo, imageLogo_);
    AfficheImage(ui_->Situation, imageSituation_);
}

void TPageDeGardeForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Shows both pictures again after the labels change size.
    AfficheImages();
}

void TPageDeGardeForm::FormShow() {
    ChargeCartouche();
    ui_->EditCommune->setFocus();
}

void TPageDeGardeForm::SauveCartouche() {
    TCartouche& c = rapport_.Cartouche;
    c.Logo = logo_;
    c.Commune = S(ui_->EditCommune->text());
    c.Adresse = S(ui_->EditAdresse->text());
    // The stored date keeps its time of day unless another day was chosen.
    const QDate jour = ui_->DatePick->date();
    // A stored count that is no date is left as it is, and so is one on the same day; only a
    // different day replaces it.
    if (const QDate stockee = DateDe(c.DateDebut); stockee.isValid() && stockee != jour) c.DateDebut = DateDelphi(jour.year(), jour.month(), jour.day());
    c.NumDossier = S(ui_->EditNum->text());
    c.NumSuivi = S(ui_->EditZIP->text());
    c.MaitreOuvrage = S(ui_->EditOuvrage->text());
    c.MaitreOeuvre = S(ui_->EditOeuvre->text());
    c.Entreprise = S(ui_->EditEntreprise->text());
    c.Client = S(ui_->EditClient->text());
    c.Objectif = S(ui_->ComboObjectifs->currentText());
    // Index -1 means nothing is selected, and then the stored network type is kept.
    if (ui_->ComboTypeReseau->currentIndex() >= 0)
        c.TypeReseau = static_cast<std::uint8_t>(ui_->ComboTypeReseau->currentData().toInt());
    c.Remarques = LignesDeTexte(ui_->MemoObs->toPlainText());
    c.LogoSuppl = image_;
}

void TPageDeGardeForm::MarqueModifie() {
    // Every change path of the page ends here.
    rapport_.Modifie = true;
    emit DossierModifie();
}

// The field that changed goes into its cover field at once.
void TPageDeGardeForm::EditChange() {
    // Runs for every wired control, so the sender picks the single field to update.
    if (chargement_) return;
    TCartouche& c = rapport_.Cartouche;
    QObject* source = sender();
    // Pointers to members pair each line edit with its string field in the cover; for example a
    // change in EditZIP writes S(EditZIP->text()) into TCartouche::NumSuivi.
    const std::pair<QLineEdit*, std::string TCartouche::*> lignes[] = {
        {ui_->EditCommune, &TCartouche::Commune},       {ui_->EditAdresse, &TCartouche::Adresse},
        {ui_->EditNum, &TCartouche::NumDossier},        {ui_->EditZIP, &TCartouche::NumSuivi},
        {ui_->EditOuvrage, &TCartouche::MaitreOuvrage}, {ui_->EditClient, &TCartouche::Client},
        {ui_->EditOeuvre, &TCartouche::MaitreOeuvre},   {ui_->EditEntreprise, &TCartouche::Entreprise},
        {ui_->EditNumCofrac, &TCartouche::NumAccreditation}};
    for (const auto& [ligne, champ] : lignes)
        if (source == ligne) c.*champ = S(ligne->text());
    if (source == ui_->DatePick) {
        const QDate jour = ui_->DatePick->date();
        // Here the chosen day replaces the stored value outright, unlike SauveCartouche.
        c.DateDebut = DateDelphi(jour.year(), jour.month(), jour.day());
    } else if (source == ui_->ComboObjectifs) {
        c.Objectif = S(ui_->ComboObjectifs->currentText());
    } else if (source == ui_->ComboTypeReseau) {
        if (ui_->ComboTypeReseau->currentIndex() >= 0)
            c.TypeReseau = static_cast<std::uint8_t>(ui_->ComboTypeReseau->currentData().toInt());
    } else if (source == ui_->MemoObs) {
        c.Remarques = LignesDeTexte(ui_->MemoObs->toPlainText());
    } else if (source == ui_->MemoMentionsCofrac) {
        c.MentionsCofrac = LignesDeTexte(ui_->MemoMentionsCofrac->toPlainText());
    }
    MarqueModifie();
}

void TPageDeGardeForm::ActiveCofrac(bool coche) {
    ui_->EditNumCofrac->setEnabled(coche);
    ui_->MemoMentionsCofrac->setEnabled(coche);
}

// Ticked: the accreditation logo, number and mentions of the settings.
// Unticked: no picture; number and mentions stay, greyed.
void TPageDeGardeForm::CheckCofracClick(bool coche) {
    if (chargement_) return;
    TCartouche& c = rapport_.Cartouche;
    if (coche) {
        // The settings' accreditation picture replaces any supplementary picture already on the
        // cover.
        image_ = reglages_.LogoCofrac;
        c.LogoSuppl = image_;
        ChargeSituation();
        ActiveCofrac(true);
        c.NumAccreditation = reglages_.NumeroAccreditation;
        // This setText runs EditChange, which writes the same number again and marks the dossier
        // modified.
        ui_->EditNumCofrac->setText(Q(c.NumAccreditation));
        c.MentionsCofrac = reglages_.Mentions;
        // Without the flag, the memo's textChanged would run EditChange and rebuild MentionsCofrac
        // from the memo text just after it was set.
        chargement_ = true;
        ui_->MemoMentionsCofrac->setPlainText(TexteDeLignes(c.MentionsCofrac));
        chargement_ = false;
    } else {
        image_.clear();
        c.LogoSuppl.clear();
        ChargeSituation();
        ActiveCofrac(false);
    }
    // Written after either branch, so the cover's flag always follows the box.
    c.Cofrac = coche ? 1 : 0;
    MarqueModifie();
}

// "Char&ger" (the logo, which must lie in the program folder) and
// "C&hoisir" (the supplementary picture, kept as JPEG bytes).
void TPageDeGardeForm::BtnChargeLogoClick() {
    DemandeFichier demande;
    demande.titre = kTitreImage;
    demande.filtre = kFiltreImage;
    demande.dossier = base_;
    const QString chemin = dialogues_.OuvrirFichier(demande);
    // An empty path means the operator closed the dialog; nothing changes.
    if (chemin.isEmpty()) return;

    if (sender() == ui_->BtnChargeSitu) {
        // Read as the report reads pictures: a special file or one beyond
        // any picture is refused, a large photo is read at a reduced size.
        const LectureImage lu = LitImageFichier(S(chemin), nullptr);
        // A refusal reason from the reader is shown as is, and the picture already held stays.
        if (!lu.refus.empty()) {
            dialogues_.Erreur(Q(lu.refus));
            return;
        }
        image_ = EnJpeg(lu.image);
        // The picture is still cleared and the dossier marked modified when encoding yields no
        // bytes.
        if (image_.empty()) dialogues_.Erreur(kImageIllisible);
        ChargeSituation();
        rapport_.Cartouche.LogoSuppl = image_;
        MarqueModifie();
        return;
    }

    const QFileInfo fichier(chemin);
    // The program folder, perhaps named in another letter case: the logo is
    // taken from it by its name. From anywhere else it is kept as a copy
    // beside the settings, where the report finds it again.
    const bool dansBase = QDir::cleanPath(fichier.absolutePath())
                              .compare(QDir::cleanPath(QDir(base_).absolutePath()), Qt::CaseInsensitive) == 0;
    QImage image;
    // The path rebuilt under base_ is tried first, then the chosen path itself.
    if (!image.load(dansBase ? QDir(base_).filePath(fichier.fileName()) : chemin) && !image.load(chemin)) {
        dialogues_.Erreur(QStringLiteral("Impossible de lire l'image ") + chemin +
                          QStringLiteral(" :\n\rce n'est pas une image JPEG ou BMP lisible."));
        return;
    }
    if (!dansBase) {
        const QString dossier = Q(DossierLogos());
        const QString copie = dossier + fichier.fileName();
        // A copy that is already the chosen file is kept. Otherwise any older file of that name is
        // removed first, because QFile::copy does not overwrite.
        const bool copiee = QDir().mkpath(dossier) &&
                            (QFileInfo(copie).canonicalFilePath() == fichier.canonicalFilePath() ||
                             ((!QFileInfo::exists(copie) || QFile::remove(copie)) && QFile::copy(chemin, copie)));
        if (!copiee) {
            dialogues_.Erreur(QStringLiteral("Impossible de garder une copie du logo dans ") + dossier +
                              QStringLiteral(" :\n\rvérifiez les droits de ce dossier et la place libre."));
            return;
        }
    }
    // Only the file name is stored; the folder is found again when the logo is loaded.
    logo_ = S(fichier.fileName());
    imageLogo_ = image;
    AfficheImages();
    CopieTextesPages(reglages_, rapport_);
    rapport_.Cartouche.Logo = logo_;
    MarqueModifie();
}

void TPageDeGardeForm::BtnSansLogoClick() {
    logo_.clear();
    imageLogo_ = QImage();
    AfficheImages();
    // SauveCartouche writes the emptied logo name, together with the other values on the page,
    // into the cover.
    SauveCartouche();
    MarqueModifie();
}

void TPageDeGardeForm::BtnSansSituClick() {
    image_.clear();
    imageSituation_ = QImage();
    AfficheImages();
    SauveCartouche();
    MarqueModifie();
}

}  // namespace qrv

#include "moc_pagedegardeform.cpp"
