// SPDX-License-Identifier: GPL-3.0-or-later
// The options window: filling and OK (autostart, settings), the links, and backup and import of the data file.
#include "gui_fixture.h"

#include "Autostart.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

#include <filesystem>

namespace {

// The options window's controls, by their names.
struct KontrolkiOF {
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox5, *CheckBox6;
    QPushButton *Button1, *Button2, *OFOK;
    QLabel *Label1, *Label3, *Label4, *Label9;
    QTextEdit* RichEdit1;
};

const KontrolkiOF* O()
{
    static KontrolkiOF k;
    QObject* o = OptionsForm;
    k = {W<QCheckBox>("CheckBox1", o), W<QCheckBox>("CheckBox2", o), W<QCheckBox>("CheckBox3", o),
         W<QCheckBox>("CheckBox5", o), W<QCheckBox>("CheckBox6", o), W<QPushButton>("Button1", o),
         W<QPushButton>("Button2", o), W<QPushButton>("OFOK", o),    W<QLabel>("Label1", o),
         W<QLabel>("Label3", o),       W<QLabel>("Label4", o),       W<QLabel>("Label9", o),
         W<QTextEdit>("RichEdit1", o)};
    return &k;
}

QString PlikAutostartu()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/kalmiro.desktop");
}

void ZapiszAutostart(const QByteArray& tresc)
{
    QDir().mkpath(QFileInfo(PlikAutostartu()).path());
    QFile f(PlikAutostartu());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Zapisz(const QString& sciezka, const QByteArray& tresc)
{
    QFile f(sciezka);
    if (f.open(QIODevice::WriteOnly))
        f.write(tresc);
}

// The Exec lines of the autostart file as it lies on disk.
QStringList LinieExec()
{
    QStringList l;
    for (const QByteArray& w : Czytaj(PlikAutostartu()).split('\n'))
        if (w.startsWith("Exec="))
            l << QString::fromUtf8(w);
    return l;
}

// The maker's information of a build that was given all of it.
OProgramie PelneInformacje()
{
    return {QStringLiteral("Jan Kowalski"), QStringLiteral("jan@kalmiro.test"), QStringLiteral("https://kalmiro.test"),
            QStringLiteral("platnosci.test"), QStringLiteral("12345")};
}

QString Sciezka()
{
    return QCoreApplication::applicationFilePath();
}

// Collects the addresses the links hand to the desktop.
class Odbiornik : public QObject {
    Q_OBJECT
public:
    QList<QUrl> adresy;
public slots:
    void otworz(const QUrl& u) { adresy << u; }
};

}  // namespace

class TestOpcje : public QObject {
    Q_OBJECT

private slots:
    void okno();
    void informacje_data();
    void informacje();
    void linki();
    void linkiBezMyszy_data();
    void linkiBezMyszy();
    void wypelnianieAutostartu_data();
    void wypelnianieAutostartu();
    void okAutostartu_data();
    void okAutostartu();
    void blednyZapisAutostartu();
    void ustawienia_data();
    void ustawienia();
    void kopia_data();
    void kopia();
    void sugestiaKopii_data();
    void sugestiaKopii();
    void import_data();
    void import();
};

