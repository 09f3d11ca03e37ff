// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder and the editor on a real X desktop (Xvfb, openbox or xfwm4, trayer) that the test starts itself.
// Offscreen cannot show focus, stacking, minimising or the tray; this can.
#include "JednaKopia.h"
#include "edytor_pomoc.h"
#include "serwery_pomoc.h"
#include "xdotool_pomoc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Under xfwm4 rather than openbox.
bool Xfwm4 = false;

QString X(const QString& polecenie)
{
    return QString::fromStdString(Wyjscie(polecenie.toStdString()));
}

QString Nr(qulonglong id)
{
    return QString::number(id);
}

qulonglong Aktywne()
{
    return X(QStringLiteral("xdotool getactivewindow")).trimmed().toULongLong();
}

// Client windows, bottom to top.
QList<qulonglong> Stos()
{
    const QString s = X(QStringLiteral("xprop -root _NET_CLIENT_LIST_STACKING"));
    QList<qulonglong> w;
    for (const QString& x : s.mid(s.indexOf(QLatin1Char('#')) + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        w << x.trimmed().toULongLong(nullptr, 16);
    return w;
}

bool Nad(qulonglong gora, qulonglong dol)
{
    const QList<qulonglong> s = Stos();
    return s.contains(gora) && s.contains(dol) && s.indexOf(gora) > s.indexOf(dol);
}

bool NaEkranie(qulonglong id)
{
    return X(QStringLiteral("xwininfo -id ") + Nr(id)).contains(QLatin1String("IsViewable")) &&
           !X(QStringLiteral("xprop -id ") + Nr(id) + QStringLiteral(" _NET_WM_STATE"))
                .contains(QLatin1String("HIDDEN"));
}

bool Kliknij(QPoint p, int przycisk = 1)
{
    return Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", QString::number(przycisk)});
}

// Notes whether a window has been minimised since it was watched.
class Obserwator : public QObject {
public:
    bool zminimalizowane = false;
    explicit Obserwator(QWidget* w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && static_cast<QWidget*>(o)->isMinimized())
            zminimalizowane = true;
        return false;
    }
};

// Another program the user types in: this test's executable started with
// "--pole", a text box that reports its window and every change of its text.
class Pole {
public:
    QProcess p;
    qulonglong id = 0;
    QString tekst;

    bool Uruchom()
    {
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pole")});
        return p.waitForStarted(10000) && CzekajNa(
                                              [this] {
                                                  Czytaj();
                                                  return id != 0;
                                              },
                                              30000);
    }
    void Czytaj()
    {
        QCoreApplication::processEvents();
        p.waitForReadyRead(50);
        while (p.canReadLine()) {
            const QString l = QString::fromUtf8(p.readLine()).chopped(1);
            if (l.startsWith(QLatin1String("okno ")))
                id = l.mid(5).toULongLong();
            else if (l.startsWith(QLatin1String("tekst ")))
                tekst = l.mid(6);
        }
    }
    QString Tekst()
    {
        Czytaj();
        return tekst;
    }
    ~Pole()
    {
        p.kill();
        p.waitForFinished(5000);
    }
};

int PoleProgramu(int argc, char* argv[])
{
    QApplication a(argc, argv);
    QPlainTextEdit e;
    e.setWindowTitle(QStringLiteral("Pole"));
    e.setGeometry(40, 60, 600, 500);
    QObject::connect(&e, &QPlainTextEdit::textChanged, [&e] {
        std::printf("tekst %s\n", e.toPlainText().toUtf8().constData());
        std::fflush(stdout);
    });
    e.show();
    std::printf("okno %llu\n", qulonglong(e.winId()));
    std::fflush(stdout);
    return a.exec();
}

QComboBox* PFOdloz()
{
    return W<QComboBox>(QStringLiteral("PFOdloz"), PrzypomnienieForm);
}

QString Fokus(QWidget* okno)
{
    return okno->focusWidget() ? okno->focusWidget()->objectName() : QString();
}

// The user turns to the reminder on screen: it becomes the active window.
bool Aktywuj(QWidget* okno)
{
    return Xdotool({"windowactivate", Nr(okno->winId())}) && CzekajNa(
                                                                 [okno] {
                                                                     QCoreApplication::processEvents();
                                                                     return okno->isActiveWindow();
                                                                 },
                                                                 20000);
}

bool PoOchronie()
{
    return CzekajNa(
        [] {
            QCoreApplication::processEvents();
            return PrzypomnienieForm->Pojawienie.elapsed() > TPrzypomnienieForm::MsOchrony + 100;
        },
        30000);
}

// The window's state and desktop, as xprop prints them.
QString Stan(qulonglong okno)
{
    return X(QStringLiteral("xprop -id ") + Nr(okno) + QStringLiteral(" _NET_WM_STATE _NET_WM_DESKTOP"));
}

// In sight: mapped, on every desktop, above the others, not shaded, below or hidden.
bool NaWidoku(qulonglong okno)
{
    const QString s = Stan(okno);
    return NaEkranie(okno) && s.contains(QLatin1String("_NET_WM_DESKTOP(CARDINAL) = 4294967295")) &&
           s.contains(QLatin1String("_NET_WM_STATE_ABOVE")) && !s.contains(QLatin1String("_NET_WM_STATE_SHADED")) &&
           !s.contains(QLatin1String("_NET_WM_STATE_BELOW")) && !s.contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
}

// Waits for `warunek`, the program answering meanwhile.
bool Doczekaj(const std::function<bool()>& warunek, int ms = 20000)
{
    return CzekajNa(
        [&warunek] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return warunek();
        },
        ms);
}

