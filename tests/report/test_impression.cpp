// The job on the printer target (a Qt printer writing a PDF file), the
// progress dialog and its stop button, and the preview target on an image.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "impdlg.h"
#include "lecturepdf.h"
#include "rapport.h"
#include "superprint.h"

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

}  // namespace

class TestImpression : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    TRapport rapport_ = Dossier(3);  // cover, synthesis, three tests: 5 pages
    QPrinter imprimante_{QPrinter::HighResolution};
    TSuperPrint sp_;
    TImpDlg dlg_;
    QList<int> dessinees_;
    bool visible_ = true;

    void Prepare(const QString& fichier) {
        imprimante_.setOutputFormat(QPrinter::PdfFormat);
        imprimante_.setOutputFileName(dossier_.filePath(fichier));
        sp_.Cible = cibleImprimante;
        sp_.Imprimante = &imprimante_;
        sp_.Rapport = &rapport_;
        sp_.DossierProgramme = QRV_BIN;
        sp_.PremiereImprimee = sp_.DerniereImprimee = 0;
        sp_.NbCopies = 1;
        sp_.OrdreInverse = false;
        dessinees_.clear();
        sp_.DessinePage = [this](TSuperPrint& s, int n) {
            dessinees_ << n;
            return s.DessinerPage(n);
        };
    }
    test::LecturePdf Lit(const QString& fichier) { return test::LecturePdf(dossier_.filePath(fichier).toStdString()); }

private slots:
    void ordreInverseEtCopies() {
        Prepare("inverse.pdf");
        sp_.PremiereImprimee = 2, sp_.DerniereImprimee = 4, sp_.NbCopies = 2, sp_.OrdreInverse = true;
        QVERIFY(sp_.Imprimer(dlg_));
        QCOMPARE(dessinees_, (QList<int>{4, 3, 2, 4, 3, 2}));
        const auto pdf = Lit("inverse.pdf");
        QCOMPARE(pdf.NbPages(), 6);  // a page break between all pages
        QVERIFY(pdf.Contient(1, "Page : 4/5"));
        QVERIFY(pdf.Contient(3, "Page : 2/5"));
        QVERIFY(pdf.Contient(4, "Page : 4/5"));
        QVERIFY(!dlg_.isVisible());
    }

    void abandonPendantLaDeuxiemePage() {
        Prepare("abandon.pdf");
        sp_.PremiereImprimee = 1, sp_.DerniereImprimee = 3, sp_.NbCopies = 2;
        sp_.DessinePage = [this](TSuperPrint& s, int n) -> bool {
            dessinees_ << n;
            visible_ &= dlg_.isVisible();
            if (n == 2) QTest::mouseClick(dlg_.BoutonAbandon(), Qt::LeftButton);
            return s.DessinerPage(n);
        };
        visible_ = true;
        QVERIFY(!sp_.Imprimer(dlg_));
        QVERIFY(visible_);  // shown during the job
        QCOMPARE(dessinees_, (QList<int>{1, 2}));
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

    void erreurDeDessinTermineLeDocument() {
        Prepare("erreur.pdf");
        sp_.DessinePage = [this](TSuperPrint& s, int n) -> bool {
            if (n == 2) throw std::runtime_error("page illisible");
            dessinees_ << n;
            return s.DessinerPage(n);
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, sp_.Imprimer(dlg_));
        QVERIFY(!dlg_.isVisible());
        QCOMPARE(Lit("erreur.pdf").NbPages(), 2);  // document ended with what was drawn
    }

    void listeVideRienNEstImprime() {
        TRapport vide = Dossier(0);
        vide.AvecPageGarde = 0;
        Prepare("vide.pdf");
        sp_.Rapport = &vide;
        QVERIFY(sp_.Imprimer(dlg_));
        QVERIFY(dessinees_.isEmpty());
        QVERIFY(!QFile::exists(dossier_.filePath("vide.pdf")));
        sp_.Rapport = &rapport_;
    }

    void apercuSurUneImage() {
        Prepare("inutile.pdf");
        sp_.Cible = cibleApercu;
        sp_.MajMetrique();
        sp_.Paginer();
        sp_.Zoom = 0.1;
        QImage page(sp_.Metriques().largeurImprimable / 10, sp_.Metriques().hauteurImprimable / 10,
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        sp_.ChoisirCanevas(&p, page.width(), page.height());
        QVERIFY(sp_.DessinerPage(5));  // the last page
        p.end();
        int encre = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) encre += qGray(page.pixel(x, y)) < 128;
        QVERIFY(encre > 500);
        QCOMPARE(sp_.TitrePage(5), std::string("p5 : Canalisation R3 - R4"));
        QCOMPARE(sp_.TitrePage(6), std::string());
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