void TestOpcje::okno()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    InformacjeOProgramie = PelneInformacje();
    s.UtworzOkna();
    MainForm->SpeedButton6Click();
    QVERIFY(OptionsForm->isVisible());
    QCOMPARE(OptionsForm->windowTitle(), QStringLiteral("Kalmiro 2.0 - Opcje"));
    QCOMPARE(OptionsForm->size(), QSize(536, 408));
    QVERIFY(OptionsForm->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(OptionsForm->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!OptionsForm->isModal());
    // Windows is only named where it is the system.
#ifdef Q_OS_WIN
    QCOMPARE(O()->CheckBox1->text(), QStringLiteral("Uruchom program wraz ze startem Windows"));
#else
    QCOMPARE(O()->CheckBox1->text(), QStringLiteral("Uruchom program wraz ze startem systemu"));
#endif
    QVERIFY(O()->CheckBox1->width() >= O()->CheckBox1->sizeHint().width());

    const QStringList oczekiwane = {
        " ",
        " ",
        " ",
        " ",
        "",
        "",
        "Jeśli zauważyłeś jakiś błąd/nieprawidłowe ",
        "działanie programu proszę napisz o tym na ",
        "mój e-mail. Postaram się szybko usunąć ",
        "usterkę. Jeśli również masz jakieś propozycje ",
        "lub pomysły związane z rozwijaniem programu ",
        "wyślij mi e-maila! Dzięki nim mogę dalej ",
        "rozwijać aplikację.",
        "",
        "Jeśli jesteś zadowolony z używania programu ",
        "i uważasz że Kalmiro wart jest Twoich ",
        "pieniędzy możesz wspomóc projekt wpłacając",
        "dowolną kwotę na konto autora korzystając ",
        "z wielu sposobów płatności. Dziękuję.",
    };
    QCOMPARE(O()->RichEdit1->toPlainText().split('\n'), oczekiwane);
    QVERIFY(O()->RichEdit1->isReadOnly());
    QCOMPARE(O()->Label4->text(), QStringLiteral("Autor:  Jan Kowalski"));
    QCOMPARE(O()->Label1->text(), QStringLiteral("jan@kalmiro.test"));
    QCOMPARE(O()->Label3->text(), QStringLiteral("https://kalmiro.test"));
}

// A line of the maker's information that the build was not given is left
// out, its caption with it; the others stay where they are.
void TestOpcje::informacje_data()
{
    QTest::addColumn<QStringList>("wartosci");  // author, e-mail, web site, payment host, account
    QTest::addColumn<QStringList>("widoczne");
    const QStringList wszystkie = {"Label4", "Label5", "Label1", "Label6", "Label3", "Label9"};
    QTest::newRow("wszystko") << QStringList{"Jan", "jan@kalmiro.test", "https://kalmiro.test", "p.test", "1"}
                              << wszystkie;
    QTest::newRow("nic") << QStringList{"", "", "", "", ""} << QStringList{};
    QTest::newRow("tylko strona") << QStringList{"", "", "https://kalmiro.test", "", ""}
                                  << QStringList{"Label6", "Label3"};
    QTest::newRow("autor i e-mail") << QStringList{"Jan", "jan@kalmiro.test", "", "", ""}
                                    << QStringList{"Label4", "Label5", "Label1"};
    QTest::newRow("serwis bez konta") << QStringList{"", "", "", "p.test", ""} << QStringList{};
    QTest::newRow("konto bez serwisu") << QStringList{"", "", "", "", "1"} << QStringList{};
}

void TestOpcje::informacje()
{
    QFETCH(QStringList, wartosci);
    QFETCH(QStringList, widoczne);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    InformacjeOProgramie = {wartosci[0], wartosci[1], wartosci[2], wartosci[3], wartosci[4]};
    s.UtworzOkna();
    MainForm->SpeedButton6Click();
    QStringList pokazane;
    for (const char* nazwa : {"Label4", "Label5", "Label1", "Label6", "Label3", "Label9"})
        if (W<QLabel>(QString::fromLatin1(nazwa), OptionsForm)->isVisible())
            pokazane << QString::fromLatin1(nazwa);
    QCOMPARE(pokazane, widoczne);
    // The rest of the window is all there.
    QVERIFY(W<QLabel>("Label7", OptionsForm)->isVisible());
    QVERIFY(O()->RichEdit1->isVisible());
}

