// SPDX-License-Identifier: GPL-3.0-or-later
// Starting with the user's logon: the desktop's autostart entry.
#include "Autostart.h"

#include "Blad.h"
#include "Platforma.h"
#include "UstawieniaBudowy.h"
#include "WersjaProgramu.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace Autostart {

#ifndef Q_OS_WIN
namespace {
QString IdWPiaskownicy();
bool WpisPortalu();
}  // namespace
#endif

QString LiniaPolecenia(bool ukryty)
{
    QString linia = '"' + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + '"';
    if (ukryty)
        linia += QStringLiteral(" h");
    return linia;
}

namespace {

// The file name of the program a command line starts, without ".exe".
QString NazwaProgramu(const QString& linia)
{
    const QString l = linia.trimmed();
    QString program;
    if (l.startsWith('"'))
        program = l.mid(1).section('"', 0, 0);
    else
        program = l.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    QString nazwa = QFileInfo(program).fileName();
#ifdef Q_OS_WIN
    nazwa = nazwa.toLower();
    if (nazwa.endsWith(QStringLiteral(".exe")))
        nazwa.chop(4);
#endif
    return nazwa;
}

}  // namespace

bool Wlaczony()
{
    if (!Istnieje() || Wylaczony())
        return false;
#ifndef Q_OS_WIN
    // The portal's entry starts "flatpak run ... <ID>" and says whose it is.
    if (!IdWPiaskownicy().isEmpty())
        return WpisPortalu();
#endif
    // An entry made for another program is not ours to show as on. One that
    // names no program at all still counts, as it always did.
    const QString nazwa = NazwaProgramu(Odczytaj());
    return nazwa.isEmpty() || nazwa == QStringLiteral("kalmiro") ||
           nazwa == NazwaProgramu('"' + QCoreApplication::applicationFilePath() + '"');
}

#ifdef Q_OS_WIN

namespace {
const QString KluczRun = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString Wartosc = QStringLiteral("Kalmiro");

void SprawdzStan(const QSettings& rejestr)
{
    if (rejestr.status() != QSettings::NoError)
        throw BladProgramu("Failed to set data for 'Kalmiro'");
}
}  // namespace

bool Istnieje()
{
    QSettings rejestr(KluczRun, QSettings::NativeFormat);
    return rejestr.contains(Wartosc);
}

bool Wylaczony()
{
    return false;
}

QString Odczytaj()
{
    QSettings rejestr(KluczRun, QSettings::NativeFormat);
    return rejestr.value(Wartosc).toString();
}

void Zapisz(const QString& linia)
{
    QSettings rejestr(KluczRun, QSettings::NativeFormat);
    rejestr.setValue(Wartosc, linia);
    rejestr.sync();
    SprawdzStan(rejestr);
}

void Usun()
{
    QSettings rejestr(KluczRun, QSettings::NativeFormat);
    rejestr.remove(Wartosc);
    rejestr.sync();
    SprawdzStan(rejestr);
}

#else

