// SPDX-License-Identifier: GPL-3.0-or-later
// The data file changed by another program while ours runs: never written over unread, both sides'
// changes kept, an unreadable version left alone; and saving through a symbolic link.
#include "EngineUnit.h"
#include "PlikPrywatny.h"
#include "Wczytywanie.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A task written short: "B" is B due 30 March 2009 at 10:00 plus one hour
// per letter after A (B at 11:00), "B@15" at 15:00, a trailing "!" reminded.
Zadanie Z(QString skrot)
{
    Zadanie z;
    z.Pokazane = skrot.endsWith(QLatin1Char('!'));
    if (z.Pokazane)
        skrot.chop(1);
    const int malpa = int(skrot.indexOf(QLatin1Char('@')));
    const QString temat = malpa < 0 ? skrot : skrot.left(malpa);
    const int godzina = malpa < 0 ? 10 + (temat.at(0).unicode() - 'A') : skrot.mid(malpa + 1).toInt();
    z.Temat = temat.toStdString();
    z.Czas = Data(2009, 3, 30, godzina, 0);
    return z;
}

QString Skrot(const Zadanie& z)
{
    const CzesciDaty c = Rozloz(z.Czas);
    QString s = Q(z.Temat);
    if (PorownajMs(Z(s).Czas, z.Czas) != 0)
        s += QLatin1Char('@') + QString::number(c.godzina);
    return z.Pokazane ? s + QLatin1Char('!') : s;
}

std::vector<Zadanie> Lista(const QString& skroty)
{
    std::vector<Zadanie> l;
    for (const QString& s : skroty.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        l.push_back(Z(s));
    return l;
}

QString Skroty(const std::vector<Zadanie>& l)
{
    QStringList s;
    for (const Zadanie& z : l)
        s << Skrot(z);
    return s.join(QLatin1Char(' '));
}

QByteArray Tekst(const std::vector<Zadanie>& zadania, const QStringList& notatki = {}, bool czysc = true)
{
    std::vector<std::string> n;
    for (const QString& t : notatki)
        n.push_back(t.toStdString());
    return QByteArray::fromStdString(TekstDanych(zadania, n, czysc));
}

// As a sync tool brings a file: written beside it, then renamed over it.
void PrzeniesNaMiejsce(const QString& plik, const QByteArray& tekst)
{
    const QString tymczasowy = plik + QStringLiteral(".syncthing.tmp");
    QFile f(tymczasowy);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(tekst), tekst.size());
    f.close();
    QVERIFY(::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) == 0);
}

// As a text editor saves: the same file truncated and written anew.
void ZapiszWMiejscu(const QString& plik, const QByteArray& tekst)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QCOMPARE(f.write(tekst), tekst.size());
}

struct Wezwanie {
    std::string komunikat;
    bool blad = false;
};

}  // namespace

class TestZmianyNaDysku : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> katalog;
    QList<Wezwanie> wezwania;

    QString Plik() const { return Q(PlikDanych); }

    // The program's state after its start on `tekst`.
    void Start(const QByteArray& tekst)
    {
        QFile f(Plik());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tekst);
        f.close();
        WczytajDane();
        wezwania.clear();
    }

    // The file as the next start reads it; the store is left as it was.
    std::pair<QString, QString> WPliku()
    {
        const auto zadania = Zadania;
        const auto notatki = Notatki;
        WczytajDane();
        const QString z = Skroty(Zadania), n = Q(Teksty(Notatki));
        Zadania = zadania;
        Notatki = notatki;
        return {z, n};
    }

    static std::string Teksty(const std::vector<std::string>& v)
    {
        std::string t;
        for (const auto& s : v)
            t += (t.empty() ? "" : " ") + s;
        return t;
    }