void TestOpcje::linki()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    InformacjeOProgramie = PelneInformacje();
    s.UtworzOkna();
    MainForm->SpeedButton6Click();
    Odbiornik o;
    for (const char* schemat : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(schemat), &o, "otworz");

    QTest::mouseClick(O()->Label1, Qt::LeftButton);
    QTest::mouseClick(O()->Label3, Qt::LeftButton);
    QTest::mouseClick(O()->Label9, Qt::LeftButton);
    // Neither the right button nor a press that leaves the label is a click.
    QTest::mouseClick(O()->Label3, Qt::RightButton);
    QTest::mousePress(O()->Label1, Qt::LeftButton);
    QTest::mouseRelease(O()->Label1, Qt::LeftButton, {}, QPoint(-5, -5));
    for (const char* schemat : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(schemat));

    QCOMPARE(o.adresy.size(), 3);
    const QUrl poczta = o.adresy[0];
    QCOMPARE(poczta.scheme(), QStringLiteral("mailto"));
    QCOMPARE(poczta.path(), QStringLiteral("jan@kalmiro.test"));
    QCOMPARE(poczta.query(QUrl::FullyDecoded), QStringLiteral("Subject=Kalmiro 2.0"));

    QCOMPARE(o.adresy[1], QUrl(QStringLiteral("https://kalmiro.test")));

    const QUrl wplata = o.adresy[2];
    QCOMPARE(wplata.scheme(), QStringLiteral("https"));
    QCOMPARE(wplata.host(), QStringLiteral("platnosci.test"));
    QCOMPARE(wplata.path(), QStringLiteral("/pay.php"));
    const QUrlQuery q(wplata);
    QStringList klucze;
    for (const auto& para : q.queryItems())
        klucze << para.first;
    QCOMPARE(klucze, QStringList({"id", "amount", "currency", "description"}));
    QCOMPARE(q.queryItemValue("id"), QStringLiteral("12345"));
    QCOMPARE(q.queryItemValue("amount"), QStringLiteral("\"\""));
    QCOMPARE(q.queryItemValue("currency"), QStringLiteral("\"PLN\""));
    QCOMPARE(q.queryItemValue("description", QUrl::FullyDecoded),
             QStringLiteral("\"Wpłata na konto Kalmiro. Dziękuję.\""));
}

void TestOpcje::linkiBezMyszy_data()
{
    QTest::addColumn<QString>("sposob");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<bool>("otwiera");
    QTest::newRow("Enter") << "klawisz" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter numeryczny") << "klawisz" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("spacja") << "klawisz" << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Ctrl+Enter") << "klawisz" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("litera") << "klawisz" << int(Qt::Key_A) << 0 << false;
    QTest::newRow("akcja czytnika ekranu") << "akcja" << 0 << 0 << true;
}

