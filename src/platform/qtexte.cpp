/*
 * Keeps text fields to what Windows-1252 holds, turns decimal commas into points, and converts
 * lines and image bytes between the core's std::string and Qt. Line edits and editable combo boxes
 * are repaired by validators as they change; multi-line fields, which take no validator, are
 * repaired from their own textChanged signal.
 */
#include "qtexte.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QValidator>

#include "texte.h"

namespace qrv {
namespace {

class ValidateurCp1252 : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texte, int& position) const override {
        // Text that fits returns untouched; otherwise dropped characters pull the cursor back:
        // four characters, one dropped before a cursor at 3, leave the cursor at 2.
        if (EstSaisieCp1252(texte)) return Acceptable;
        const int avant = static_cast<int>(texte.size());
        texte = SaisieCp1252(texte);
        position = std::max(0, position - (avant - static_cast<int>(texte.size())));
        return Acceptable;
    }
};

// A number typed on a French keyboard: its decimal comma is written as the
// point every reader of the dossier expects, so "8,5" is 8.5 and never a
// text that reads as nothing. Whatever else is typed stays for the form's
// checks to judge.
class ValidateurDecimal : public ValidateurCp1252 {
public:
    using ValidateurCp1252::ValidateurCp1252;
    State validate(QString& texte, int& position) const override {
        ValidateurCp1252::validate(texte, position);
        // The replacement keeps the length, so the cursor needs no move.
        texte.replace(QLatin1Char(','), QLatin1Char('.'));
        return Acceptable;
    }
};

template <class Editeur>
void NettoieMultiligne(Editeur* e) {
    QObject::connect(e, &Editeur::textChanged, e, [e] {
        const QString texte = e->toPlainText();
        if (EstSaisieCp1252(texte)) return;
        {
            // Blocked so that setPlainText does not call this handler again.
            const QSignalBlocker bloque(e);
            auto curseur = e->textCursor();
            const int position = curseur.position();
            const QString propre = SaisieCp1252(texte);
            e->setPlainText(propre);
            curseur = e->textCursor();
            // Put back where it was, clamped to the shortened text.
            curseur.setPosition(std::min(position, static_cast<int>(propre.size())));
            e->setTextCursor(curseur);
        }
        // Those who listen to the field hear of the clean text only.
        emit e->textChanged();
    });
}

}  // namespace

QString TexteDeLignes(const std::vector<std::string>& lignes) {
    QStringList l;
    for (const auto& ligne : lignes) l << Q(ligne);
    // An empty list gives an empty text, which is read back as no line.
    return l.join(QLatin1Char('\n'));
}

std::vector<std::string> LignesDeTexte(const QString& texte, std::size_t max) {
    std::vector<std::string> lignes;
    // Splitting an empty text would give one empty line.
    if (texte.isEmpty()) return lignes;
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        // With max 3, a five-line text keeps its first three lines.
        if (lignes.size() == max) break;
        lignes.push_back(S(ligne));
    }
    return lignes;
}

QImage ImageDeOctets(const std::string& octets) {
    // fromRawData wraps the bytes without copying; fromData decodes them before returning.
    return QImage::fromData(QByteArray::fromRawData(octets.data(), static_cast<qsizetype>(octets.size())));
}

void AfficheImage(QLabel* cadre, const QImage& image) {
    if (image.isNull()) {
        cadre->clear();
        return;
    }
    cadre->setPixmap(QPixmap::fromImage(
        image.scaled(cadre->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool EstSaisieCp1252(const QString& texte) { return EstRepresentableCp1252(texte.toStdString()); }

QString SaisieCp1252(const QString& texte) {
    QString propre;
    for (const QChar c : texte) {
        // Line breaks of multi-line fields stay; other characters the file
        // cannot hold are dropped.
        if (c == QLatin1Char('\n') || EstSaisieCp1252(QString(c))) propre += c;
    }
    return propre;
}

void ChampDecimal(QLineEdit* champ) { champ->setValidator(new ValidateurDecimal(champ)); }

void FiltreSaisieCp1252(QWidget* racine) {
    for (auto* ligne : racine->findChildren<QLineEdit*>()) {
        // A validator already set, as by ChampDecimal, is kept, so ChampDecimal must come before
        // this.
        if (ligne->validator() == nullptr) ligne->setValidator(new ValidateurCp1252(ligne));
    }
    for (auto* combo : racine->findChildren<QComboBox*>()) {
        // The combo passes the validator to its line edit.
        if (combo->isEditable() && combo->lineEdit() && combo->lineEdit()->validator() == nullptr)
            combo->setValidator(new ValidateurCp1252(combo));
    }
    for (auto* e : racine->findChildren<QPlainTextEdit*>()) NettoieMultiligne(e);
    for (auto* e : racine->findChildren<QTextEdit*>()) NettoieMultiligne(e);
}

}  // namespace qrv
