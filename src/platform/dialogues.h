#pragma once
// Every message box and file dialog of the program goes through this service,
// so that a test can answer them and see what was asked. Texts are passed as
// the program words them ("\r\n", "\n\r" and "\r" included); the service turns
// them into line breaks. File filters are given in the "Description|*.ext"
// form and converted for the platform's dialog.

#include <QString>
#include <QStringList>

class QWidget;

namespace qrv {

enum class Bouton { Aucun, Ok, Annuler, Oui, Non, Ignorer };
enum class GenreMessage { Erreur, Avertissement, Information, Confirmation };

struct DemandeFichier {
    QString titre;
    QString filtre;      // "Rapports d'essais (*.QRV)|*.QRV|..."
    QString dossier;     // initial folder
    QString extensionParDefaut;  // "QRV": added to a name typed without one
    bool confirmeEcrasement = false;

    static DemandeFichier Ouverture(QString titre, QString filtre, QString dossier, QString extension = {}) {
        DemandeFichier d;
        d.titre = std::move(titre);
        d.filtre = std::move(filtre);
        d.dossier = std::move(dossier);
        d.extensionParDefaut = std::move(extension);
        return d;
    }
};

class Dialogues {
public:
    virtual ~Dialogues() = default;

    // Shows a modal message with the given buttons; returns the one chosen
    // (Annuler, or Non when there is no Annuler, when the box is closed).
    // Enter presses `parDefaut`, the first button when it is Aucun.
    virtual Bouton Message(GenreMessage genre, const QString& texte, QList<Bouton> boutons,
                           Bouton parDefaut = Bouton::Aucun) = 0;
    // Empty string when the operator cancels.
    virtual QString OuvrirFichier(const DemandeFichier& demande) = 0;
    virtual QString EnregistrerFichier(const DemandeFichier& demande) = 0;
    // A folder that exists; empty string when the operator cancels.
    virtual QString ChoisirDossier(const QString& titre, const QString& dossier) = 0;

    // Shorthands used by the forms.
    void Erreur(const QString& texte) { Message(GenreMessage::Erreur, texte, {Bouton::Ok}); }
    void Avertissement(const QString& texte) { Message(GenreMessage::Avertissement, texte, {Bouton::Ok}); }
    void Information(const QString& texte) { Message(GenreMessage::Information, texte, {Bouton::Ok}); }
    bool OuiNon(GenreMessage genre, const QString& texte) {
        return Message(genre, texte, {Bouton::Oui, Bouton::Non}) == Bouton::Oui;
    }
    // A question whose Yes takes a risk (skips a step of the test, accepts
    // an incoherent result, destroys data): Enter answers No.
    bool OuiNonPrudent(GenreMessage genre, const QString& texte) {
        return Message(genre, texte, {Bouton::Oui, Bouton::Non}, Bouton::Non) == Bouton::Oui;
    }
    bool ConfirmeDestruction(const QString& texte) { return OuiNonPrudent(GenreMessage::Avertissement, texte); }

    // The program's line breaks, whatever their order, as display line breaks.
    static QString Lignes(QString texte);
    // "A (*.x;*.y)|*.x;*.y|B|*.z" as "A (*.x *.y);;B (*.z)".
    static QString FiltreQt(const QString& filtre);
};

// The real dialogs, on top of the given window.
class DialoguesQt : public Dialogues {
public:
    explicit DialoguesQt(QWidget* parent = nullptr) : parent_(parent) {}
    void FixeParent(QWidget* parent) { parent_ = parent; }
    Bouton Message(GenreMessage genre, const QString& texte, QList<Bouton> boutons, Bouton parDefaut) override;
    QString OuvrirFichier(const DemandeFichier& demande) override;
    QString EnregistrerFichier(const DemandeFichier& demande) override;
    QString ChoisirDossier(const QString& titre, const QString& dossier) override;

private:
    QWidget* parent_;
};

}  // namespace qrv