namespace {

// In a Flatpak sandbox the desktop's Background portal writes the entry,
// in the desktop's own folder and named after the application ID; the
// sandbox may only read it (--filesystem=xdg-config/autostart:ro).
QString IdWPiaskownicy()
{
    const QString id = IdPiaskownicy();
    return id.isEmpty() && QFileInfo::exists(PlikPiaskownicy) ? QString::fromUtf8(UstawieniaBudowy::IdAplikacji) : id;
}

QString FolderAutostartu()
{
    if (!IdWPiaskownicy().isEmpty()) {
        // The sandbox's XDG_CONFIG_HOME is its own; the desktop's is passed on.
        QString folder = qEnvironmentVariable("HOST_XDG_CONFIG_HOME");
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/.config");
        return folder + QStringLiteral("/autostart");
    }
    // XDG_CONFIG_HOME, or ~/.config when unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString PlikWpisu()
{
    const QString id = IdWPiaskownicy();
    return FolderAutostartu() + '/' + (id.isEmpty() ? QStringLiteral("kalmiro") : id) + QStringLiteral(".desktop");
}

// The Exec key quotes its arguments in double quotes, inside which ", `, $
// and \ take a backslash; a literal % is doubled. The file format itself then
// doubles every backslash.
QString KodujExec(const QString& linia)
{
    QString wynik;
    bool wCudzyslowie = false;
    for (QChar z : linia) {
        if (z == '"') {
            wCudzyslowie = !wCudzyslowie;
            wynik += z;
        } else if (wCudzyslowie && z == '\\') {
            wynik += QStringLiteral("\\\\\\\\");
        } else if (wCudzyslowie && (z == '`' || z == '$')) {
            wynik += QStringLiteral("\\\\") + z;
        } else if (z == '%') {
            wynik += QStringLiteral("%%");
        } else {
            wynik += z;
        }
    }
    return wynik;
}

QString DekodujExec(const QString& wartosc)
{
    // Undo the file format's escapes first, then the Exec quoting.
    QString surowa;
    for (int i = 0; i < wartosc.size(); ++i) {
        QChar z = wartosc[i];
        if (z == '\\' && i + 1 < wartosc.size()) {
            QChar n = wartosc[++i];
            if (n == 's')
                surowa += ' ';
            else if (n == 'n')
                surowa += '\n';
            else if (n == 't')
                surowa += '\t';
            else if (n == 'r')
                surowa += '\r';
            else if (n == '\\')
                surowa += '\\';
            else {
                surowa += '\\';
                surowa += n;
            }
        } else {
            surowa += z;
        }
    }
    QString wynik;
    bool wCudzyslowie = false;
    for (int i = 0; i < surowa.size(); ++i) {
        QChar z = surowa[i];
        if (z == '"') {
            wCudzyslowie = !wCudzyslowie;
            wynik += z;
        } else if (wCudzyslowie && z == '\\' && i + 1 < surowa.size()) {
            wynik += surowa[++i];
        } else if (z == '%' && i + 1 < surowa.size() && surowa[i + 1] == '%') {
            wynik += z;
            ++i;
        } else {
            wynik += z;
        }
    }
    return wynik;
}

}  // namespace

namespace {

// The keys of the [Desktop Entry] group, raw; the first of a repeated key counts.
QHash<QString, QString> Klucze()
{
    QHash<QString, QString> klucze;
    QFile plik(PlikWpisu());
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return klucze;
    bool wGrupie = false;
    while (!plik.atEnd()) {
        const QString wiersz = QString::fromUtf8(plik.readLine()).trimmed();
        if (wiersz.startsWith('[')) {
            wGrupie = (wiersz == QStringLiteral("[Desktop Entry]"));
            continue;
        }
        const int rowna = wiersz.indexOf('=');
        if (!wGrupie || rowna < 0)
            continue;
        const QString klucz = wiersz.left(rowna).trimmed();
        if (!klucz.isEmpty() && !klucze.contains(klucz))
            klucze.insert(klucz, wiersz.mid(rowna + 1).trimmed());
    }
    return klucze;
}

}  // namespace

bool Istnieje()
{
    return QFileInfo::exists(PlikWpisu());
}

bool Wylaczony()
{
    // The desktop's settings switch an entry off without deleting it:
    // Hidden=true (freedesktop), or GNOME's own key.
    const QHash<QString, QString> klucze = Klucze();
    const auto jest = [&klucze](const char* klucz, const char* wartosc) {
        return klucze.value(QString::fromLatin1(klucz)).compare(QString::fromLatin1(wartosc), Qt::CaseInsensitive) == 0;
    };
    return jest("Hidden", "true") || jest("X-GNOME-Autostart-enabled", "false");
}

namespace {

bool WpisPortalu()
{
    return Klucze().value(QStringLiteral("X-Flatpak")) == IdWPiaskownicy();
}

// Waits for the portal's answer to one request, the event loop running
// meanwhile (timers, the bus) but taking no input, so no second OK comes.
class ZapytaniePortalu : public QObject {
    Q_OBJECT

public:
    bool odpowiedziano = false;
    uint kod = 2;
    QVariantMap wyniki;
    QEventLoop petla;

public slots:
    void Response(uint odpowiedz, const QVariantMap& w)
    {
        odpowiedziano = true;
        kod = odpowiedz;
        wyniki = w;
        petla.quit();
    }
};

const QString UslugaPortalu = QStringLiteral("org.freedesktop.portal.Desktop");

// Asks the Background portal to start the program at logon with
// `polecenie` (or, `wlacz` false, not at all); the portal writes or removes
// the entry. Throws BladProgramu when there is no portal or it refuses.
void PoprosPortal(bool wlacz, const QStringList& polecenie)
{
    QDBusConnection szyna = QDBusConnection::sessionBus();
    if (!szyna.isConnected())
        throw BladProgramu("Nie można zmienić autostartu: brak magistrali sesji.");
    // The request's object is known before the call, so no answer is missed.
    const QString znak = QStringLiteral("kalmiro%1").arg(QRandomGenerator::global()->generate());
    const QString nadawca = szyna.baseService().mid(1).replace('.', '_');
    QString obiekt = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(nadawca, znak);
    ZapytaniePortalu z;
    const auto sluchaj = [&](const QString& sciezka, bool tak) {
        const QString zadanie = QStringLiteral("org.freedesktop.portal.Request");
        const QString sygnal = QStringLiteral("Response");
        if (tak)
            szyna.connect(UslugaPortalu, sciezka, zadanie, sygnal, &z, SLOT(Response(uint, QVariantMap)));
        else
            szyna.disconnect(UslugaPortalu, sciezka, zadanie, sygnal, &z, SLOT(Response(uint, QVariantMap)));
    };
    sluchaj(obiekt, true);

    QDBusMessage m = QDBusMessage::createMethodCall(UslugaPortalu, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.freedesktop.portal.Background"),
                                                    QStringLiteral("RequestBackground"));
    QVariantMap opcje;
    opcje.insert(QStringLiteral("handle_token"), znak);
    opcje.insert(QStringLiteral("reason"),
                 QStringLiteral("Kalmiro uruchamia się wraz ze startem systemu, aby przypominać o zadaniach."));
    opcje.insert(QStringLiteral("autostart"), wlacz);
    opcje.insert(QStringLiteral("commandline"), polecenie);
    opcje.insert(QStringLiteral("dbus-activatable"), false);
    m << QString() << opcje;
    QDBusPendingCallWatcher wywolanie(szyna.asyncCall(m));
    QObject::connect(&wywolanie, &QDBusPendingCallWatcher::finished, &z.petla, &QEventLoop::quit);
    QDBusServiceWatcher portal(UslugaPortalu, szyna, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&portal, &QDBusServiceWatcher::serviceUnregistered, &z.petla, &QEventLoop::quit);
    if (!wywolanie.isFinished())
        z.petla.exec(QEventLoop::ExcludeUserInputEvents);
    const QDBusPendingReply<QDBusObjectPath> uchwyt = wywolanie;
    if (!uchwyt.isFinished() || uchwyt.isError()) {
        sluchaj(obiekt, false);
        throw BladProgramu("Nie można zmienić autostartu przez portal pulpitu (org.freedesktop.portal.Background)." +
                           (uchwyt.isFinished() ? " " + uchwyt.error().message().toStdString() : std::string()));
    }
    // A portal older than handle_token names its own object.
    if (uchwyt.value().path() != obiekt && !z.odpowiedziano) {
        sluchaj(obiekt, false);
        obiekt = uchwyt.value().path();
        sluchaj(obiekt, true);
    }
    // The desktop may be asking the user now.
    if (!z.odpowiedziano && szyna.interface()->isServiceRegistered(UslugaPortalu))
        z.petla.exec(QEventLoop::ExcludeUserInputEvents);
    sluchaj(obiekt, false);
    if (!z.odpowiedziano)
        throw BladProgramu("Portal pulpitu zakończył pracę bez odpowiedzi; autostart nie został zmieniony.");
    // Switching off needs no leave: the portal removes the entry either way.
    if (wlacz && (z.kod != 0 || !z.wyniki.value(QStringLiteral("autostart")).toBool()))
        throw BladProgramu("Pulpit nie zezwolił na uruchamianie programu wraz ze startem systemu.");
}

}  // namespace

QString Odczytaj()
{
    const QHash<QString, QString> klucze = Klucze();
    const auto exec = klucze.constFind(QStringLiteral("Exec"));
    if (exec == klucze.cend())
        return QString();
    const QString linia = DekodujExec(*exec);
    // The portal's "flatpak run --command=kalmiro <ID> h" is our "kalmiro h".
    if (!IdWPiaskownicy().isEmpty() && WpisPortalu()) {
        QStringList slowa = linia.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const qsizetype id = slowa.indexOf(IdWPiaskownicy());
        if (id >= 0) {
            slowa = slowa.mid(id + 1);
            slowa.prepend(QStringLiteral("kalmiro"));
            return slowa.join(' ');
        }
    }
    return linia;
}

void Zapisz(const QString& linia)
{
    if (!IdWPiaskownicy().isEmpty()) {
        // The command inside the sandbox: the program's name and its arguments.
        QStringList polecenie{NazwaProgramu(linia)};
        const QString l = linia.trimmed();
        const QString reszta = l.startsWith('"') ? l.mid(1).section('"', 1, -1) : l.section(' ', 1, -1);
        polecenie += reszta.split(' ', Qt::SkipEmptyParts);
        PoprosPortal(true, polecenie);
        return;
    }
    const QString sciezka = PlikWpisu();
    if (!QDir().mkpath(FolderAutostartu()))
        throw BladProgramu("Cannot create folder " + QDir::toNativeSeparators(FolderAutostartu()).toStdString());
    QSaveFile plik(sciezka);
    if (plik.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QString tresc = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Kalmiro\n"
                                             "Comment=%2\n"
                                             "Icon=%3\n"
                                             "Exec=%1\n"
                                             "Terminal=false\n"
                                             "X-GNOME-Autostart-enabled=true\n")
                                  .arg(KodujExec(linia), QString::fromUtf8(WersjaProgramu::Tytul),
                                       QString::fromUtf8(UstawieniaBudowy::IdAplikacji));
        plik.write(tresc.toUtf8());
        if (plik.commit())
            return;
    }
    throw BladProgramu("Cannot create file \"" + QDir::toNativeSeparators(sciezka).toStdString() + "\". " +
                       plik.errorString().toStdString());
}

void Usun()
{
    if (!IdWPiaskownicy().isEmpty()) {
        if (Istnieje())
            PoprosPortal(false, {NazwaProgramu(LiniaPolecenia(false))});
        return;
    }
    const QString sciezka = PlikWpisu();
    QFile plik(sciezka);
    if (!plik.exists() || plik.remove())
        return;
    throw BladProgramu("Cannot delete file \"" + QDir::toNativeSeparators(sciezka).toStdString() + "\". " +
                       plik.errorString().toStdString());
}

#endif

}  // namespace Autostart

#ifndef Q_OS_WIN
#include "Autostart.moc"
#endif