// Each link is a Tab stop that Enter or Space opens, and a screen reader's
// link whose action opens it.
void TestOpcje::linkiBezMyszy()
{
    QFETCH(QString, sposob);
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    QFETCH(bool, otwiera);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    InformacjeOProgramie = PelneInformacje();
    s.UtworzOkna();
    MainForm->SpeedButton6Click();
    Odbiornik o;
    for (const char* schemat : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(schemat), &o, "otworz");

    for (QLabel* l : {O()->Label1, O()->Label3, O()->Label9}) {
        QVERIFY(l->focusPolicy() & Qt::TabFocus);
        if (sposob == "klawisz") {
            QTest::keyClick(l, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
            continue;
        }
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(l);
        QCOMPARE(i->role(), QAccessible::Link);
        QCOMPARE(i->text(QAccessible::Name), l->text());
        QAccessibleActionInterface* a = i->actionInterface();
        QVERIFY(a && a->actionNames().contains(QAccessibleActionInterface::pressAction()));
        a->doAction(QAccessibleActionInterface::pressAction());
    }
    // Keys act at once; the reader's action once its call has its answer.
    if (otwiera)
        QTRY_COMPARE(o.adresy.size(), 3);
    for (const char* schemat : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(schemat));
    QCOMPARE(o.adresy.size(), otwiera ? 3 : 0);
    if (otwiera)
        QCOMPARE(o.adresy[1], QUrl(PelneInformacje().StronaWww));
}

// What the window shows for an autostart entry, and what CheckBox2 keeps
// when there is none.
void TestOpcje::wypelnianieAutostartu_data()
{
    QTest::addColumn<bool>("jestPlik");
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<bool>("poprzedniCB2");
    QTest::addColumn<bool>("cb1");
    QTest::addColumn<bool>("cb2");

    const QByteArray naglowek = "[Desktop Entry]\nType=Application\nName=Kalmiro\n";
    const QByteArray sciezka = Sciezka().toUtf8();
    QTest::newRow("brak wpisu") << false << QByteArray() << false << false << false;
    QTest::newRow("brak wpisu, CheckBox2 zostaje") << false << QByteArray() << true << false << true;
    QTest::newRow("bez h") << true << naglowek + "Exec=\"" + sciezka + "\"\n" << true << true << false;
    QTest::newRow("z h") << true << naglowek + "Exec=\"" + sciezka + "\" h\n" << false << true << true;
    QTest::newRow("recznie na h") << true << naglowek + "Exec=/usr/bin/kalmiro -xh\n" << false << true << true;
    QTest::newRow("recznie na H") << true << naglowek + "Exec=/usr/bin/kalmiro H\n" << true << true << false;
    QTest::newRow("pusty Exec") << true << naglowek + "Exec=\n" << true << true << false;
    QTest::newRow("bez Exec") << true << naglowek << true << true << false;
    QTest::newRow("Exec w innej grupie") << true << naglowek + "[Desktop Action X]\nExec=/bin/cos h\n"
                                         << true << true << false;
    // Switched off by the desktop, or made for another program: off, and
    // CheckBox2 keeps its state as with no entry.
    const QByteArray nasz = "Exec=\"" + sciezka + "\" h\n";
    QTest::newRow("Hidden=true") << true << naglowek + nasz + "Hidden=true\n" << true << false << true;
    QTest::newRow("Hidden=true przed Exec") << true << naglowek + "Hidden=true\n" + nasz << false << false << false;
    QTest::newRow("Hidden=false") << true << naglowek + nasz + "Hidden=false\n" << false << true << true;
    QTest::newRow("GNOME wylaczony") << true << naglowek + nasz + "X-GNOME-Autostart-enabled=false\n"
                                     << false << false << false;
    QTest::newRow("Hidden w innej grupie") << true << naglowek + nasz + "[Desktop Action X]\nHidden=true\n"
                                           << false << true << true;
    QTest::newRow("inny program") << true << naglowek + "Exec=/usr/bin/firefox h\n" << false << false << false;
    QTest::newRow("inny program w cudzyslowie") << true << naglowek + "Exec=\"/opt/inny/kalmiro-stary\" h\n"
                                                << true << false << true;
    QTest::newRow("kalmiro bez sciezki") << true << naglowek + "Exec=kalmiro h\n" << false << true << true;
}

void TestOpcje::wypelnianieAutostartu()
{
    QFETCH(bool, jestPlik);
    QFETCH(QByteArray, tresc);
    QFETCH(bool, poprzedniCB2);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    if (jestPlik)
        ZapiszAutostart(tresc);
    O()->CheckBox2->setChecked(poprzedniCB2);
    MainForm->SpeedButton6Click();
    QTEST(O()->CheckBox1->isChecked(), "cb1");
    QTEST(O()->CheckBox2->isChecked(), "cb2");
}

// OK writes the entry from the two boxes, and reading it back gives them again.
void TestOpcje::okAutostartu_data()
{
    QTest::addColumn<bool>("cb1");
    QTest::addColumn<bool>("cb2");
    QTest::addColumn<QString>("exec");

    const QString s = Sciezka();
    QTest::newRow("oba") << true << true << "Exec=\"" + s + "\" h";
    QTest::newRow("tylko autostart") << true << false << "Exec=\"" + s + "\"";
    QTest::newRow("bez autostartu, ukryty") << false << true << QString();
    QTest::newRow("bez autostartu") << false << false << QString();
}

void TestOpcje::okAutostartu()
{
    QFETCH(bool, cb1);
    QFETCH(bool, cb2);
    QFETCH(QString, exec);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    // An entry from an earlier run, to be replaced or removed; the desktop
    // had switched it off, which a new entry no longer says.
    ZapiszAutostart("[Desktop Entry]\nExec=\"/stary/kalmiro\" h\nHidden=true\n");
    MainForm->SpeedButton6Click();
    O()->CheckBox1->setChecked(cb1);
    O()->CheckBox2->setChecked(cb2);
    QTest::mouseClick(O()->OFOK, Qt::LeftButton);

    QVERIFY(s.Wywolania(Dialogi::Rodzaj::Blad).isEmpty());
    QVERIFY(!OptionsForm->isVisible());
    QCOMPARE(QFile::exists(PlikAutostartu()), cb1);
    if (cb1) {
        QCOMPARE(LinieExec(), QStringList{exec});
        QCOMPARE(Czytaj(PlikAutostartu()).contains("[Desktop Entry]\n"), true);
        QCOMPARE(Autostart::Odczytaj(), exec.mid(5));
        // Opening again shows the same choice.
        O()->CheckBox1->setChecked(false);
        O()->CheckBox2->setChecked(!cb2);
        MainForm->SpeedButton6Click();
        QVERIFY(O()->CheckBox1->isChecked());
        QCOMPARE(O()->CheckBox2->isChecked(), cb2);
    }
}

// An entry that cannot be written shows the error and takes nothing over.
void TestOpcje::blednyZapisAutostartu()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0))}, {}, false, false);
    s.UtworzOkna();
    AdresPlikuWersji = QStringLiteral("http://127.0.0.1:1/wersja.txt");
    const QByteArray przed = s.CzytajPlik();
    // A plain file where the autostart folder belongs.
    Zapisz(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"), "x");
    MainForm->SpeedButton6Click();
    O()->CheckBox1->setChecked(true);
    O()->CheckBox3->setChecked(true);
    O()->CheckBox5->setChecked(true);
    O()->CheckBox6->setChecked(false);
    O()->OFOK->click();

    QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 1);
    QVERIFY(OptionsForm->isVisible());
    QCOMPARE(Czysc, false);
    QCOMPARE(Aktualizacja, false);
    QCOMPARE(Beep, std::string());
    QCOMPARE(s.CzytajPlik(), przed);

    // Clearing the first box gets through: there is nothing to remove.
    O()->CheckBox1->setChecked(false);
    O()->OFOK->click();
    QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 1);
    QVERIFY(!OptionsForm->isVisible());
    QCOMPARE(Czysc, true);
}