private slots:
    void init()
    {
        WyczyscMagazyn();
        katalog = std::make_unique<QTemporaryDir>();
        QVERIFY(katalog->isValid());
        PlikDanych = katalog->filePath(QStringLiteral("dane.dat")).toStdString();
        FolderProgramu = katalog->filePath(QStringLiteral("program")).toStdString();
        wezwania.clear();
        PoZmianieNaDysku = [this](const std::string& k, bool b) { wezwania << Wezwanie{k, b}; };
    }
    void cleanup()
    {
        PoZmianieNaDysku = nullptr;
        ZadanieWEdycji = nullptr;
        katalog.reset();
    }

    // Our own saves are no change from outside; another program's is seen
    // whether it renames a file into place or rewrites this one.
    void wlasnyZapisICudzaZmiana_data()
    {
        QTest::addColumn<bool>("wMiejscu");
        QTest::newRow("renamed into place (sync tool)") << false;
        QTest::newRow("rewritten in place (text editor)") << true;
    }
    void wlasnyZapisICudzaZmiana()
    {
        QFETCH(bool, wMiejscu);
        Start(Tekst(Lista("A B"), {"n1"}));
        Zadania[0].Pokazane = true;
        ZapiszDane();
        ZapiszDane();
        QVERIFY(!SprawdzPlikNaDysku());
        QVERIFY(wezwania.isEmpty());

        const QByteArray ich = Tekst(Lista("A! B C"), {"n1", "n2"});
        if (wMiejscu)
            ZapiszWMiejscu(Plik(), ich);
        else
            PrzeniesNaMiejsce(Plik(), ich);
        QVERIFY(SprawdzPlikNaDysku());
        QCOMPARE(Skroty(Zadania), QStringLiteral("A! B C"));
        QCOMPARE(Q(Teksty(Notatki)), QStringLiteral("n1 n2"));
        QCOMPARE(wezwania.size(), 1);
        QVERIFY(wezwania[0].komunikat.empty());
        QVERIFY(!SprawdzPlikNaDysku());
        // Read, so written over now with what it brought.
        ZapiszDane();
        QCOMPARE(WPliku().first, QStringLiteral("A! B C"));
    }

    // A change made here and a newer file from another program meet at the
    // next save: what each side did is done on the other's, and where both
    // changed the same task every version standing is kept and named.
    void scalanie_data()
    {
        QTest::addColumn<QString>("przed");       // the file as read at start
        QTest::addColumn<QString>("tutaj");       // -X deletes X, +X adds X, X>Y changes X into Y
        QTest::addColumn<QString>("tam");         // the other program's file
        QTest::addColumn<QString>("wynik");       // the file after the save
        QTest::addColumn<QStringList>("sporne");  // subjects the user is told of

        QTest::newRow("added on both sides") << "A"
                                             << "+B"
                                             << "A C"
                                             << "A B C" << QStringList();
        QTest::newRow("deleted here, another added there") << "A B"
                                                           << "-B"
                                                           << "A B C"
                                                           << "A C" << QStringList();
        QTest::newRow("deleted there, another added here") << "A B"
                                                           << "+C"
                                                           << "A"
                                                           << "A C" << QStringList();
        QTest::newRow("different tasks changed") << "A B"
                                                 << "A>A!"
                                                 << "A B@15"
                                                 << "A! B@15" << QStringList();
        QTest::newRow("reminded here, untouched there") << "A B"
                                                        << "A>A!"
                                                        << "A B"
                                                        << "A! B" << QStringList();
        QTest::newRow("deleted on both sides") << "A B"
                                               << "-A"
                                               << "B"
                                               << "B" << QStringList();
        QTest::newRow("changed on both sides") << "A B"
                                               << "A>A@15"
                                               << "B A@16"
                                               << "B A@15 A@16" << QStringList{"A"};
        QTest::newRow("deleted here, changed there") << "A B"
                                                     << "-A"
                                                     << "B A@16"
                                                     << "B A@16" << QStringList{"A"};
        QTest::newRow("changed here, deleted there") << "A B"
                                                     << "A>A@15"
                                                     << "B"
                                                     << "B A@15" << QStringList{"A"};
        QTest::newRow("reminded on both sides") << "A B"
                                                << "A>A!"
                                                << "A! B"
                                                << "A! B" << QStringList();
        QTest::newRow("moved on alike on both sides") << "A B"
                                                      << "A>A@15"
                                                      << "B A@15"
                                                      << "B A@15" << QStringList();
        QTest::newRow("twin added here, untouched there") << "A"
                                                          << "+A"
                                                          << "A"
                                                          << "A A" << QStringList();
        QTest::newRow("twins: one deleted here") << "A A"
                                                 << "-A"
                                                 << "A A C"
                                                 << "A C" << QStringList();
    }
    void scalanie()
    {
        QFETCH(QString, przed);
        QFETCH(QString, tutaj);
        QFETCH(QString, tam);
        QFETCH(QString, wynik);
        QFETCH(QStringList, sporne);
        Start(Tekst(Lista(przed)));
        // The program's own change, up to its save.
        for (const QString& krok : tutaj.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int strzalka = int(krok.indexOf(QLatin1Char('>')));
            const QString usun = krok.startsWith(QLatin1Char('-')) ? krok.mid(1)
                                 : strzalka > 0                    ? krok.left(strzalka)
                                                                   : QString();
            const QString dodaj = krok.startsWith(QLatin1Char('+')) ? krok.mid(1)
                                  : strzalka > 0                    ? krok.mid(strzalka + 1)
                                                                    : QString();
            if (!usun.isEmpty()) {
                const Zadanie u = Z(usun);
                const auto i = std::find_if(Zadania.begin(), Zadania.end(), [&u](const Zadanie& z) {
                    return z.Temat == u.Temat && PorownajMs(z.Czas, u.Czas) == 0 && z.Pokazane == u.Pokazane;
                });
                QVERIFY(i != Zadania.end());
                UsunZadanie(int(i - Zadania.begin()));
            }
            if (!dodaj.isEmpty()) {
                const Zadanie d = Z(dodaj);
                DodajZadanie(d.Temat, d.Czas, d.Tresc, d.Okresowosc, d.Pokazane);
            }
        }
        PrzeniesNaMiejsce(Plik(), Tekst(Lista(tam)));
        ZapiszDane();

        QCOMPARE(WPliku().first, wynik);
        QCOMPARE(Skroty(Zadania), wynik);
        QCOMPARE(wezwania.size(), 1);
        QVERIFY(!wezwania[0].blad);
        const QString komunikat = Q(wezwania[0].komunikat);
        QCOMPARE(komunikat.isEmpty(), sporne.isEmpty());
        for (const QString& t : sporne)
            QVERIFY2(komunikat.contains(QStringLiteral("„") + t + QStringLiteral("”")), qPrintable(komunikat));
        // Written: nothing left to merge.
        QVERIFY(!SprawdzPlikNaDysku());
    }

    // Notes are taken out and added the same way; a setting changed here
    // wins over the file's, one changed only there is taken.
    void notatkiIUstawienia()
    {
        Start(Tekst(Lista("A"), {"n1", "n2"}));
        Notatki.erase(Notatki.begin());
        Notatki.push_back("n3");
        Aktualizacja = false;
        PrzeniesNaMiejsce(Plik(), Tekst(Lista("A"), {"n1", "n2", "n4"}, false));
        ZapiszDane();
        QCOMPARE(Q(Teksty(Notatki)), QStringLiteral("n2 n4 n3"));
        QVERIFY(!Czysc);
        QVERIFY(!Aktualizacja);
        QCOMPARE(WPliku().second, QStringLiteral("n2 n4 n3"));
        QVERIFY(wezwania[0].komunikat.empty());

        // A note added alike on both sides is kept once.
        Notatki.push_back("n5");
        PrzeniesNaMiejsce(Plik(), Tekst(Lista("A"), {"n2", "n5", "n4", "n3"}, false));
        ZapiszDane();
        QCOMPARE(WPliku().second, QStringLiteral("n2 n5 n4 n3"));
    }

    // Clearing the archive writes nothing; a newer file read after it does
    // not bring the cleared tasks back.
    void czyszczenieArchiwumPrzetrwa()
    {
        UstawTeraz(Data(2009, 3, 30, 20, 0));
        Start(Tekst(Lista("A B@21")));
        CzyscArchiwum(false);
        QCOMPARE(Skroty(Zadania), QStringLiteral("B@21"));
        PrzeniesNaMiejsce(Plik(), Tekst(Lista("A B@21 C@22")));
        QVERIFY(SprawdzPlikNaDysku());
        QCOMPARE(Skroty(Zadania), QStringLiteral("B@21 C@22"));
        ZegarSystemowy();
    }

    // The editor holds its task out of the list: after another program's
    // version it is out again, or, changed there, it stays held, is written
    // with the file, and the user is told.
    void zadanieWEdycji_data()
    {
        QTest::addColumn<QString>("tam");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("plik");
        QTest::addColumn<bool>("powiedziane");
        QTest::newRow("kept there") << "A B C"
                                    << "A C"
                                    << "A B C" << false;
        QTest::newRow("changed there") << "A B@16"
                                       << "A B@16"
                                       << "A B B@16" << true;
        QTest::newRow("deleted there") << "A"
                                       << "A"
                                       << "A B" << true;
    }
    void zadanieWEdycji()
    {
        QFETCH(QString, tam);
        QFETCH(QString, lista);
        QFETCH(QString, plik);
        QFETCH(bool, powiedziane);
        Start(Tekst(Lista("A B")));
        // As the main window hands task B to the editor.
        Zadanie kopia = Zadania[1];
        ZadanieWEdycji = &kopia;
        UsunZadanie(1);
        PrzeniesNaMiejsce(Plik(), Tekst(Lista(tam)));
        QVERIFY(SprawdzPlikNaDysku());
        QCOMPARE(Skroty(Zadania), lista);
        QCOMPARE(!wezwania[0].komunikat.empty(), powiedziane);
        if (powiedziane)
            QVERIFY(Q(wezwania[0].komunikat).contains(QStringLiteral("„B”")));
        ZapiszDane();
        QCOMPARE(WPliku().first, plik);
        // "Odrzuć": the task goes back into the list as it now stands.
        DodajZadanie(kopia.Temat, kopia.Czas, kopia.Tresc, kopia.Okresowosc, kopia.Pokazane);
        ZadanieWEdycji = nullptr;
        ZapiszDane();
        QCOMPARE(WPliku().first, plik);
    }

    // A version that cannot be read whole (half-synced, damaged) is kept
    // and never written over; the store stays as it was and is written
    // once a readable version comes, with that version's changes.
    void nieczytelnaWersja()
    {
        Start(Tekst(Lista("A B"), {"n1"}));
        // Cut off in the middle of its tasks.
        const QByteArray caly = Tekst(Lista("A B C D"), {"n1"});
        const QByteArray polowa = caly.left(caly.indexOf("[Zadanie2]"));
        PrzeniesNaMiejsce(Plik(), polowa);
        DodajZadanie("E", Data(2009, 3, 30, 14, 0), "", "", false);
        ZapiszDane();
        QCOMPARE(Czytaj(Plik()), polowa);
        QCOMPARE(Skroty(Zadania), QStringLiteral("A B E"));
        QVERIFY(!ZapisWstrzymany);
        QCOMPARE(wezwania.size(), 1);
        QVERIFY(wezwania[0].blad);
        QVERIFY2(Q(wezwania[0].komunikat).contains(Plik() + QStringLiteral(".uszkodzony")),
                 wezwania[0].komunikat.c_str());
        QCOMPARE(Czytaj(Plik() + QStringLiteral(".uszkodzony")), polowa);
        // Told once: the same version is not read again.
        ZapiszDane();
        QVERIFY(!SprawdzPlikNaDysku());
        QCOMPARE(wezwania.size(), 1);
        QCOMPARE(Czytaj(Plik()), polowa);

        PrzeniesNaMiejsce(Plik(), caly);
        ZapiszDane();
        QCOMPARE(WPliku().first, QStringLiteral("A B C D E"));
        QCOMPARE(wezwania.size(), 2);
        QVERIFY(!wezwania[1].blad);
        QVERIFY(!wezwania[1].komunikat.empty());
    }

    // A file of another version brought in is the converter's, as at a
    // start: the save that found it writes nothing over it.
    void innaWersjaDoKonwertera()
    {
        int konwerter = 0;
        PrzekazDoKonwertera = [&konwerter] { ++konwerter; };
        Start(Tekst(Lista("A")));
        QByteArray inna = Tekst(Lista("A C"));
        inna.replace("Wersja=2,0", "Wersja=3,0");
        PrzeniesNaMiejsce(Plik(), inna);
        DodajZadanie("B", Data(2009, 3, 30, 11, 0), "", "", false);
        ZapiszDane();
        PrzekazDoKonwertera = nullptr;
        QCOMPARE(konwerter, 1);
        QVERIFY(ZapisWstrzymany);
        QCOMPARE(Czytaj(Plik()), inna);
    }

    // A file removed from outside is not read as an empty one: the store
    // stays, and the next save writes it.
    void usunietyPlik()
    {
        Start(Tekst(Lista("A B")));
        QVERIFY(QFile::remove(Plik()));
        QVERIFY(!SprawdzPlikNaDysku());
        QCOMPARE(Skroty(Zadania), QStringLiteral("A B"));
        ZapiszDane();
        QCOMPARE(WPliku().first, QStringLiteral("A B"));
    }

    // The start reads the file on a thread while the windows are built: a
    // version that comes during that pass is another version, read later.
    void zmianaPodczasWczytywaniaWTle()
    {
        QFile f(Plik());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Tekst(Lista("A")));
        f.close();
        RozpocznijWczytywanie();
        QTRY_VERIFY_WITH_TIMEOUT(PrzebiegWTleSkonczony(), 10000);
        PrzeniesNaMiejsce(Plik(), Tekst(Lista("A C")));
        DokonczWczytywanie();
        QCOMPARE(Skroty(Zadania), QStringLiteral("A"));
        QVERIFY(SprawdzPlikNaDysku());
        QCOMPARE(Skroty(Zadania), QStringLiteral("A C"));
    }

    // A symbolic link stays a link: its target is written (beside it the
    // temporary file), with the target's permissions; the link is as it was.
    void zapisPrzezDowiazanie_data()
    {
        QTest::addColumn<QString>("cel");        // the link's text
        QTest::addColumn<QString>("prawdziwy");  // the file it ends at, under the test's folder
        QTest::addColumn<bool>("lancuch");
        QTest::newRow("relative") << "kropki/kalmiro/dane.dat"
                                  << "kropki/kalmiro/dane.dat" << false;
        QTest::newRow("absolute") << "@/synchro/dane.dat"
                                  << "synchro/dane.dat" << false;
        QTest::newRow("link to a link") << "posrednie.dat"
                                        << "synchro/dane.dat" << true;
        QTest::newRow("target not there yet") << "nowy/dane.dat"
                                              << "nowy/dane.dat" << false;
    }
    void zapisPrzezDowiazanie()
    {
        QFETCH(QString, cel);
        QFETCH(QString, prawdziwy);
        QFETCH(bool, lancuch);
        const QString k = katalog->path();
        for (const char* d : {"kropki/kalmiro", "synchro", "nowy", "dane"})
            QVERIFY(QDir(k).mkpath(QString::fromLatin1(d)));
        const QString docelowy = k + QLatin1Char('/') + prawdziwy;
        const bool istnieje = !cel.startsWith(QLatin1String("nowy"));
        if (istnieje) {
            QFile f(docelowy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Tekst(Lista("A")));
            f.close();
            QVERIFY(QFile::setPermissions(docelowy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        const QString link = k + QStringLiteral("/dane/dane.dat");
        QString tekst = cel.startsWith(QLatin1Char('@')) ? k + cel.mid(1) : QStringLiteral("../") + cel;
        if (lancuch) {
            QVERIFY(QFile::link(k + QStringLiteral("/synchro/dane.dat"), k + QStringLiteral("/dane/posrednie.dat")));
            tekst = QStringLiteral("posrednie.dat");
        }
        QVERIFY(::symlink(QFile::encodeName(tekst).constData(), QFile::encodeName(link).constData()) == 0);
        PlikDanych = link.toStdString();
        WczytajDane();
        DodajZadanie("B", Data(2009, 3, 30, 11, 0), "", "", false);
        ZapiszDane();

        QCOMPARE(QFileInfo(link).isSymLink(), true);
        QCOMPARE(Q(fs::read_symlink(PlikDanych).string()), tekst);
        QVERIFY(Czytaj(docelowy).contains("Temat=B"));
        if (istnieje)
            QCOMPARE(int(fs::status(docelowy.toStdString()).permissions() & fs::perms::all), 0640);
        QCOMPARE(QDir(k + QStringLiteral("/dane")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
                 lancuch ? QStringList({"dane.dat", "posrednie.dat"}) : QStringList({"dane.dat"}));
        QCOMPARE(QDir(QFileInfo(docelowy).path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList({"dane.dat"}));

        // An import replaces the target too, and keeps the old one beside the link.
        const QString kopia = k + QStringLiteral("/kopia.dat");
        QFile f(kopia);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Tekst(Lista("K")));
        f.close();
        ImportujKopie(kopia.toStdString());
        QCOMPARE(QFileInfo(link).isSymLink(), true);
        QCOMPARE(Czytaj(docelowy), Czytaj(kopia));
        QVERIFY(Czytaj(link + QStringLiteral(".poprzedni")).contains("Temat=B"));
    }
};

QTEST_GUILESS_MAIN(TestZmianyNaDysku)
#include "test_zmianynadysku.moc"