// A point of `okno` on screen that `zakryte` does not cover, on no control.
QPoint WolneMiejsce(QWidget* okno, QWidget* zakryte)
{
    const QRect z = zakryte->frameGeometry().adjusted(-10, -10, 10, 10);
    for (int y = 5; y < okno->height(); y += 10)
        for (int x = 5; x < okno->width(); x += 10) {
            const QPoint p = okno->mapToGlobal(QPoint(x, y));
            if (!z.contains(p) && !okno->childAt(x, y))
                return p;
        }
    return {};
}

bool Wmctrl(const QStringList& argumenty)
{
    QProcess p;
    p.start(QStringLiteral("wmctrl"), argumenty);
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

}  // namespace

class TestPulpit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Room for a slow, busy machine between the window coming up and
        // the keys the test sends "at once".
        TPrzypomnienieForm::MsOchrony = 5000;
    }

    // Reminders come while the user types in another program: the keys
    // stay there, the reminder stays above it asking for attention. Keys
    // the moment the user turns to it are dropped; later Space and Enter on
    // OK confirm, and each reminder starts on the list or, for a recurring
    // task, on OK.
    void przypomnienieNieZabieraKlawiatury()
    {
        const TDateTime teraz = Data(2009, 3, 30, 10, 0);
        Srodowisko s(teraz);
        s.ZapiszPlik({Zad("Pierwsze", Data(2009, 3, 30, 9, 0)), Zad("Drugie", Data(2009, 3, 30, 9, 10)),
                      Zad("Okresowe", Data(2009, 3, 30, 9, 20), "D1P0")});
        s.UtworzOkna();
        Pole pole;
        QVERIFY(pole.Uruchom());
        QVERIFY(Xdotool({"windowactivate", Nr(pole.id)}));
        QTRY_COMPARE_WITH_TIMEOUT(Aktywne(), pole.id, 20000);

        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        const qulonglong okno = PrzypomnienieForm->winId();
        QVERIFY(Xdotool({"type", "--delay", "40", "ala ma kota "}));
        QTRY_COMPARE_WITH_TIMEOUT(pole.Tekst(), QStringLiteral("ala ma kota "), 20000);
        QCOMPARE(Aktywne(), pole.id);
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(!PrzypomnienieForm->isActiveWindow());
        QCOMPARE(PFOdloz()->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Nad(okno, pole.id), 20000);
        const QString stan = X(QStringLiteral("xprop -id ") + Nr(okno) + QStringLiteral(" _NET_WM_STATE WM_HINTS"));
        QVERIFY2(stan.contains(QLatin1String("_NET_WM_STATE_ABOVE")), qPrintable(stan));
        QVERIFY2(stan.contains(QLatin1String("urgency")), qPrintable(stan));
        // The window manager keeps it above: no notification, not even its
        // client on the session bus made.
        QVERIFY(!qApp->findChild<QObject*>(QStringLiteral("KlientPowiadomien")));

        // Later the user turns to it: the focus is on the list, and Space
        // on OK confirms.
        QVERIFY(PoOchronie());
        QVERIFY(Aktywuj(PrzypomnienieForm));
        QCOMPARE(Fokus(PrzypomnienieForm), QStringLiteral("PFOdloz"));
        QVERIFY(Xdotool({"key", "--delay", "40", "Tab", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isVisible(), 20000);
        QVERIFY(Zadania[0].Pokazane);
        QCOMPARE(PorownajMs(Zadania[0].Czas, Data(2009, 3, 30, 9, 0)), 0);

        // The next one is turned to at once: keys and a click meant for
        // elsewhere do nothing. It starts on the list again; later Enter on
        // OK confirms.
        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        QCOMPARE(W<QLabel>(QStringLiteral("PFTemat"), PrzypomnienieForm)->text(), QStringLiteral("Drugie"));
        QVERIFY(Aktywuj(PrzypomnienieForm));
        QCOMPARE(Fokus(PrzypomnienieForm), QStringLiteral("PFOdloz"));
        const QPoint ok = W<QPushButton>(QStringLiteral("BitBtn1"), PrzypomnienieForm)->mapToGlobal(QPoint(10, 10));
        QVERIFY(Xdotool({"key", "--delay", "40", "Down", "Tab", "space", "Return"}));
        QVERIFY(Kliknij(ok));
        QTest::qWait(300);
        QVERIFY2(PrzypomnienieForm->Pojawienie.elapsed() < TPrzypomnienieForm::MsOchrony,
                 "the machine was too slow to tell");
        QVERIFY(PrzypomnienieForm->isVisible());
        QCOMPARE(PFOdloz()->currentIndex(), 0);
        QCOMPARE(Fokus(PrzypomnienieForm), QStringLiteral("PFOdloz"));
        QVERIFY(PoOchronie());
        QVERIFY(Xdotool({"key", "--delay", "40", "Tab", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isVisible(), 20000);
        QVERIFY(Zadania[1].Pokazane);

        // A recurring task cannot be postponed: it starts on OK.
        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        QCOMPARE(W<QLabel>(QStringLiteral("PFTemat"), PrzypomnienieForm)->text(), QStringLiteral("Okresowe"));
        QVERIFY(Aktywuj(PrzypomnienieForm));
        QCOMPARE(Fokus(PrzypomnienieForm), QStringLiteral("BitBtn1"));
        QVERIFY(PoOchronie());
        QVERIFY(Xdotool({"key", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isVisible(), 20000);
        QCOMPARE(pole.Tekst(), QStringLiteral("ala ma kota "));
    }

    // Minimised by the window manager, the reminder comes back: the
    // scheduler waits for it, so it may not wait behind an unseen window.
    // The first click on OK then counts; called for, it comes to the front.
    void zminimalizowanePrzypomnienieWraca_data()
    {
        QTest::addColumn<bool>("klikniecieOK");
        QTest::newRow("kliknięcie OK") << true;
        QTest::newRow("przywołane") << false;
    }
    void zminimalizowanePrzypomnienieWraca()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        const qulonglong okno = PrzypomnienieForm->winId();
        Obserwator o(PrzypomnienieForm);

        QVERIFY(PoOchronie());
        QVERIFY(Xdotool({"windowminimize", Nr(okno)}));
        QTRY_VERIFY_WITH_TIMEOUT(o.zminimalizowane, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isMinimized() && NaEkranie(okno), 20000);
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(!MainForm->MainTimer->isActive());
        // The user's next click on OK is not taken for one meant elsewhere.
        QFETCH(bool, klikniecieOK);
        if (klikniecieOK) {
            // Once Qt has the window on screen again: a click before would go nowhere.
            QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
            QVERIFY(Kliknij(W<QPushButton>(QStringLiteral("BitBtn1"), PrzypomnienieForm)->mapToGlobal(QPoint(10, 10))));
            QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isVisible(), 20000);
            return;
        }

        // Called for (a desktop notification's action where there is no
        // window above the others): it comes forward and takes the keys.
        Pole pole;
        QVERIFY(pole.Uruchom());
        QVERIFY(Xdotool({"windowactivate", Nr(pole.id)}));
        QTRY_VERIFY_WITH_TIMEOUT(Aktywne() == pole.id && !PrzypomnienieForm->isActiveWindow(), 20000);
        PrzypomnienieForm->Przywolaj();
        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->isActiveWindow() && Aktywne() == okno, 20000);
    }

    void stanOkna_data()
    {
        QTest::addColumn<QStringList>("polecenie");
        QTest::addColumn<QString>("stan");
        QTest::addColumn<bool>("jest");
        QTest::newRow("zwinięte") << QStringList{"-b", "add,shaded"} << "_NET_WM_STATE_SHADED" << true;
        QTest::newRow("na innym pulpicie") << QStringList{"-t", "2"} << "_NET_WM_DESKTOP(CARDINAL) = 2" << true;
        QTest::newRow("nie nad innymi") << QStringList{"-b", "remove,above"} << "_NET_WM_STATE_ABOVE" << false;
        // xfwm4 never puts a window above the others below them too.
        if (!Xfwm4)
            QTest::newRow("poniżej innych") << QStringList{"-b", "add,below"} << "_NET_WM_STATE_BELOW" << true;
    }

    // Whatever the window manager or the user does to the reminder, it comes
    // back in sight, on every desktop, and the scheduler goes on waiting for it.
    void stanOkna()
    {
        QFETCH(QStringList, polecenie);
        QFETCH(QString, stan);
        QFETCH(bool, jest);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        Pole pole;
        QVERIFY(pole.Uruchom());
        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        const qulonglong okno = PrzypomnienieForm->winId();
        QTRY_VERIFY_WITH_TIMEOUT(NaWidoku(okno), 20000);

        // The program answers no event meanwhile: what the window manager
        // did is seen before the reminder can undo it.
        QVERIFY(Wmctrl(QStringList{"-i", "-r", QStringLiteral("0x%1").arg(okno, 0, 16)} + polecenie));
        QVERIFY(CzekajNa([&] { return Stan(okno).contains(stan) == jest; }, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(NaWidoku(okno) && Nad(okno, pole.id), 20000);
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(!MainForm->MainTimer->isActive());
        QCOMPARE(Aktywne(), pole.id);
    }

    void przypomnienieWCzasieDialogu_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::newRow("Kopia została wykonana") << int(Dialogi::Rodzaj::Informacja);
        QTest::newRow("pytanie o usunięcie") << int(Dialogi::Rodzaj::Pytanie);
        QTest::newRow("Podaj nazwę notatki:") << int(Dialogi::Rodzaj::Tekst);
        QTest::newRow("zapis kopii") << int(Dialogi::Rodzaj::PlikZapisu);
    }

    // A reminder that comes while a dialog of the program is open can be
    // answered, and the dialog goes on as before.
    void przypomnienieWCzasieDialogu()
    {
        QFETCH(int, rodzaj);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        // Real dialogs, as the user sees them.
        Dialogi::Automat = nullptr;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));
        const QString plik = s.katalog.path() + QStringLiteral("/kopia.dat");

        bool przypomnienieZamkniete = false, dialogDziala = false;
        QTimer::singleShot(0, qApp, [&] {
            QWidget* d = nullptr;
            if (!Doczekaj([&d] { return (d = QApplication::activeModalWidget()) && d->isActiveWindow(); }))
                return;
            MainForm->MainTimerTimer();
            const QPoint ok = W<QPushButton>(QStringLiteral("BitBtn1"), PrzypomnienieForm)->mapToGlobal(QPoint(10, 10));
            przypomnienieZamkniete = QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000) && PoOchronie() &&
                                     Kliknij(ok) && Doczekaj([] { return !PrzypomnienieForm->isVisible(); });
            // The user turns to the dialog and answers it by keyboard.
            dialogDziala =
                Xdotool({"windowactivate", "--sync", Nr(d->winId())}) && Doczekaj([d] { return d->isActiveWindow(); });
            if (rodzaj == int(Dialogi::Rodzaj::Tekst))
                dialogDziala = dialogDziala && Xdotool({"type", "--delay", "40", "abc"});
            if (rodzaj == int(Dialogi::Rodzaj::PlikZapisu))
                dialogDziala = dialogDziala && Xdotool({"key", "ctrl+a"}) && Xdotool({"type", "--delay", "20", plik});
            dialogDziala = dialogDziala && Xdotool({"key", "Return"});
        });
        // A dialog that cannot be answered does not hold the test for ever.
        QTimer awaryjnie;
        connect(&awaryjnie, &QTimer::timeout, [] {
            if (QWidget* d = QApplication::activeModalWidget())
                d->close();
        });
        awaryjnie.start(90000);

        QString wynik;
        switch (Dialogi::Rodzaj(rodzaj)) {
        case Dialogi::Rodzaj::Informacja:
            Dialogi::Informacja(OptionsForm, QStringLiteral("Kopia została wykonana"));
            wynik = QStringLiteral("OK");
            break;
        case Dialogi::Rodzaj::Pytanie:
            wynik = Dialogi::Pytanie(MainForm, QStringLiteral("Czy na pewno chcesz usunąć to zadanie?"))
                        ? QStringLiteral("Tak")
                        : QStringLiteral("Nie");
            break;
        case Dialogi::Rodzaj::Tekst:
            wynik = QStringLiteral("notatka ");
            if (!Dialogi::WprowadzTekst(MainForm, QStringLiteral("Kalmiro 2.0"), QStringLiteral("Podaj nazwę notatki:"),
                                        wynik))
                wynik = QStringLiteral("anulowane");
            break;
        default:
            wynik = Dialogi::PlikDoZapisu(OptionsForm, QStringLiteral("Kalmiro - kopia"),
                                          QStringLiteral("Plik programu Kalmiro (*.dat)"));
            break;
        }
        awaryjnie.stop();
        QVERIFY(przypomnienieZamkniete);
        QVERIFY(dialogDziala);
        QVERIFY(Zadania[0].Pokazane);
        // The input box starts with its text selected: typing replaces it.
        const QString oczekiwany[] = {QStringLiteral("Tak"), QStringLiteral("OK"), QString(), QStringLiteral("abc"),
                                      plik};
        QCOMPARE(wynik, oczekiwany[rodzaj]);
    }

    // With the options window open, a click in it leaves the reminder in
    // sight above it (both stay above other windows).
    void przypomnienieNadOpcjami()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->SpeedButton6Click();
        QVERIFY(QTest::qWaitForWindowExposed(OptionsForm, 20000));
        MainForm->MainTimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        const qulonglong okno = PrzypomnienieForm->winId(), opcje = OptionsForm->winId();
        QTRY_VERIFY_WITH_TIMEOUT(Nad(okno, opcje), 20000);

        const QPoint p = WolneMiejsce(OptionsForm, PrzypomnienieForm);
        QVERIFY(!p.isNull());
        QVERIFY(Kliknij(p));
        QTRY_VERIFY_WITH_TIMEOUT(OptionsForm->isActiveWindow() && Aktywne() == opcje, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Nad(okno, opcje), 20000);
        QVERIFY(NaEkranie(okno));
        QVERIFY(!PrzypomnienieForm->isActiveWindow());
        // Answered, it gives the options window its place back.
        W<QPushButton>(QStringLiteral("BitBtn1"), PrzypomnienieForm)->click();
        QTRY_VERIFY_WITH_TIMEOUT(Stan(opcje).contains(QLatin1String("_NET_WM_STATE_ABOVE")), 20000);
    }

    // A click on the tray icon opens the window, as a double-click does.
    void klikniecieIkony()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        // Once the tray has taken it in: away from the screen's corner.
        QTRY_VERIFY_WITH_TIMEOUT(ZasobnikDostepny() && MainForm->TrayIcon->geometry().top() > 0, 30000);
        QVERIFY(!MainForm->isVisible());
        // The icon may be placed before it takes clicks: the user clicks again.
        for (int i = 0; i < 10 && !MainForm->isVisible(); ++i) {
            QVERIFY(Kliknij(MainForm->TrayIcon->geometry().center()));
            Doczekaj([] { return MainForm->isVisible(); }, 2000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->isVisible() && NaEkranie(MainForm->winId()), 20000);
    }

    // A second start of the program, from the menu say, shows the window of
    // the copy running hidden; the second ends.
    void drugiStartPokazujeOkno()
    {
        QTemporaryDir k;
        for (const char* d : {"dane", "config", "run"})
            QVERIFY(QDir(k.path()).mkpath(QString::fromLatin1(d)));
        QFile::setPermissions(k.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", k.path() + "/dane");
        env.insert("XDG_CONFIG_HOME", k.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", k.path() + "/run");
        QProcess pierwsza, druga;
        pierwsza.setProcessEnvironment(env);
        pierwsza.start(QStringLiteral(KALMIRO_EXE), {"h"});
        QVERIFY(pierwsza.waitForStarted(10000));
        const QString pid = QString::number(pierwsza.processId());
        // The main window: the tray icon's window bears the same name.
        const auto glowneNaEkranie = [&pid] {
            const QStringList okna = X(QStringLiteral("xdotool search --onlyvisible --pid ") + pid +
                                       QStringLiteral(" --name '^Kalmiro 2.0$'"))
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& o : okna)
                if (X(QStringLiteral("xdotool getwindowgeometry ") + o).contains(QLatin1String("727x553")))
                    return true;
            return false;
        };
        // Hidden, with its tray icon.
        QTRY_VERIFY_WITH_TIMEOUT(
            !X(QStringLiteral("xdotool search --pid ") + pid + QStringLiteral(" --classname .")).trimmed().isEmpty(),
            30000);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(k.path() + "/run"));
        const QString gniazdo = GniazdoKopii((k.path() + "/dane/Kalmiro/dane.dat").toStdString());
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(gniazdo.startsWith(k.path() + "/run/"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(gniazdo), 30000);
        QVERIFY(!glowneNaEkranie());

        druga.setProcessEnvironment(env);
        druga.start(QStringLiteral(KALMIRO_EXE), {});
        QVERIFY(druga.waitForFinished(30000));
        QCOMPARE(druga.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(glowneNaEkranie(), 30000);
        QCOMPARE(pierwsza.state(), QProcess::Running);
        pierwsza.kill();
        pierwsza.waitForFinished(10000);
    }

    // The editor belongs to the main window: a click on the disabled main
    // window leaves the editor above it and gives it the keys; minimised,
    // the editor comes back.
    void edytorNadGlownymOknem()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));
        MainForm->SpeedButton3Click();
        QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
        const qulonglong glowne = MainForm->winId(), edytor = InputForm->winId();
        QVERIFY(!MainForm->isEnabled());
        QVERIFY(InputForm->isEnabled());
        const QString przechodni = X(QStringLiteral("xprop -id ") + Nr(edytor) + QStringLiteral(" WM_TRANSIENT_FOR"));
        QVERIFY2(przechodni.contains(QStringLiteral("0x") + QString::number(glowne, 16)), qPrintable(przechodni));
        QTRY_VERIFY_WITH_TIMEOUT(Nad(edytor, glowne), 20000);

        // A corner of the main window the editor does not cover.
        QVERIFY(Kliknij(MainForm->mapToGlobal(QPoint(20, 20))));
        QTRY_VERIFY_WITH_TIMEOUT(InputForm->isActiveWindow() && Aktywne() == edytor, 20000);
        QVERIFY(Nad(edytor, glowne));

        Obserwator o(InputForm);
        QVERIFY(Xdotool({"windowminimize", Nr(edytor)}));
        QTRY_VERIFY_WITH_TIMEOUT(o.zminimalizowane, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!InputForm->isMinimized() && NaEkranie(edytor) && NaEkranie(glowne), 20000);
        QVERIFY(Nad(edytor, glowne));
        Odrzuc();
        QVERIFY(MainForm->isEnabled());
    }

    // During an edit the tray menu works: "Otwórz okno" brings the main
    // window with the editor on it; "Zamknij" ends the program with the
    // task back as it was. Last: it ends the event loop.
    void zasobnikPodczasEdycji()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const Zadanie z = Zad("W edycji", Data(2009, 4, 1, 9, 0), {}, false, "treść");
        s.ZapiszPlik({z, Zad("Inne", Data(2009, 4, 2, 9, 0))});
        s.UtworzOkna();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(ZasobnikDostepny() && !MainForm->TrayIcon->geometry().isEmpty(), 30000);
        QVERIFY(OtworzDoEdycji(0));
        QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
        // Into the tray; the editor stays open.
        MainForm->close();
        QTRY_VERIFY(!MainForm->isVisible());

        QMenu* menu = MainForm->TrayMenu;
        QVERIFY(Kliknij(MainForm->TrayIcon->geometry().center(), 3));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 20000);
        for (QAction* a : menu->actions())
            QVERIFY2(menu->isEnabled() && a->isEnabled(), qPrintable(a->text()));
        auto punkt = [menu](const char* nazwa) {
            QAction* a = menu->findChild<QAction*>(QString::fromLatin1(nazwa));
            return a ? menu->mapToGlobal(menu->actionGeometry(a).center()) : QPoint();
        };
        QVERIFY(Kliknij(punkt("Otwrzokno1")));
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->isVisible() && InputForm->isActiveWindow(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Nad(InputForm->winId(), MainForm->winId()), 20000);
        QVERIFY(NaEkranie(MainForm->winId()));

        QFile::remove(s.Plik());
        int krok = 0;
        QTimer kroki;
        kroki.setInterval(200);
        connect(&kroki, &QTimer::timeout, [&] {
            const QPoint ikona = MainForm->TrayIcon->geometry().center();
            if (krok == 0) {
                QProcess::startDetached(QStringLiteral("xdotool"), {"mousemove", QString::number(ikona.x()),
                                                                    QString::number(ikona.y()), "click", "3"});
                krok = 1;
            } else if (krok == 1 && menu->isVisible()) {
                const QPoint p = punkt("Zamknij1");
                QProcess::startDetached(QStringLiteral("xdotool"),
                                        {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
                krok = 2;
            }
        });
        kroki.start();
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(7); });
        const int wynik = QCoreApplication::exec();
        kroki.stop();
        QCOMPARE(wynik, 0);

        QVERIFY(!InputForm->isVisible());
        QVERIFY(MainForm->isEnabled());
        const StanPliku plik = CzytajStanPliku();
        QCOMPARE(Tematy(plik.zadania), (QStringList{"W edycji", "Inne"}));
        QVERIFY(TakieSame(plik.zadania[0], z));
        QCOMPARE(Tematy(Zadania), (QStringList{"W edycji", "Inne"}));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--pole") == 0)
        return PoleProgramu(argc, argv);
    // "--xfwm4": under XFCE's window manager instead of openbox.
    Xfwm4 = argc > 1 && std::strcmp(argv[1], "--xfwm4") == 0;
    if (Xfwm4) {
        --argc;
        ++argv;
    }

    Serwery serwery;
    if (!serwery.EkranX())
        return 1;
    // Qt asks the window manager what it supports as it starts: it comes first.
    if (Xfwm4) {
        serwery.Uruchom({"xfwm4", "--compositor=off", "--sm-client-disable"});
        if (!CzekajNa(
                [] { return Wyjscie("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
                60000)) {
            std::fprintf(stderr, "xfwm4 did not start\n");
            return 1;
        }
    } else if (!serwery.Openbox()) {
        return 1;
    }
    serwery.Uruchom({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                     "--SetDockType", "true", "--transparent", "false"});
    if (!CzekajNa([] { return !Wyjscie("xdotool search --classname trayer").empty(); }, 60000)) {
        std::fprintf(stderr, "trayer did not start\n");
        return 1;
    }
    QApplication aplikacja(argc, argv);
    TestPulpit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pulpit.moc"
