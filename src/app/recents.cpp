/*
 * Keeps the recent-dossier list in memory and mirrors it in the user's settings. The constructor
 * reads the keys Fichier1 onwards from the group MRUListe, and each change rewrites the whole
 * group. Libelle turns a rank and a path into a menu caption.
 */
#include "recents.h"

#include <QDir>

#include "etatfenetre.h"

namespace qrv {
namespace {

// Libelle shortens a displayed path that is longer than this many characters.
constexpr int kLongueurMax = 60;

}  // namespace

ListeRecents::ListeRecents() {
    QSettings s = RegistreUtilisateur();
    s.beginGroup(QStringLiteral("MRUListe"));
    // Reads Fichier1 to Fichier6 in order and skips empty values and repeats, so gaps in the
    // stored keys close up and no path appears twice.
    for (int i = 1; i <= kMax; ++i) {
        const QString c = s.value(QStringLiteral("Fichier%1").arg(i)).toString();
        if (!c.isEmpty() && !chemins_.contains(c)) chemins_ << c;
    }
}

void ListeRecents::Ajoute(const QString& chemin) {
    // Removing before prepending moves an existing entry to the front instead of duplicating it,
    // and the trim below drops the oldest entries beyond kMax.
    chemins_.removeAll(chemin);
    chemins_.prepend(chemin);
    while (chemins_.size() > kMax) chemins_.removeLast();
    Enregistre();
}

void ListeRecents::Retire(const QString& chemin) {
    chemins_.removeAll(chemin);
    Enregistre();
}

void ListeRecents::Enregistre() const {
    QSettings s = RegistreUtilisateur();
    // The group is cleared before it is rewritten, so keys left from a longer list disappear, such
    // as Fichier6 once the list holds five.
    s.remove(QStringLiteral("MRUListe"));
    s.beginGroup(QStringLiteral("MRUListe"));
    for (int i = 0; i < chemins_.size(); ++i) s.setValue(QStringLiteral("Fichier%1").arg(i + 1), chemins_[i]);
    s.endGroup();
    s.sync();
}

QString ListeRecents::Libelle(int rang, const QString& chemin) {
    QString affiche = QDir::toNativeSeparators(chemin);
    if (affiche.size() > kLongueurMax) {
        // Keep the beginning of the path and its file name, the folders
        // between give way to "...".
        const QString nom = affiche.mid(affiche.lastIndexOf(QDir::separator()));
        // nom starts with the separator. With a 20-character nom, tete = 60 - 20 - 3 = 37, giving
        // 37 + 3 + 20 = 60 characters. A nom of 55 or more still keeps 3 leading characters, so
        // the result runs past 60.
        const qsizetype tete = std::max<qsizetype>(3, kLongueurMax - nom.size() - 3);
        affiche = affiche.left(tete) + QStringLiteral("...") + nom;
    }
    // Doubling each '&' makes the menu show it literally, so only the '&' placed before the rank
    // acts as the mnemonic.
    affiche.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(rang).arg(affiche);
}

}  // namespace qrv
