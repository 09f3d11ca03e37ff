// SPDX-License-Identifier: GPL-3.0-or-later
// Starting with the user's logon: the desktop's autostart entry.
#include "Autostart.h"

#include "Blad.h"
#include "UstawieniaBudowy.h"
#include "WersjaProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace Autostart {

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

QString FolderAutostartu()
{
    // XDG_CONFIG_HOME, or ~/.config when unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString PlikWpisu()
{
    return FolderAutostartu() + QStringLiteral("/kalmiro.desktop");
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

QString Odczytaj()
{
    const QHash<QString, QString> klucze = Klucze();
    const auto exec = klucze.constFind(QStringLiteral("Exec"));
    return exec == klucze.cend() ? QString() : DekodujExec(*exec);
}

void Zapisz(const QString& linia)
{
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
    const QString sciezka = PlikWpisu();
    QFile plik(sciezka);
    if (!plik.exists() || plik.remove())
        return;
    throw BladProgramu("Cannot delete file \"" + QDir::toNativeSeparators(sciezka).toStdString() + "\". " +
                       plik.errorString().toStdString());
}

#endif

}  // namespace Autostart
