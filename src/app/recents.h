#pragma once
// The recent dossiers: at most six paths, most recent first, kept in the
// user's settings under "HALVORIC" / "Quorvel 2", group "MRUListe".

#include <QStringList>

namespace qrv {

class ListeRecents {
public:
    static constexpr int kMax = 6;

    ListeRecents();  // reads the stored list
    const QStringList& Chemins() const { return chemins_; }
    void Ajoute(const QString& chemin);   // to the front; an existing entry moves up
    void Retire(const QString& chemin);

    // "&1 /home/.../x.QRV", a long path shortened with "..." in its middle.
    static QString Libelle(int rang, const QString& chemin);

private:
    void Enregistre() const;
    QStringList chemins_;
};

}  // namespace qrv
