// SPDX-License-Identifier: GPL-3.0-or-later
// The version of project() in every place the program shows it, and the autostart entry as a desktop reads it.
#include "gui_fixture.h"

#include "Autostart.h"
#include "UstawieniaBudowy.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

class TestWydanie : public QObject {
    Q_OBJECT

private slots:
    void podpisy();
    void wpisAutostartu();
};

void TestWydanie::podpisy()
{
    const QString tytul = QStringLiteral("Kalmiro ") + QStringLiteral(KALMIRO_WERSJA_PROJEKTU);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();

    QCOMPARE(MainForm->windowTitle(), tytul);
    QCOMPARE(InputForm->windowTitle(), tytul);
    QCOMPARE(PrzypomnienieForm->windowTitle(), tytul);
    QCOMPARE(OptionsForm->windowTitle(), tytul + QStringLiteral(" - Opcje"));
    QCOMPARE(MainForm->TrayIcon->toolTip(), tytul);
    // Wayland compositors find the menu entry, and its icon, by this name.
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromUtf8(UstawieniaBudowy::IdAplikacji));
    auto* label7 = OptionsForm->findChild<QLabel*>(QStringLiteral("Label7"));
    QVERIFY(label7);
    QCOMPARE(label7->text(), QStringLiteral("Kalmiro - wersja ") + QStringLiteral(KALMIRO_WERSJA_PROJEKTU));
    // The whole text is seen, not cut to the width the placeholder had.
    QVERIFY(label7->width() >= label7->sizeHint().width());

    // Message boxes and the input box of a new note.
    Dialogi::Informacja(nullptr, QStringLiteral("x"));
    MainForm->SpeedButton1Click();
    QCOMPARE(s.wywolania.size(), 2);
    QCOMPARE(s.wywolania[0].tytul, tytul);
    QCOMPARE(s.wywolania[1].rodzaj, Dialogi::Rodzaj::Tekst);
    QCOMPARE(s.wywolania[1].tytul, tytul);
}

void TestWydanie::wpisAutostartu()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    Autostart::Zapisz(Autostart::LiniaPolecenia(false));
    QFile f(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/autostart/kalmiro.desktop"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> wiersze = f.readAll().split('\n');
    QVERIFY(wiersze.contains(QByteArray("Comment=Kalmiro ") + KALMIRO_WERSJA_PROJEKTU));
    // The icon the menu entry names, so the desktop's autostart list shows it.
    QVERIFY(wiersze.contains(QByteArray("Icon=") + UstawieniaBudowy::IdAplikacji));
    const QString sprawdz = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!sprawdz.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sprawdz, {f.fileName()});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0 && p.readAll().trimmed().isEmpty(), qPrintable(f.fileName()));
}

QTEST_MAIN(TestWydanie)
#include "test_wydanie.moc"