// The three settings fill their boxes; OK takes the boxes over and always
// writes the data file. A build without a version check does not offer it,
// and OK keeps the stored setting as the file has it.
void TestOpcje::ustawienia_data()
{
    QTest::addColumn<QString>("beep");
    QTest::addColumn<bool>("czysc");
    QTest::addColumn<bool>("aktualizacja");
    QTest::addColumn<bool>("cb6");
    QTest::addColumn<QString>("beepPoOK");
    QTest::addColumn<bool>("sprawdzanie");

    QTest::newRow("dzwiek wlaczony") << "" << true << false << true << "" << true;
    QTest::newRow("dzwiek wylaczony") << "-" << false << true << false << "-" << true;
    QTest::newRow("sciezka dzwieku") << "/home/ja/dzwonek.wav" << true << true << false << "-" << true;
    QTest::newRow("bez sprawdzania, wlaczone") << "" << false << true << true << "" << false;
    QTest::newRow("bez sprawdzania, wylaczone") << "-" << true << false << false << "-" << false;
}

void TestOpcje::ustawienia()
{
    QFETCH(QString, beep);
    QFETCH(bool, czysc);
    QFETCH(bool, aktualizacja);
    QFETCH(QString, beepPoOK);
    QFETCH(bool, sprawdzanie);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0))}, {"notatka"}, czysc, false);
    s.UtworzOkna();
    // A closed port: the address only says the build has a check.
    if (sprawdzanie)
        AdresPlikuWersji = QStringLiteral("http://127.0.0.1:1/wersja.txt");
    Beep = beep.toStdString();
    Aktualizacja = aktualizacja;
    MainForm->SpeedButton6Click();
    QTEST(O()->CheckBox6->isChecked(), "cb6");
    QCOMPARE(O()->CheckBox3->isChecked(), czysc);
    QCOMPARE(O()->CheckBox5->isVisible(), sprawdzanie);
    if (sprawdzanie)
        QCOMPARE(O()->CheckBox5->isChecked(), aktualizacja);

    // Unchanged boxes: OK still writes the whole file.
    QFile::remove(s.Plik());
    O()->OFOK->click();
    QVERIFY(!OptionsForm->isVisible());
    QCOMPARE(QString::fromStdString(Beep), beepPoOK);
    QCOMPARE(Czysc, czysc);
    QCOMPARE(Aktualizacja, aktualizacja);
    QVERIFY(QFile::exists(s.Plik()));

    // Flipped boxes reach the store and the file.
    MainForm->SpeedButton6Click();
    O()->CheckBox3->setChecked(!czysc);
    O()->CheckBox5->setChecked(!aktualizacja);
    O()->CheckBox6->setChecked(!O()->CheckBox6->isChecked());
    const std::string beepPo = O()->CheckBox6->isChecked() ? "" : "-";
    O()->OFOK->click();
    Beep.assign(1, '?');  // not = "?": GCC 12 warns wrongly of an overlap there
    Czysc = czysc;
    Aktualizacja = aktualizacja;
    Zadania.clear();
    Notatki.clear();
    WczytajDane();
    QCOMPARE(Beep, beepPo);
    QCOMPARE(Czysc, !czysc);
    QCOMPARE(Aktualizacja, sprawdzanie ? !aktualizacja : aktualizacja);
    QCOMPARE(Zadania.size(), size_t(1));
    QCOMPARE(Notatki, std::vector<std::string>{"notatka"});
}

