#include "Autostart.h"

#include "Blad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
            if (n == 's') surowa += ' ';
            else if (n == 'n') surowa += '\n';
            else if (n == 't') surowa += '\t';
            else if (n == 'r') surowa += '\r';
            else if (n == '\\') surowa += '\\';
            else { surowa += '\\'; surowa += n; }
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

bool Istnieje()
{
    return QFileInfo::exists(PlikWpisu());
}

QString Odczytaj()
{
    QFile plik(PlikWpisu());
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool wGrupie = false;
    while (!plik.atEnd()) {
        const QString wiersz = QString::fromUtf8(plik.readLine()).trimmed();
        if (wiersz.startsWith('[')) {
            wGrupie = (wiersz == QStringLiteral("[Desktop Entry]"));
            continue;
        }
        if (!wGrupie)
            continue;
        const int rowna = wiersz.indexOf('=');
        if (rowna < 0 || wiersz.left(rowna).trimmed() != QStringLiteral("Exec"))
            continue;
        return DekodujExec(wiersz.mid(rowna + 1).trimmed());
    }
    return QString();
}

void Zapisz(const QString& linia)
{
    const QString sciezka = PlikWpisu();
    if (!QDir().mkpath(FolderAutostartu()))
        throw BladProgramu("Cannot create folder " + QDir::toNativeSeparators(FolderAutostartu()).toStdString());
    QSaveFile plik(sciezka);
    if (plik.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QString tresc = QStringLiteral(
                                  "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Kalmiro\n"
                                  "Comment=Kalmiro 2.0\n"
                                  "Exec=%1\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                                  .arg(KodujExec(linia));
        plik.write(tresc.toUtf8());
        if (plik.commit())
            return;
    }
    throw BladProgramu("Cannot create file \"" + QDir::toNativeSeparators(sciezka).toStdString() + "\". "
                       + plik.errorString().toStdString());
}

void Usun()
{
    const QString sciezka = PlikWpisu();
    QFile plik(sciezka);
    if (!plik.exists() || plik.remove())
        return;
    throw BladProgramu("Cannot delete file \"" + QDir::toNativeSeparators(sciezka).toStdString() + "\". "
                       + plik.errorString().toStdString());
}

#endif

}  // namespace Autostart
