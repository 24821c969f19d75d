#pragma once
// A message service for tests: answers from a script, records what was asked.

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include "dialogues.h"

namespace qrv {

class DialoguesScript : public Dialogues {
public:
    struct Question {
        GenreMessage genre;
        QString texte;
        Bouton parDefaut;  // the button Enter presses
    };
    QList<Question> messages;           // every message shown, in order
    QQueue<Bouton> reponses;            // answers to the next messages; when empty, Enter: the default button
    QQueue<QString> fichiers;           // answers to the next file dialogs; "" = cancel
    QList<DemandeFichier> demandesFichier;
    QQueue<QString> dossiers;           // answers to the next folder choices; "" = cancel
    QStringList demandesDossier;        // initial folder of each folder choice

    Bouton Message(GenreMessage genre, const QString& texte, QList<Bouton> boutons, Bouton parDefaut) override {
        if (parDefaut == Bouton::Aucun) parDefaut = boutons.isEmpty() ? Bouton::Ok : boutons.first();
        messages.append({genre, texte, parDefaut});
        if (!reponses.isEmpty()) return reponses.dequeue();
        return parDefaut;
    }
    QString OuvrirFichier(const DemandeFichier& d) override { return Fichier(d); }
    QString EnregistrerFichier(const DemandeFichier& d) override { return Fichier(d); }
    QString ChoisirDossier(const QString&, const QString& dossier) override {
        demandesDossier.append(dossier);
        return dossiers.isEmpty() ? QString() : dossiers.dequeue();
    }

    QStringList Textes() const {
        QStringList t;
        for (const auto& m : messages) t << m.texte;
        return t;
    }
    QString Dernier() const { return messages.isEmpty() ? QString() : messages.last().texte; }

private:
    QString Fichier(const DemandeFichier& d) {
        demandesFichier.append(d);
        return fichiers.isEmpty() ? QString() : fichiers.dequeue();
    }
};

}  // namespace qrv