// Backup: the chosen name gets a copy of the file on disk, never overwriting.
void TestOpcje::kopia_data()
{
    QTest::addColumn<bool>("wybrano");
    QTest::addColumn<QString>("nazwa");          // answered in the save dialog
    QTest::addColumn<QByteArray>("istniejacy");  // already there under the final name
    QTest::addColumn<QString>("nazwaPliku");     // the file that should hold the copy
    QTest::addColumn<bool>("komunikat");

    QTest::newRow("nowa nazwa") << true << "kopia.dat" << QByteArray() << "kopia.dat" << true;
    QTest::newRow("bez rozszerzenia") << true << "kopia" << QByteArray() << "kopia.dat" << true;
    QTest::newRow("date as the name") << true << "Kalmiro - kopia 15.12.2026" << QByteArray()
                                      << "Kalmiro - kopia 15.12.2026.dat" << true;
    QTest::newRow("inne rozszerzenie") << true << "kopia.txt" << QByteArray() << "kopia.txt" << true;
    QTest::newRow("wielkie litery") << true << "kopia.DAT" << QByteArray() << "kopia.DAT" << true;
    QTest::newRow("dwie kropki") << true << "kopia.tar.gz" << QByteArray() << "kopia.tar.gz" << true;
    QTest::newRow("kropka na końcu") << true << "kopia." << QByteArray() << "kopia.dat" << true;
    QTest::newRow("spacja po kropce") << true << "kopia. wieczorna" << QByteArray() << "kopia. wieczorna.dat" << true;
    QTest::newRow("istniejacy plik") << true << "kopia.dat" << QByteArray("stara kopia") << "kopia.dat" << false;
    QTest::newRow("anulowano") << false << "kopia.dat" << QByteArray() << QString() << false;
}

// Permission bits of a file, as octal digits show them.
static int Prawa(const QString& plik)
{
    return static_cast<int>(std::filesystem::status(plik.toStdString()).permissions() & std::filesystem::perms::all);
}

