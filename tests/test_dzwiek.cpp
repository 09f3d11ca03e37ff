// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder's sound as it comes out of the speakers: a private PulseAudio
// with a null sink, its monitor recorded (parec) while reminders come. The
// sounds are tones, so the recording tells which one played: the task's file
// at 660 Hz, or the default sound (a 220 Hz "Blubup.wav" of the test's own).
// Run again with a GStreamer that has no plugins (see gui_tests.cmake):
// plain WAV still plays, the rest gives way to the default sound.
#include "Dzwiek.h"
#include "gui_fixture.h"
#include "serwery_pomoc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int Czestotliwosc = 8000;
constexpr double TonPliku = 660, TonDomyslny = 220;
// Seconds of every tone: a loaded machine may drop the start of a sound.
constexpr double Dlugosc = 2;

// A WAV file of `sekundy` of a sine at `hz`, in `bity` (8, 16, 24 or 32 for
// floats), and `cisza` bytes of silence after it that take no disk space.
bool ZapiszWav(const QString& plik, double hz, double sekundy, int bity, qint64 cisza = 0)
{
    const int czestotliwosc = 22050, bajty = bity / 8;
    const qint64 probek = qint64(sekundy * czestotliwosc);
    const qint64 dane = probek * bajty + cisza;
    QByteArray d;
    auto u16 = [&d](quint16 v) { d.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&d, &u16](quint32 v) {
        u16(quint16(v & 0xffff));
        u16(quint16(v >> 16));
    };
    d.append("RIFF");
    u32(quint32(36 + dane));
    d.append("WAVEfmt ");
    u32(16);
    u16(bity == 32 ? 3 : 1);
    u16(1);
    u32(czestotliwosc);
    u32(quint32(czestotliwosc * bajty));
    u16(quint16(bajty));
    u16(quint16(bity));
    d.append("data");
    u32(quint32(dane));
    for (qint64 i = 0; i < probek; ++i) {
        const double v = 0.6 * std::sin(2 * M_PI * hz * double(i) / czestotliwosc);
        if (bity == 32) {
            const float f = float(v);
            d.append(reinterpret_cast<const char*>(&f), 4);
        } else if (bity == 8) {
            d.append(char(quint8(128 + std::lround(v * 127))));
        } else {
            const qint32 x = qint32(std::lround(v * ((1 << (bity - 1)) - 1)));
            for (int b = 0; b < bajty; ++b)
                d.append(char((x >> (8 * b)) & 0xff));
        }
    }
    QFile f(plik);
    return f.open(QIODevice::WriteOnly) && f.write(d) == d.size() && f.resize(d.size() + cisza);
}

qint64 PamiecProcesu()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// What the null sink plays, as 16-bit mono samples at 8 kHz.
class Nagranie {
public:
    QProcess parec;
    QByteArray bajty;

    bool Uruchom()
    {
        parec.start(QStringLiteral("parec"),
                    {"-d", "kalmiro.monitor", "--format=s16le", "--channels=1",
                     QStringLiteral("--rate=%1").arg(Czestotliwosc), "--raw", "--latency-msec=20"});
        return parec.waitForStarted(10000);
    }
    void Czytaj()
    {
        // All that is waiting, as the program's event loop would: one pass
        // hands the player one GStreamer message, and a few hundred come
        // with every file.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        parec.waitForReadyRead(20);
        bajty += parec.readAll();
    }
    const qint16* Probki() const { return reinterpret_cast<const qint16*>(bajty.constData()); }
    qsizetype Ile() const { return bajty.size() / 2; }
    static bool Glosna(qint16 p) { return std::abs(int(p)) > 2000; }

    // Waits until nothing loud has come from the sink for 400 ms (the sink
    // may send nothing at all while nothing plays), then forgets it all.
    bool Cisza()
    {
        QElapsedTimer odGlosnej;
        odGlosnej.start();
        const bool ok = CzekajNa(
            [&] {
                const qsizetype przed = Ile();
                Czytaj();
                if (std::any_of(Probki() + przed, Probki() + Ile(), [](qint16 p) { return Glosna(p); }))
                    odGlosnej.start();
                return odGlosnej.elapsed() >= 400;
            },
            30000);
        bajty.clear();
        return ok;
    }

    // The pitch of the first sound heard from now on, in Hz: the median
    // period between its rising zero crossings while it is loud (the sink may
    // drop a little at its start or end); 0 when nothing sounds in `ms`.
    double Ton(int ms = 20000)
    {
        QList<qsizetype> wznoszace;
        qsizetype sprawdzone = 1;
        CzekajNa(
            [&] {
                Czytaj();
                for (; sprawdzone < Ile(); ++sprawdzone) {
                    const qint16 a = Probki()[sprawdzone - 1], b = Probki()[sprawdzone];
                    if (a < 0 && b >= 0 &&
                        (Glosna(Probki()[std::max<qsizetype>(0, sprawdzone - 8)]) ||
                         Glosna(Probki()[std::min(Ile() - 1, sprawdzone + 8)])))
                        wznoszace << sprawdzone;
                }
                return wznoszace.size() >= 25;
            },
            ms);
        if (wznoszace.size() < 25)
            return 0;
        QList<qsizetype> okresy;
        for (int i = 1; i < wznoszace.size(); ++i)
            okresy << wznoszace[i] - wznoszace[i - 1];
        std::sort(okresy.begin(), okresy.end());
        return double(Czestotliwosc) / double(okresy[okresy.size() / 2]);
    }
};

bool BezWtyczekGstreamera()
{
    return qEnvironmentVariableIsSet("GST_PLUGIN_SYSTEM_PATH_1_0");
}

}  // namespace

