// The job on the printer target (a Qt printer writing a PDF file), the
// progress dialog and its stop button, and the engine on an image.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "impdlg.h"
#include "imprimante.h"
#include "lecturepdf.h"
#include "pages.h"
#include "rapport.h"
#include "reglages.h"
#include "superprint.h"
#include "surfaceqt.h"

using namespace qrv;

namespace {

TRapport Dossier(int tests) {
    TRapport r([] { return Instant{2026, 11, 16, 9, 0, 0}; });
    for (int i = 0; i < tests; ++i) {
        TTest& t = r.AjouteTest();
        t.Regard1 = "R" + std::to_string(i + 1), t.Regard2 = "R" + std::to_string(i + 2);
    }
    return r;
}

// The progress dialog, and the pages in the order the job announces them
// (each just before it is drawn).
class Suivi : public Progression {
public:
    explicit Suivi(TImpDlg& dlg) : dlg_(dlg) {}
    QList<int> pages;
    std::function<void(int)> avantPage;

    void Montre() override { dlg_.Montre(); }
    void Texte(const std::string& texte) override {
        dlg_.Texte(texte);
        int n = 0;
        if (std::sscanf(texte.c_str(), "Impression de la page %d", &n) == 1) pages << n;
        if (avantPage) avantPage(n);
    }
    void TraiteMessages() override { dlg_.TraiteMessages(); }
    bool Arret() const override { return dlg_.Arret(); }
    void Ferme() override { dlg_.Ferme(); }

private:
    TImpDlg& dlg_;
};

}  // namespace

class TestImpression : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    TRapport rapport_ = Dossier(3);  // cover, synthesis, three tests: 5 pages
    Reglages reglages_;
    QPrinter imprimante_{QPrinter::HighResolution};
    TImpDlg dlg_;

    TravailRapport Travail(const QString& fichier, TRapport& rapport) {
        imprimante_.setOutputFormat(QPrinter::PdfFormat);
        imprimante_.setOutputFileName(dossier_.filePath(fichier));
        return {.rapport = rapport, .reglages = reglages_, .dossierProgramme = QRV_BIN};
    }
    test::LecturePdf Lit(const QString& fichier) { return test::LecturePdf(dossier_.filePath(fichier).toStdString()); }

private slots:
    void ordreInverseEtCopies() {
        TravailRapport t = Travail("inverse.pdf", rapport_);
        t.premiere = 2, t.derniere = 4, t.copies = 2, t.ordreInverse = true;
        Suivi suivi(dlg_);
        QVERIFY(ImprimeSurImprimante(t, imprimante_, suivi));
        QCOMPARE(suivi.pages, (QList<int>{4, 3, 2, 4, 3, 2}));
        const auto pdf = Lit("inverse.pdf");
        QCOMPARE(pdf.NbPages(), 6);  // a page break between all pages
        QVERIFY(pdf.Contient(1, "Page : 4/5"));
        QVERIFY(pdf.Contient(3, "Page : 2/5"));
        QVERIFY(pdf.Contient(4, "Page : 4/5"));
        QVERIFY(!dlg_.isVisible());
    }

    void abandonPendantLaDeuxiemePage() {
        TravailRapport t = Travail("abandon.pdf", rapport_);
        t.premiere = 1, t.derniere = 3, t.copies = 2;
        Suivi suivi(dlg_);
        bool visible = true;
        suivi.avantPage = [&](int n) {
            visible &= dlg_.isVisible();
            if (n == 2) QTest::mouseClick(dlg_.BoutonAbandon(), Qt::LeftButton);
        };
        QVERIFY(!ImprimeSurImprimante(t, imprimante_, suivi));
        QVERIFY(visible);  // shown during the job
        QCOMPARE(suivi.pages, (QList<int>{1, 2}));
        QCOMPARE(Lit("abandon.pdf").NbPages(), 2);  // the pages already sent are kept
        QVERIFY(!dlg_.BoutonAbandon()->isEnabled());
        QVERIFY(!dlg_.isVisible());
    }

    void dialogueDeProgression() {
        dlg_.Montre();
        QCOMPARE(dlg_.windowTitle(), QString("Impression"));
        QCOMPARE(dlg_.BoutonAbandon()->text(), QString("Abandon"));
        QVERIFY(dlg_.BoutonAbandon()->isEnabled());
        QVERIFY(!dlg_.Arret());
        dlg_.Texte(TexteProgression(3, 1, 2));
        QVERIFY(dlg_.findChild<QLabel*>()->text() == "Impression de la page 3 (Copie 1/2)");
        QTest::mouseClick(dlg_.BoutonAbandon(), Qt::LeftButton);
        QVERIFY(dlg_.Arret());
        dlg_.Ferme();
    }

    // The first test's start pressure is no number: its page, the third,
    // cannot be drawn.
    void erreurDeDessinTermineLeDocument() {
        TRapport r = Dossier(3);
        r.Test(1).PressionDepart = "cent";
        const TravailRapport t = Travail("erreur.pdf", r);
        Suivi suivi(dlg_);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ImprimeSurImprimante(t, imprimante_, suivi));
        QCOMPARE(suivi.pages, (QList<int>{1, 2, 3}));
        QVERIFY(!dlg_.isVisible());
        QCOMPARE(Lit("erreur.pdf").NbPages(), 3);  // document ended with what was drawn
    }

    void listeVideRienNEstImprime() {
        TRapport vide = Dossier(0);
        vide.AvecPageGarde = 0;
        const TravailRapport t = Travail("vide.pdf", vide);
        Suivi suivi(dlg_);
        QVERIFY(ImprimeSurImprimante(t, imprimante_, suivi));
        QVERIFY(suivi.pages.isEmpty());
        QVERIFY(!QFile::exists(dossier_.filePath("vide.pdf")));
    }

    // The engine on any QPainter: here an image at a tenth of the printer's
    // resolution.
    void apercuSurUneImage() {
        TSuperPrint sp(QRV_BIN);
        const Metrique m = MetriqueImprimante(imprimante_);
        sp.FixeConversions(ConversionsTravail(m, rapport_, reglages_, 0.1));
        const std::vector<EntreePage> pages = PlanDesPages(rapport_);
        QCOMPARE(pages.size(), std::size_t{5});
        QImage page(m.largeurImprimable / 10, m.hauteurImprimable / 10, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        SurfaceQt surface(p);
        sp.ChoisirSurface(surface, cibleApercu);
        DessinePage(sp, rapport_, reglages_, {pages[4], 5, 5});  // the last page
        sp.LacheSurface();
        p.end();
        int encre = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) encre += qGray(page.pixel(x, y)) < 128;
        QVERIFY(encre > 500);
        QCOMPARE(pages[4].titre, std::string("p5 : Canalisation R3 - R4"));
    }

    // Drawing with no surface chosen is a mistake of the program, said as such.
    void sansSurface() {
        TSuperPrint sp;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, sp.CouleurStylo(kNoir));
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