void TestOpcje::kopia()
{
    QFETCH(bool, wybrano);
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, istniejacy);
    QFETCH(QString, nazwaPliku);
    QFETCH(bool, komunikat);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0))});
    s.UtworzOkna();
    const QString folder = s.katalog.path() + QStringLiteral("/kopie");
    QDir().mkpath(folder);
    if (!istniejacy.isNull())
        Zapisz(folder + '/' + nazwaPliku, istniejacy);
    // The copy is of the file on disk, not of the store in memory.
    Zadania.clear();
    // A data file others may read still gives a copy only its owner reads.
    std::filesystem::permissions(s.Plik().toStdString(), static_cast<std::filesystem::perms>(0644));

    s.odpowiedzi << Dialogi::Odpowiedz{wybrano, folder + '/' + nazwa};
    MainForm->SpeedButton6Click();
    O()->Button1->click();

    QCOMPARE(s.Wywolania(Dialogi::Rodzaj::PlikZapisu).size(), 1);
    const auto info = s.Wywolania(Dialogi::Rodzaj::Informacja);
    QCOMPARE(info.size(), komunikat ? 1 : 0);
    if (komunikat)
        QCOMPARE(info[0].tekst, QStringLiteral("Kopia została wykonana"));
    const QStringList pliki = QDir(folder).entryList(QDir::Files);
    if (nazwaPliku.isEmpty()) {
        QVERIFY(pliki.isEmpty());
        return;
    }
    QCOMPARE(pliki, QStringList{nazwaPliku});
    QCOMPARE(Czytaj(folder + '/' + nazwaPliku), istniejacy.isNull() ? s.CzytajPlik() : istniejacy);
    if (istniejacy.isNull())
        QCOMPARE(Prawa(folder + '/' + nazwaPliku), 0600);
    QVERIFY(OptionsForm->isVisible());
}

// The suggested name carries today's short date, and stays a file name
// whatever the date separator.
void TestOpcje::sugestiaKopii_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("nazwa");
    QTest::newRow("kreska") << "-"
                            << "Kalmiro - kopia 30-03-2009";
    QTest::newRow("kropka") << "."
                            << "Kalmiro - kopia 30.03.2009";
    QTest::newRow("ukosnik") << "/"
                             << "Kalmiro - kopia 30-03-2009";
}

void TestOpcje::sugestiaKopii()
{
    QFETCH(QString, separator);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    Formaty.separatorDaty = separator.toStdString();
    MainForm->SpeedButton6Click();
    O()->Button1->click();
    const auto w = s.Wywolania(Dialogi::Rodzaj::PlikZapisu);
    QCOMPARE(w.size(), 1);
    QTEST(QFileInfo(w[0].tekst).fileName(), "nazwa");
    QVERIFY(s.Wywolania(Dialogi::Rodzaj::Informacja).isEmpty());
}

// Import: the chosen file replaces the data file, the replaced one is kept
// beside it, what was last synchronised is forgotten, and the program ends
// without writing. A file that cannot be copied changes nothing: an error,
// and the program goes on (its clock, its saves, its synchronisation state).
void TestOpcje::import_data()
{
    QTest::addColumn<int>("rodzaj");  // 0 an existing file, 1 a missing one, 2 cancelled
    QTest::newRow("plik") << 0;
    QTest::newRow("brak pliku") << 1;
    QTest::newRow("anulowano") << 2;
}

