#pragma once
// The page engine of the inspection report: targets, conversion of the
// layout unit (tenths of a millimetre from the margins) into device units,
// drawing primitives over a surface, the page list, the footer, and the job
// loop for the printer and the PDF writer.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imagesrapport.h"
#include "metrique.h"
#include "planpages.h"
#include "surface.h"

class QPainter;
class QPrinter;

namespace qrv {

class TRapport;
class TTest;
struct Reglages;
class Progression;

enum TCible : std::uint8_t { cibleApercu = 0, cibleImprimante = 1, ciblePdf = 2 };

class TSuperPrint {
public:
    TSuperPrint();
    ~TSuperPrint();

    // Job settings, filled by whoever starts a job.
    TCible Cible = cibleImprimante;
    std::uint16_t MargeGauche = 10, MargeHaute = 10;
    TRapport* Rapport = nullptr;
    const Reglages* Parametres = nullptr;  // TaillePolices, Organisme, signatories
    std::string DossierProgramme;          // where logo files live
    QPrinter* Imprimante = nullptr;        // the printer of the print and preview targets
    int PremiereImprimee = 0, DerniereImprimee = 0;
    int NbCopies = 1;
    bool OrdreInverse = false;
    double Zoom = 1.0;
    std::string TitreTravail;
    std::string FichierPdf;                   // where the PDF target writes
    std::string AuteurPdf, TitrePdf;          // document information of the PDF
    std::function<bool(TSuperPrint&, int)> DessinePage;  // returns true on the last page
    std::function<void(TSuperPrint&)> Pagine;

    std::vector<EntreePage> ListePages;
    int NbPages() const { return static_cast<int>(ListePages.size()); }

    void ChoisirCanevas(QPainter* canevas, int largeur, int hauteur);
    void MajMetrique();
    const Metrique& Metriques() const { return conv_.metrique; }
    void Paginer();
    bool DessinerPage(int n);
    std::string TitrePage(int n) const;
    int NumeroImprime(int n) const;
    int TotalImprime() const;
    // Runs the job on the printer or the PDF writer. Throws what drawing
    // throws, after ending the printer document or discarding the PDF.
    // Returns false when the operator stopped it.
    bool Imprimer(Progression& progression);

    // Conversions.
    int PosX(int a) const { return Conv().PosX(a); }
    int PosY(int a) const { return Conv().PosY(a); }
    int LongX(int a) const { return Conv().LongX(a); }
    int LongY(int a) const { return Conv().LongY(a); }
    int EpaisseurTrait(int a) const { return Conv().EpaisseurTrait(a); }
    int HauteurPolice(int a) const { return Conv().HauteurPolice(a); }

    // Drawing state.
    void CouleurStylo(Couleur c);
    void StyleStylo(StyleTrait s);
    void LargeurStylo(int w);
    void CouleurBrosse(Couleur c);
    void BrossePleine(bool pleine);
    void NomPolice(const std::string& nom);
    void HauteurDePolice(int h);
    void StylePolice(bool gras, bool italique);
    void CouleurPolice(Couleur c);
    void Alignement(AlignH h, AlignV v = AlignV::Haut);

    // Primitives, in device units.
    void EcrireTexte(int x, int y, const std::string& texte);
    void EcrireDansCadre(int gauche, int haut, int droite, int bas, const std::string& texte);
    int HauteurTexte(const std::string& texte);
    int LargeurTexte(const std::string& texte);
    void Trait(int x1, int y1, int x2, int y2);
    void Cadre(int x1, int y1, int x2, int y2);
    void DessinerImage(const std::string& fichier, const QRect& rect);
    void DessinerJpeg(const std::string& jpeg, const QRect& rect);
    void DessinerCourbe(const TTest& test, const QRect& rect);

    // Pages.
    void DessinerPied(int n);
    void DessinerPageGarde(int n);
    void DessinerSynthese(int n, int k);
    void DessinerEssai(int i, int n);

private:
    Conversions Conv() const;
    Surface& Surf();
    void PlaceImage(const QImage& image, const QRect& rect);
    double PixelsParUnite() const;
    std::string CheminLogo(const std::string& nom) const;
    bool ImprimerSurImprimante(Progression& progression);
    bool ImprimerEnPdf(Progression& progression);
    bool CopiesPdf(Progression& progression);
    bool DessineParGestionnaire(int n);
    void PlageParDefaut();
    void DessineBlocCofrac(int n);

    Conversions conv_;
    std::unique_ptr<Surface> surfaceApercu_;
    std::unique_ptr<Surface> surfaceImprimante_;
    std::unique_ptr<class SurfacePdf> pdf_;
    Stylo stylo_;
    Brosse brosse_;
    Police police_;
    ImagesRapport images_;  // emptied by every pagination
};

// "Impression de la page 3 (Copie 1/2)"
std::string TexteProgression(int page, int copie, int copies);

}  // namespace qrv