class TestDzwiek : public QObject {
    Q_OBJECT

    Nagranie nagranie;

    // Stops the sound still playing: a missing file with no default sound.
    void Ucisz()
    {
        QFile::remove(QString::fromStdString(FolderProgramu) + "/Blubup.wav");
        Dzwiek::Graj(QStringLiteral("/brak/dźwięku.wav"));
    }

    // One reminder of a task due now, with `beep` as its sound.
    void Przypomnij(Srodowisko& s, const QString& beep)
    {
        s.ZapiszPlik({Zad("Dźwięk", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        // The default sound of this test: a lower tone.
        QVERIFY(ZapiszWav(QString::fromStdString(FolderProgramu) + "/Blubup.wav", TonDomyslny, Dlugosc, 16));
        Beep = beep.toStdString();
        QVERIFY(nagranie.Cisza());
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
    }

private slots:
    void initTestCase() { QVERIFY(nagranie.Uruchom()); }

    void formaty_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<bool>("gstreamer");
        QTest::addColumn<bool>("dziala");
        // Only 16-bit WAV plays without GStreamer's plugins.
        QTest::newRow("WAV 16 bitów") << "<16>" << false << true;
        QTest::newRow("WAV 8 bitów") << "<8>" << true << true;
        QTest::newRow("WAV 24 bity") << "<24>" << true << true;
        QTest::newRow("WAV float") << "<32>" << true << true;
        QTest::newRow("OGG Vorbis") << QFINDTESTDATA("dzwieki/ton.ogg") << true << true;
        QTest::newRow("MP3") << QFINDTESTDATA("dzwieki/ton.mp3") << true << true;
        QTest::newRow("FLAC") << QFINDTESTDATA("dzwieki/ton.flac") << true << true;
        QTest::newRow("WAV bez próbek") << "<pusty>" << false << false;
        QTest::newRow("nie dźwięk") << "<zły>" << false << false;
        QTest::newRow("brak pliku") << "<brak>" << false << false;
    }

    // The task's sound plays whatever its format; one that cannot be played
    // is noted once in the diagnostics log and the default sound plays.
    void formaty()
    {
        QFETCH(QString, plik);
        QFETCH(bool, gstreamer);
        QFETCH(bool, dziala);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const QString folder = s.katalog.path() + QStringLiteral("/dźwięki");
        QVERIFY(QDir().mkpath(folder));
        if (plik == QLatin1String("<zły>")) {
            plik = folder + "/zły.ogg";
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("to nie jest plik dźwiękowy") > 0);
        } else if (plik == QLatin1String("<brak>")) {
            plik = folder + "/brak.mp3";
        } else if (plik == QLatin1String("<pusty>")) {
            // A sound that is over before it starts.
            plik = folder + "/pusty.wav";
            QVERIFY(ZapiszWav(plik, TonPliku, 0, 16));
        } else if (plik.startsWith(u'<')) {
            const int bity = plik.mid(1).chopped(1).toInt();
            plik = folder + QStringLiteral("/ton%1.wav").arg(bity);
            QVERIFY(ZapiszWav(plik, TonPliku, Dlugosc, bity));
        }
        QVERIFY(!plik.isEmpty());
        Przypomnij(s, plik);
        const bool gra = dziala && (!gstreamer || !BezWtyczekGstreamera());
        const double ton = nagranie.Ton();
        Ucisz();
        QVERIFY2(std::abs(ton - (gra ? TonPliku : TonDomyslny)) < 30, qPrintable(QString::number(ton)));
        auto* log = W<QPlainTextEdit>("Memo1", BugForm);
        QTRY_COMPARE(log->toPlainText().count(plik), gra ? 0 : 1);
    }

    // A WAV of 300 MiB (a tone, then silence) is not read into memory: the
    // reminder comes, the tone sounds, the program grows by far less.
    void duzyPlik()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const QString plik = s.katalog.path() + "/duży.wav";
        QVERIFY(ZapiszWav(plik, TonPliku, 1.0, 16, qint64(300) << 20));
        const qint64 przed = PamiecProcesu();
        Przypomnij(s, plik);
        const double ton = nagranie.Ton();
        Ucisz();
        // Without GStreamer's plugins the default sound plays instead.
        QVERIFY2(std::abs(ton - (BezWtyczekGstreamera() ? TonDomyslny : TonPliku)) < 30,
                 qPrintable(QString::number(ton)));
        const qint64 po = PamiecProcesu();
        QVERIFY2(po - przed < qint64(64) << 20, qPrintable(QStringLiteral("%1 MB more").arg((po - przed) >> 20)));
    }
};

int main(int argc, char* argv[])
{
    // The sound server of this test alone, in its own runtime folder.
    QTemporaryDir dom;
    setenv("HOME", dom.path().toLocal8Bit().constData(), 1);
    setenv("PULSE_RUNTIME_PATH", (qgetenv("XDG_RUNTIME_DIR") + "/pulse").constData(), 1);
    Serwery serwery;
    const pid_t pulse = serwery.Uruchom({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit",
                                         "--load=module-null-sink sink_name=kalmiro rate=8000 channels=1",
                                         "--load=module-native-protocol-unix auth-anonymous=1"});
    if (!CzekajNa([&] { return serwery.Dziala(pulse) && Wyjscie("pactl info").find("kalmiro") != std::string::npos; },
                  60000)) {
        std::fprintf(stderr, "pulseaudio did not start\n");
        return 1;
    }
    QApplication aplikacja(argc, argv);
    TestDzwiek test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dzwiek.moc"