void TestOpcje::import()
{
    QFETCH(int, rodzaj);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0))});
    s.UtworzOkna();
    // Running and shown, as in the program: a shown main window refuses to close.
    MainForm->MainTimer->start();
    MainForm->show();
    const QByteArray stary = s.CzytajPlik();
    const QString poprzedni = s.Plik() + QStringLiteral(".poprzedni");
    const QString kopia = s.katalog.path() + QStringLiteral("/kopia.dat");
    const QByteArray nowy = "[MAIN]\r\nWersja=2,0\r\nz kopii\r\n";
    if (rodzaj == 0)
        Zapisz(kopia, nowy);
    // The imported file takes the data file's permissions, not its source's.
    std::filesystem::permissions(s.Plik().toStdString(), static_cast<std::filesystem::perms>(0640));
    if (rodzaj == 0)
        std::filesystem::permissions(kopia.toStdString(), static_cast<std::filesystem::perms>(0644));
    const QByteArray oczekiwany = rodzaj == 0 ? nowy : stary;
    const QString stanSynchronizacji = s.FolderDanych() + QStringLiteral("/synchronizacja.stan");
    Zapisz(stanSynchronizacji, "stan");

    // While the restart message is open, a reminder falls due.
    bool podczasKomunikatu = false, zegarStal = false, plikPrzed = false, plikPo = false;
    const auto automat = Dialogi::Automat;
    Dialogi::Automat = [&](const Dialogi::Wywolanie& w) {
        if (w.rodzaj == Dialogi::Rodzaj::Informacja) {
            podczasKomunikatu = true;
            zegarStal = !MainForm->MainTimer->isActive();
            plikPrzed = s.CzytajPlik() == oczekiwany;
            Zadania.push_back(Zad("Teraz", Data(2009, 3, 30, 10, 0)));
            ZbierzOczekujace();
            QTest::qWait(1300);
            ZapiszDane();
            plikPo = s.CzytajPlik() == oczekiwany;
        }
        return automat(w);
    };
    s.odpowiedzi << Dialogi::Odpowiedz{rodzaj != 2, kopia};

    MainForm->SpeedButton6Click();
    // The import runs inside the application's loop, which it must end.
    bool zaDlugo = false;
    QTimer::singleShot(0, OptionsForm, [] { O()->Button2->click(); });
    QTimer::singleShot(rodzaj == 0 ? 10000 : 300, qApp, [&] {
        zaDlugo = true;
        QCoreApplication::exit(1);
    });
    const int wynik = QCoreApplication::exec();
    Dialogi::Automat = automat;
    // The open dialog starts in the home folder, as the backup's does.
    const auto otwarcie = s.Wywolania(Dialogi::Rodzaj::PlikOdczytu);
    QCOMPARE(otwarcie.size(), 1);
    QCOMPARE(otwarcie[0].tekst, QDir::homePath());

    if (rodzaj != 0) {
        QVERIFY(zaDlugo);
        QCOMPARE(wynik, 1);
        QVERIFY(!podczasKomunikatu);
        const auto bledy = s.Wywolania(Dialogi::Rodzaj::Blad);
        QCOMPARE(s.wywolania.size(), rodzaj == 1 ? 2 : 1);
        if (rodzaj == 1) {
            QCOMPARE(bledy.size(), 1);
            QCOMPARE(bledy[0].tekst, QStringLiteral("Nie można zaimportować kopii zapasowej z pliku ") + kopia +
                                         QStringLiteral(". Plik danych pozostał bez zmian."));
        }
        QVERIFY(MainForm->MainTimer->isActive());
        QVERIFY(!ZapisWstrzymany);
        QCOMPARE(s.CzytajPlik(), stary);
        QVERIFY(!QFile::exists(poprzedni));
        QCOMPARE(Czytaj(stanSynchronizacji), QByteArray("stan"));
        return;
    }
    QVERIFY(!zaDlugo);
    QCOMPARE(wynik, 0);
    QVERIFY(podczasKomunikatu);
    QVERIFY(zegarStal);
    QVERIFY(plikPrzed);
    QVERIFY(plikPo);
    const auto info = s.Wywolania(Dialogi::Rodzaj::Informacja);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].tekst, QStringLiteral("Musisz ponownie uruchomić program"));
    QCOMPARE(s.CzytajPlik(), oczekiwany);
    QCOMPARE(Prawa(s.Plik()), 0640);
    QCOMPARE(Czytaj(poprzedni), stary);
    QCOMPARE(Prawa(poprzedni), 0600);
    // Nothing but the data file and its previous copy is left in the folder.
    QStringList pliki = QDir(s.FolderDanych()).entryList(QDir::Files);
    pliki.removeAll(QStringLiteral("dane.dat.poprzedni"));
    QCOMPARE(pliki, QStringList{"dane.dat"});
}

QTEST_MAIN(TestOpcje)
#include "test_opcje.moc"
