// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module: QSoundEffect behind a C entry point, so Qt Multimedia and
// its audio libraries are mapped only when a reminder first sounds.
#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

namespace {

QSoundEffect* efekt = nullptr;
void (*zglos)(const char*) = nullptr;

QSoundEffect* Efekt()
{
    if (!efekt) {
        efekt = new QSoundEffect(QCoreApplication::instance());
        // Loading and decoding happen in the background; a bad file shows
        // up here, after kalmiro_graj has long returned.
        QObject::connect(efekt, &QSoundEffect::statusChanged, efekt, [] {
            if (efekt->status() == QSoundEffect::Error && zglos)
                zglos(efekt->source().toLocalFile().toUtf8().constData());
        });
    }
    return efekt;
}

}  // namespace

extern "C" {

// Plays the file at the absolute path `plik` (UTF-8) once, stopping what
// still plays; a failure to load or play it goes to `blad` with the path.
Q_DECL_EXPORT void kalmiro_graj(const char* plik, void (*blad)(const char*))
{
    try {
        zglos = blad;
        QSoundEffect* e = Efekt();
        e->stop();
        const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(plik));
        if (e->source() == url && e->status() == QSoundEffect::Error)
            e->setSource(QUrl());  // the file may have been mended since: load it again
        if (e->source() != url)
            e->setSource(url);
        e->play();
    } catch (...) {
    }
}

Q_DECL_EXPORT void kalmiro_zatrzymaj()
{
    try {
        if (efekt)
            efekt->stop();
    } catch (...) {
    }
}

}  // extern "C"
