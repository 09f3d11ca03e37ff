// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon and the button pictures: in the resources, drawn small and large, each on its own button.
#include "gui_fixture.h"

#include "Obrazki.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The share of pixels that are not transparent.
double Pokrycie(const QImage& obraz)
{
    // Alpha 1 counts as much as alpha 255, so soft edges are included. A blank image gives 0.0 and
    // a fully painted square 1.0.
    int pelne = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (qAlpha(obraz.pixel(x, y)) > 0)
                ++pelne;
    return double(pelne) / (obraz.width() * obraz.height());
}

// Both sides of the comparisons here go through this conversion, because QImage's == also compares
// the pixel format, and two equal drawings in different formats would count as different.
QImage Obraz(const QIcon& ikona, int rozmiar)
{
    return ikona.pixmap(QSize(rozmiar, rozmiar)).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class TestObrazki : public QObject {
    Q_OBJECT
private slots:
    // Each name serves twice: as the argument of Obrazek and, with ".svg" added, as the path of
    // the reference file in the resources.
    void rysujeSie_data()
    {
        QTest::addColumn<QString>("nazwa");
        for (const char* n : {"kalmiro", "dodaj", "usun", "edytuj", "opcje", "zapisz", "odrzuc", "ok"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    // With a file left out of the resources the buttons would stay blank.
    // Ours are drawn as Qt's own SVG engine draws the file, greyed when
    // disabled, and sharp at a scale factor of 2.
    void rysujeSie()
    {
        QFETCH(QString, nazwa);
        // The theme name is put back before the first check, since a failing QVERIFY or QCOMPARE
        // leaves the slot at once and would pass the changed name on to the rows that follow.
        const QString motyw = QIcon::themeName();
        QIcon::setThemeName(QString());
        const QIcon nasz = Obrazek(nazwa.toLatin1().constData());
        QIcon::setThemeName(motyw);
        const QIcon plik(QStringLiteral(":/") + nazwa + QStringLiteral(".svg"));
        QVERIFY(!nasz.isNull());
        for (int rozmiar : {16, 32, 64}) {
            const QImage o = Obraz(nasz, rozmiar);
            // QIcon may return a pixmap smaller than the one asked for, so the exact size shows
            // that the picture also scales up to 64.
            QCOMPARE(o.size(), QSize(rozmiar, rozmiar));
            // A picture, neither empty nor a filled square.
            const double p = Pokrycie(o);
            // Comparing with the file alone would pass if both were blank. At 32 px there are 1024
            // pixels: at least 308 must be painted and at least one left transparent.
            QVERIFY2(p > 0.3 && p < 1.0, qPrintable(QStringLiteral("%1 px: %2").arg(rozmiar).arg(p)));
            QCOMPARE(o, Obraz(plik, rozmiar));
        }
        // A square picture keeps its proportions in an oblong space: 24 by 40 leaves room for 24
        // by 24.
        QCOMPARE(nasz.actualSize(QSize(24, 40)), QSize(24, 24));
        const QImage wylaczony =
            nasz.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(wylaczony.size(), QSize(32, 32));
        QVERIFY(wylaczony != Obraz(nasz, 32));
        // The size is in logical pixels: 16 at a ratio of 2.0 makes 32 real ones, and the pixmap
        // carries the ratio so that it still takes up 16 when painted.
        const QPixmap ostry = nasz.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(ostry.size(), QSize(32, 32));
        QCOMPARE(ostry.devicePixelRatio(), 2.0);
    }

    // The buttons keep our pictures, also where the desktop's theme has one
    // of the same name.
    void motywPulpitu()
    {
        QTemporaryDir katalog;
        QDir d(katalog.path());
        QVERIFY(d.mkpath(QStringLiteral("proba/scalable/actions")));
        // The file is closed when f goes out of scope, so its content is on disk before
        // QFile::copy reads it below.
        auto zapisz = [&](const QString& sciezka, const QByteArray& tresc) {
            QFile f(d.filePath(sciezka));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        };
        // The range from 8 to 512 takes in the 32 px drawn below, so the size gives the lookup no
        // reason to pass this folder over.
        zapisz(QStringLiteral("proba/index.theme"),
               "[Icon Theme]\nName=proba\nDirectories=scalable/actions\n\n"
               "[scalable/actions]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        // A plain magenta square, 24 of 32 pixels wide, cannot be mistaken for our picture if the
        // theme's one is taken.
        zapisz(QStringLiteral("proba/scalable/actions/document-save.svg"),
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
               "<rect x=\"4\" y=\"4\" width=\"24\" height=\"24\" fill=\"#ff00ff\"/></svg>");

        // The same picture in hicolor, Qt's fallback when the desktop names
        // no theme: not looked for there.
        QVERIFY(d.mkpath(QStringLiteral("hicolor/scalable/actions")));
        zapisz(QStringLiteral("hicolor/index.theme"),
               "[Icon Theme]\nName=hicolor\nDirectories=scalable/actions\n\n"
               "[scalable/actions]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        QVERIFY(QFile::copy(d.filePath(QStringLiteral("proba/scalable/actions/document-save.svg")),
                            d.filePath(QStringLiteral("hicolor/scalable/actions/document-save.svg"))));

        const QStringList sciezki = QIcon::themeSearchPaths();
        const QString motyw = QIcon::themeName();
        QIcon::setThemeSearchPaths({katalog.path()});
        QIcon::setThemeName(QStringLiteral("proba"));
        // Each icon is made and drawn while its theme is set. The QImage keeps the pixels, so the
        // comparisons can wait until the search paths and the theme name are restored.
        const QImage zMotywu = Obraz(Obrazek("zapisz"), 32);
        // The test theme holds nothing but document-save, so this covers a picture for which it
        // has no file at all.
        const QImage bezMotywu = Obraz(Obrazek("ok"), 32);
        QIcon::setThemeName(QStringLiteral("hicolor"));
        const QImage zHicolor = Obraz(Obrazek("zapisz"), 32);
        QIcon::setThemeSearchPaths(sciezki);
        QIcon::setThemeName(motyw);

        QCOMPARE(zMotywu, Obraz(QIcon(QStringLiteral(":/zapisz.svg")), 32));
        QCOMPARE(bezMotywu, Obraz(QIcon(QStringLiteral(":/ok.svg")), 32));
        QCOMPARE(zHicolor, Obraz(QIcon(QStringLiteral(":/zapisz.svg")), 32));
    }

    void przyciski_data()
    {
        // The window and the button's object name say where to look, the third column which
        // picture belongs there. Two buttons in different windows share "ok".
        QTest::addColumn<QString>("okno");
        QTest::addColumn<QString>("przycisk");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("Dodaj") << "MainForm"
                               << "SpeedButton3"
                               << "dodaj";
        QTest::newRow("Usuń") << "MainForm"
                              << "SpeedButton4"
                              << "usun";
        QTest::newRow("Edytuj") << "MainForm"
                                << "SpeedButton5"
                                << "edytuj";
        QTest::newRow("Opcje") << "MainForm"
                               << "SpeedButton6"
                               << "opcje";
        QTest::newRow("Zapisz i zamknij") << "InputForm"
                                          << "IFZapiszZamknij"
                                          << "zapisz";
        QTest::newRow("Odrzuć") << "InputForm"
                                << "IFOdrzuc"
                                << "odrzuc";
        QTest::newRow("OK przypomnienia") << "PrzypomnienieForm"
                                          << "BitBtn1"
                                          << "ok";
        QTest::newRow("OK opcji") << "OptionsForm"
                                  << "OFOK"
                                  << "ok";
    }

    void przyciski()
    {
        QFETCH(QString, okno);
        QFETCH(QString, przycisk);
        QFETCH(QString, nazwa);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        // The windows are of different classes, so the casts give the branches one common type. A
        // name that matches none of the first three selects OptionsForm.
        QWidget* o = okno == QLatin1String("MainForm")            ? static_cast<QWidget*>(MainForm)
                     : okno == QLatin1String("InputForm")         ? static_cast<QWidget*>(InputForm)
                     : okno == QLatin1String("PrzypomnienieForm") ? static_cast<QWidget*>(PrzypomnienieForm)
                                                                  : static_cast<QWidget*>(OptionsForm);
        // Searching by the common base class finds the buttons whatever their own class. The
        // result is null when no child has that name, hence the check before it is used.
        auto* b = o->findChild<QAbstractButton*>(przycisk);
        QVERIFY(b);
        // Drawing at the button's own icon size compares what the user sees there. Obraz draws
        // squares, so the width is enough.
        const int rozmiar = b->iconSize().width();
        QVERIFY(rozmiar >= 16);
        QCOMPARE(Obraz(b->icon(), rozmiar), Obraz(Obrazek(nazwa.toLatin1().constData()), rozmiar));
        // The program's icon on every window and in the tray.
        QCOMPARE(Obraz(o->windowIcon(), 16), Obraz(Obrazek("kalmiro"), 16));
        // The tray icon belongs to MainForm, so it is checked there whichever window the row
        // names.
        QCOMPARE(Obraz(MainForm->TrayIcon->icon(), 16), Obraz(Obrazek("kalmiro"), 16));
    }
};

// QPixmap needs a running GUI application, which this macro creates before the slots run.
QTEST_MAIN(TestObrazki)
#include "test_obrazki.moc"
