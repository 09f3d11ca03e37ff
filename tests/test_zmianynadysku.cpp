// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: saving through a symbolic link.
#include "EngineUnit.h"
#include "PlikPrywatny.h"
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

// A task by a short spec: "B" is B due 30 March 2009 at 10:00 plus one hour
// per letter after A (B at 11:00), "B@15" at 15:00, a trailing "!" reminded.
Zadanie Z(QString spec)
{
    Zadanie z;
    z.Pokazane = spec.endsWith(QLatin1Char('!'));
    if (z.Pokazane)
        spec.chop(1);
    const int malpa = int(spec.indexOf(QLatin1Char('@')));
    const QString temat = malpa < 0 ? spec : spec.left(malpa);
    const int godzina = malpa < 0 ? 10 + (temat.at(0).unicode() - 'A') : spec.mid(malpa + 1).toInt();
    z.Temat = temat.toStdString();
    z.Czas = Data(2009, 3, 30, godzina, 0);
    return z;
}

std::vector<Zadanie> Lista(const QString& specs)
{
    std::vector<Zadanie> l;
    for (const QString& s : specs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        l.push_back(Z(s));
    return l;
}

// The data file as another copy of the program (or the Windows one) writes
// it, in the fixed forms the tests use.
QByteArray Tekst(const std::vector<Zadanie>& zadania, const QStringList& notatki = {}, bool czysc = true)
{
    QByteArray t = "[MAIN]\r\nWersja=2,0\r\nIlosc=" + QByteArray::number(qsizetype(zadania.size()) - 1) +
                   "\r\nBeep=\r\nCzysc=" + (czysc ? "1" : "0") +
                   "\r\nAktualizacja=1\r\nKalmiro=UTF-8;31-12-2009 23:58:59\r\n";
    for (std::size_t i = 0; i < zadania.size(); ++i) {
        const Zadanie& z = zadania[i];
        t += "[Zadanie" + QByteArray::number(qsizetype(i)) + "]\r\nTemat=" + QByteArray::fromStdString(z.Temat) +
             "\r\nCzas=" + QByteArray::fromStdString(FormatujDomyslnie(z.Czas)) + "\r\nTresc=" +
             QByteArray::fromStdString(z.Tresc) + "\r\nOkresowosc=\r\nPokazane=" + (z.Pokazane ? "-1" : "0") +
             "\r\n";
    }
    t += "[Notatki]\r\nIlosc=" + QByteArray::number(notatki.size() - 1) + "\r\n";
    for (qsizetype i = 0; i < notatki.size(); ++i)
        t += "Notatka" + QByteArray::number(i) + "=" + notatki[i].toUtf8() + "\r\n";
    return t;
}

}  // namespace

class TestZmianyNaDysku : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> katalog;

private slots:
    void init()
    {
        WyczyscMagazyn();
        katalog = std::make_unique<QTemporaryDir>();
        QVERIFY(katalog->isValid());
        FolderProgramu = katalog->filePath(QStringLiteral("program")).toStdString();
    }
    void cleanup() { katalog.reset(); }

    // A symbolic link stays a link: its target is written (beside it the
    // temporary file), with the target's permissions; the link is as it was.
    void zapisPrzezDowiazanie_data()
    {
        QTest::addColumn<QString>("cel");      // the link's text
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
