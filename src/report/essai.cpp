// The result page of one test: identification, characteristics, protocol
// and measured values, site conditions, observations, curve and verdict.

#include "pages.h"
#include "rapport.h"
#include "reglages.h"
#include "superprint.h"
#include "textesrapport.h"
#include "texte.h"
#include "catalogue.h"
#include "vocabulaire.h"

namespace qrv {

namespace {

// In the page units that PosY converts; Colonnes advances by it after each line unless told
// otherwise.
constexpr int J = 40;  // line step of the two columns

// Only water tests with a top-up method count their tolerance and result in litres and durations
// in minutes.
bool AvecAppoint(const TTest& t) { return EstEssaiEau(t.TypeTest) && t.Methode != kEauSansAppoint; }

// Two running columns: labels bold, values normal.
struct Colonnes {
    TSuperPrint& sp;
    // Both columns start at the height of the branch table's headings.
    int yg = 760, yd = 760;

    void Ecrit(int xLabel, int xValeur, int y, const std::string& label, const std::string& valeur) {
        sp.StylePolice(true, false);
        sp.EcrireTexte(sp.PosX(xLabel), sp.PosY(y), label);
        sp.StylePolice(false, false);
        sp.EcrireTexte(sp.PosX(xValeur), sp.PosY(y), valeur);
    }
    // An advance of 0 keeps the next line at the same height, for blocks that move yg themselves.
    void Gauche(const std::string& label, const std::string& valeur, int avance = J) {
        Ecrit(100, 550, yg, label, valeur);
        yg += avance;
    }
    void Droite(const std::string& label, const std::string& valeur, int avance = J) {
        Ecrit(1050, 1500, yd, label, valeur);
        yd += avance;
    }
};

void Titres(TSuperPrint& sp, const std::string& numDossier, int i) {
    // Sets the pen, brush and font that the rest of the page starts from.
    sp.CouleurStylo(kNoir);
    sp.StyleStylo(StyleTrait::Plein);
    sp.CouleurBrosse(kNoir);
    sp.BrossePleine(false);
    sp.NomPolice("Times New Roman");
    sp.CouleurPolice(kNoir);
    sp.HauteurDePolice(sp.HauteurPolice(46));
    sp.StylePolice(true, false);
    sp.Alignement(AlignH::Centre);
    sp.EcrireTexte(sp.PosX(950), sp.PosY(130), "RAPPORT D'INSPECTION N° " + numDossier);
    sp.EcrireTexte(sp.PosX(950), sp.PosY(190), "TEST D'ÉTANCHÉITÉ N° " + std::to_string(i));
}

void Identification(TSuperPrint& sp, const TRapport& r, const TTest& t, const Reglages& reglages) {
    // The time line appears only for reports kept with times, so the left column has four or five
    // lines.
    std::vector<std::pair<std::string, std::string>> gauche = {{"Date de l'inspection : ", t.DateTest}};
    if (r.AvecHeure) gauche.push_back({"Heure de l'inspection : ", t.HeureTest});
    gauche.insert(gauche.end(), {{"Commune : ", t.Commune}, {"Rue : ", t.Adresse}, {"Entreprise T.P. : ", r.Cartouche.Entreprise}});
    const std::pair<std::string, std::string> droite[] = {
        {"Numéro de console : ", t.NumConsole}, {"Numéro de capteur : ", t.NumCapteur},
        {"Etalonnage le : ", t.DateEtalonnage}, {"Opérateur : ", t.Operateur},
        {"Organisme d'inspection : ", reglages.Organisme}};
    sp.HauteurDePolice(sp.HauteurPolice(46));
    sp.Alignement(AlignH::Gauche);
    // Each value after its label, at the column's place unless the label
    // reaches past it, shrunk or wrapped to stay short of the next column
    // (the last of a column may take two lines above the rule).
    const auto colonne = [&](const auto& lignes, int nb, int xLabel, int xValeur, int xFin, bool etalonnage) {
        for (int i = 0; i < nb; ++i) {
            // Each value may fill down to the next line, or to 615 for the last one, just above
            // the green rule at 625.
            const int y = sp.PosY(350 + 50 * i), bas = i + 1 < nb ? sp.PosY(400 + 50 * i) : sp.PosY(615);
            sp.StylePolice(true, false);
            sp.EcrireTexte(sp.PosX(xLabel), y, lignes[i].first);
            // For example, a bold label ending beyond x 530 pushes its value to start right where
            // the label ends.
            const int x = std::max(sp.PosX(xValeur), sp.PosX(xLabel) + sp.LargeurTexte(lignes[i].first));
            sp.StylePolice(false, false);
            // A calibration more than a year older than the test shows in red.
            if (etalonnage && i == 2 && EtalonnagePerime(t.DateTest, t.DateEtalonnage)) sp.CouleurPolice(kRouge);
            sp.EcrireAjuste(x, y, sp.PosX(xFin), bas, lignes[i].second, sp.HauteurPolice(30));
            // Resets the colour so that only the calibration date can be red.
            sp.CouleurPolice(kNoir);
        }
    };
    colonne(gauche, static_cast<int>(gauche.size()), 150, 530, 1000, false);
    colonne(droite, 5, 1020, 1450, 1890, true);
}

void Filets(TSuperPrint& sp) {
    sp.CouleurStylo(kVert);
    sp.LargeurStylo(sp.EpaisseurTrait(4));
    sp.Trait(sp.PosX(100), sp.PosY(625), sp.PosX(1800), sp.PosY(625));
    // The lower rule at 1790 lies just above the verdict line at 1800.
    sp.Trait(sp.PosX(100), sp.PosY(1790), sp.PosX(1800), sp.PosY(1790));
    sp.CouleurStylo(kNoir);
    sp.LargeurStylo(1);
}

void TableBranchements(TSuperPrint& sp, const TTest& t, int c) {
    sp.StylePolice(true, false);
    sp.Alignement(AlignH::Centre);
    const int colonnes[4] = {1070, 1250, 1430, 1655};
    const char* titres[4] = {"Branchement", "Long.(m)", "Diam.(mm)", "Matériau"};
    for (int k = 0; k < 4; ++k) sp.EcrireTexte(sp.PosX(colonnes[k]), sp.PosY(760), titres[k]);
    sp.StylePolice(false, false);
    const int h = sp.HauteurTexte("H");
    // At most 22 rows are printed, numbered from 1, each one text height below the heading line.
    for (int j = 1; j <= std::min(c, 22); ++j) {
        const TBranchement& b = t.Branchement(j);
        const int y = sp.PosY(770) + j * h;
        sp.EcrireTexte(sp.PosX(1070), y, b.Nom);
        // The length cell is left blank when LongueurBrancheAffichee refuses the value.
        if (LongueurBrancheAffichee(b.Longueur)) sp.EcrireTexte(sp.PosX(1250), y, b.Longueur);
        sp.EcrireTexte(sp.PosX(1430), y, b.Diametre);
        sp.EcrireTexte(sp.PosX(1655), y, b.Materiau);
    }
    // Restores the font height and alignment that the two columns use.
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.Alignement(AlignH::Gauche);
}

// Returns the number of connected branches shown (0 for the kinds without).
int Caracteristiques(Colonnes& col, const TTest& t) {
    const std::optional<Ouvrage> o = OuvrageDe(t.TypeTest);
    col.Gauche("Nature des effluents : ", NatureEffluent(t.TypeReseau));
    col.Gauche("Type de réseau : ", t.Ecoulement);
    col.Gauche("Matériau : ", t.Materiau);
    if (!t.Diametre.empty()) col.Gauche("Diamètre : ", t.Diametre + " mm");
    else col.Gauche("Dimensions : ", t.CoteA + "mm x " + t.CoteB + "mm");
    const std::string longueurs = t.LongueurTestee + "/" + t.LongueurTotale + " mètres";
    // Manholes give a depth, joints neither, and every other kind (or none) a length.
    if (o == Ouvrage::Regard) col.Gauche("Profondeur testée/totale : ", longueurs);
    else if (o != Ouvrage::Joint) col.Gauche("Longueur testée/totale : ", longueurs);
    if (!o || !DescriptionDe(*o).listeBranchements) return 0;
    const int c = NombreBranchements(t);
    // Written with no advance, so that yg moves only once, after the table.
    col.Gauche("Branchement(s) raccordé(s) : ", TexteBranchementsRaccordes(c), 0);
    if (c != 0) TableBranchements(col.sp, t, c);
    col.yg += J;
    return c;
}

void AmeneeAir(Colonnes& col, const TTest& t) {
    // Only air tests have a kind here; for other tests o is empty and the function returns at the
    // next check.
    const std::optional<Ouvrage> o = EstEssaiAir(t.TypeTest) ? OuvrageDe(t.TypeTest) : std::nullopt;
    const bool annulaire = o == Ouvrage::Joint || o == Ouvrage::BranchementCanal;
    if (annulaire) col.Droite("Volume vide annulaire : ", t.VolumeAnnulaire + " litres");
    if (!annulaire && o != Ouvrage::BranchementRegard) return;
    // The air supply block is left out only when all three of its values are blank.
    if (t.LongueurAmenee.empty() && t.DiametreAmenee.empty() && t.VolumeAdditionnel.empty()) return;
    col.Droite("Ammenée d'air    Longueur : ", t.LongueurAmenee + " mètres");
    TSuperPrint& sp = col.sp;
    sp.StylePolice(true, false);
    // The bold width of the prefix places "Diamètre : " under the word "Longueur" of the line
    // above.
    const int x = sp.PosX(1050) + sp.LargeurTexte("Ammenée d'air    ");  // under the word "Longueur"
    sp.EcrireTexte(x, sp.PosY(col.yd), "Diamètre : ");
    sp.StylePolice(false, false);
    sp.EcrireTexte(sp.PosX(1500), sp.PosY(col.yd), t.DiametreAmenee + " mm");
    col.yd += J;
    col.Droite("Volume additionnel : ", t.VolumeAdditionnel + " litres", 0);
}

void Protocole(Colonnes& col, const TTest& t) {
    col.yg += J;
    col.Gauche("Protocole :", ProtocoleTexte(t.Methode));
    const MethodeEssai* methode = MethodeDe(t.Methode);
    // An unknown method still shows its starting pressure.
    if (!methode || !methode->exfiltration) col.Gauche("Pression de départ :", t.PressionDepart + " mBar");
    if (AvecAppoint(t)) {
        col.Gauche("Appoint en eau toléré :", t.AppointTolere + " litres", 0);
    } else {
        // The sign of the starting pressure picks the wording; for example -50 gives "Elévation de
        // pression tolérée". A text that is not a number throws out of DessineEssai.
        const auto depart = LitNombre(t.PressionDepart);
        if (!depart) throw ErreurConversion(t.PressionDepart);
        col.Gauche(*depart >= 0 ? "Chute de pression tolérée :" : "Elévation de pression tolérée :",
                   t.ChutePression + " mBar", 0);
    }
    // The zero advance above plus two steps leaves one blank line before the next block.
    col.yg += 2 * J;
}

void Deroulement(Colonnes& col, const TTest& t) {
    if (EstEssaiAir(t.TypeTest) && !t.Stabilisation.empty())
        col.Gauche("Stabilisation (5min prévues) :", t.Stabilisation);
    const bool eau = AvecAppoint(t);
    // Durations are in minutes for water tests with a top-up, in seconds otherwise.
    const std::string unite = eau ? " min" : " s";
    col.Gauche("Durée du test prévue :", t.DureeTest + unite);
    col.Gauche("Durée du test effective :", t.DureeEffective + unite);
    // Empty results print as "-" or "/" instead of a bare unit.
    if (eau) col.Gauche("Appoint en eau effectif :", t.AppointEffectif.empty() ? "-" : t.AppointEffectif + " litres", 2 * J);
    else col.Gauche("Pression finale :", t.PressionFinale.empty() ? "/" : t.PressionFinale + " mBar", 2 * J);
}

void Site(Colonnes& col, const TTest& t) {
    col.Gauche("Emplacement :", t.Emplacement);
    col.Gauche("Ouvrage sous nappe :", t.SousNappe ? "Oui (Prof : " + t.ProfNappe + "m)" : "Non");
    col.Gauche("Etat de la voirie :", t.Voirie);
    col.Gauche("Etat du remblai :", t.Remblai);
    col.Gauche("Météo :", t.Meteo + (t.TempInfZero ? " (<0°C)" : " (>0°C)"));
}

// The branch table is set apart from the left column by a green rule.
void Separateur(TSuperPrint& sp, int yg) {
    sp.CouleurStylo(kVert);
    sp.LargeurStylo(sp.EpaisseurTrait(4));
    // Runs from the table's headings down to the left column's current end, which DessineEssai
    // passes after Site.
    sp.Trait(sp.PosX(950), sp.PosY(760), sp.PosX(950), sp.PosY(yg));
    sp.CouleurStylo(kNoir);
    sp.LargeurStylo(1);
}

// The observations stop where the next line would cross the verdict's rule.
void Observations(Colonnes& col, const TTest& t) {
    if (t.Observations.empty()) return;
    TSuperPrint& sp = col.sp;
    sp.StylePolice(true, false);
    sp.EcrireTexte(sp.PosX(100), sp.PosY(col.yg), "Observations :");
    col.yg += J;
    sp.StylePolice(false, false);
    for (const std::string& ligne : t.Observations) {
        // A line is written only if its bottom stays at or above 1800; for example yg 1770 gives
        // 1810 and stops the list.
        if (col.yg + J > 1800) break;
        sp.EcrireTexte(sp.PosX(150), sp.PosY(col.yg), ligne);
        col.yg += J;
    }
}

void Resultat(TSuperPrint& sp, const TTest& t) {
    sp.HauteurDePolice(sp.HauteurPolice(57));
    sp.StylePolice(false, false);
    sp.CouleurPolice(kNoir);
    sp.Alignement(AlignH::Gauche);
    sp.EcrireTexte(sp.PosX(450), sp.PosY(1800), "Résultat de l'essai :");
    // A result with no verdict leaves the label alone, with no value after it.
    if (const auto v = VerdictEssai(t.Resultat)) {
        sp.CouleurPolice(v->conforme ? kVert : kRouge);
        sp.EcrireTexte(sp.PosX(930), sp.PosY(1800), v->texte);
    }
    sp.CouleurPolice(kNoir);
    sp.CouleurStylo(kNoir);
    sp.LargeurStylo(1);
}

}  // namespace

void DessineEssai(TSuperPrint& sp, const TRapport& rapport, const Reglages& reglages, const PageDuPlan& page) {
    // The page's parameter is the test number, used both to fetch the test and in the title.
    const int i = page.entree.parametre;
    const TTest& t = rapport.Test(i);
    Titres(sp, rapport.Cartouche.NumDossier, i);
    Identification(sp, rapport, t, reglages);
    Filets(sp);
    sp.HauteurDePolice(sp.HauteurPolice(46));
    sp.StylePolice(true, false);
    sp.Alignement(AlignH::Centre);
    sp.EcrireTexte(sp.PosX(950), sp.PosY(650), TitreEssai(t));
    sp.HauteurDePolice(sp.HauteurPolice(36));
    sp.Alignement(AlignH::Gauche);
    Colonnes col{sp};
    // The number of branches decides below whether the separating rule is drawn.
    const int c = Caracteristiques(col, t);
    AmeneeAir(col, t);
    Protocole(col, t);
    Deroulement(col, t);
    Site(col, t);
    // Drawn after Site, so the rule reaches the end of the left column's blocks.
    if (c > 0) Separateur(sp, col.yg);
    Observations(col, t);
    sp.DessinerCourbe(t, RectEntre(sp.PosX(50), sp.PosY(1900), sp.PosX(1850), sp.PosY(2650)));
    Resultat(sp, t);
    if (!rapport.Cartouche.Logo.empty())
        sp.DessinerImage(sp.CheminImage(rapport.Cartouche.Logo), RectEntre(sp.PosX(0), sp.PosY(50), sp.PosX(250), sp.PosY(260)));
    DessinePied(sp, rapport, page);
}

}  // namespace qrv
