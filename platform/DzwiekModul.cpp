// SPDX-License-Identifier: GPL-3.0-or-later
// The sound plugin, mapped with Qt Multimedia only when a reminder first
// sounds: the system's media player (GStreamer) for every format a Linux
// desktop plays, streamed from the file; Qt's own WAV player where
// GStreamer lacks what the media player needs.
#include "Moduly.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <gst/gst.h>

namespace {

// Qt 6.4's media player crashes in its constructor when one of these is
// missing (GStreamer without gstreamer1.0-plugins-base or -good): the
// elements its player and audio output make.
bool OdtwarzaczGstreamer()
{
    static const bool jest = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        for (const char* e :
             {"uridecodebin", "decodebin", "input-selector", "queue", "identity", "capsfilter", "audioconvert",
              "audioresample", "volume", "autoaudiosink", "videoconvert", "videoscale", "fakesink"}) {
            GstElementFactory* f = gst_element_factory_find(e);
            if (!f)
                return false;
            gst_object_unref(f);
        }
        return true;
    }();
    return jest;
}

// How many more times a file that ended before it sounded is tried: on two
// busy cores one try in eight loses the race, so five in a row all but never.
constexpr int NajwiecejPonowien = 4;

// Qt's own player reads a whole file into memory and plays only 16-bit PCM
// WAV right (8-bit comes out distorted): bigger files it is not given.
constexpr qint64 NajwiekszyWav = 16 << 20;

bool ProstyWav(const QString& plik)
{
    QFile f(plik);
    if (f.size() > NajwiekszyWav || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray n = f.read(36);
    if (n.size() < 36 || !n.startsWith("RIFF") || n.mid(8, 8) != "WAVEfmt ")
        return false;
    auto u16 = [&n](int i) { return int(quint8(n[i])) | int(quint8(n[i + 1])) << 8; };
    if (u16(20) != 1 || u16(34) != 16)
        return false;
    // Qt's player is silent on a file without samples, and says nothing.
    for (qint64 kawalek = 12; f.seek(kawalek);) {
        const QByteArray k = f.read(8);
        if (k.size() < 8)
            return false;
        const quint32 dlugosc = quint32(quint8(k[4])) | quint32(quint8(k[5])) << 8 | quint32(quint8(k[6])) << 16 |
                                quint32(quint8(k[7])) << 24;
        if (k.startsWith("data"))
            return dlugosc > 0;
        kawalek += 8 + qint64(dlugosc) + (dlugosc & 1);
    }
    return false;
}

}  // namespace

class DzwiekQt : public QObject, public ModulDzwieku {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ModulDzwieku_iid)
    Q_INTERFACES(ModulDzwieku)

public:
    void Graj(const QString& plik, const QString& zapasowy, std::function<void(const QString&)> blad) override
    {
        try {
            blad_ = std::move(blad);
            zapasowy_ = zapasowy;
            Zatrzymaj();
            Zacznij(plik);
        } catch (...) {
        }
    }

    void Zatrzymaj() override
    {
        try {
            // A player plays one file: a stopped one given the next file can
            // stay silent on a busy machine. It is freed once control is
            // back in the event loop, after the next one has started. (One
            // whose file failed is gone already: stopping it would hold the
            // program up for a second.)
            if (odtwarzacz_) {
                odtwarzacz_->disconnect(this);
                odtwarzacz_->stop();
                odtwarzacz_->deleteLater();
                odtwarzacz_ = nullptr;
            }
            if (efekt_)
                efekt_->stop();
        } catch (...) {
        }
    }

private:
    void Zacznij(const QString& plik, int proba = 0)
    {
        gra_ = plik;
        zgloszony_ = false;
        proba_ = proba;
        const QUrl url = QUrl::fromLocalFile(plik);
        if (OdtwarzaczGstreamer()) {
            QMediaPlayer* o = Odtwarzacz();
            o->setSource(url);
            o->play();
            return;
        }
        if (!ProstyWav(plik)) {
            Nieudany();
            return;
        }
        // One for every file: one that played a file goes on playing that
        // file's sound when given another (and cannot be freed while it
        // plays). It is read again each time: it may have been mended.
        efekt_ = Efekt(plik);
        efekt_->setSource(QUrl());
        efekt_->setSource(url);
        efekt_->play();
    }

    // The file on its way cannot be played: said once, and the spare one
    // plays instead (a spare that fails too is only said).
    void Nieudany()
    {
        if (zgloszony_)
            return;
        zgloszony_ = true;
        const QString plik = gra_;
        if (blad_)
            blad_(plik);
        if (!zapasowy_.isEmpty() && plik != zapasowy_) {
            const QString zapasowy = std::exchange(zapasowy_, QString());
            Zacznij(zapasowy);
        }
    }

    QMediaPlayer* Odtwarzacz()
    {
        if (!odtwarzacz_) {
            // Owned by the application, as the plugin itself is only freed
            // when the process ends, after Qt Multimedia.
            odtwarzacz_ = new QMediaPlayer(QCoreApplication::instance());
            odtwarzacz_->setAudioOutput(new QAudioOutput(odtwarzacz_));
            // Reading and decoding happen in GStreamer's threads; a bad file
            // shows up here, after Graj has long returned.
            connect(odtwarzacz_, &QMediaPlayer::errorOccurred, this, [this] { OdtwarzaczNieudany(); });
            connect(odtwarzacz_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
                if (s == QMediaPlayer::InvalidMedia)
                    OdtwarzaczNieudany();
                else if (s == QMediaPlayer::EndOfMedia && odtwarzacz_ && odtwarzacz_->position() <= 0)
                    KoniecBezDzwieku(odtwarzacz_->duration() > 0);
            });
        }
        return odtwarzacz_;
    }

    // Its own signal is being handled: the player goes a moment later.
    void OdtwarzaczNieudany()
    {
        if (!odtwarzacz_)
            return;
        odtwarzacz_->disconnect(this);
        odtwarzacz_->deleteLater();
        odtwarzacz_ = nullptr;
        Nieudany();
    }

    // The file ended before a moment of it played. Qt 6.4's setSource seeks
    // the new file to [0, its length] at once; when GStreamer has linked its
    // decoder but not yet worked out the length (an MP3 on a busy machine),
    // that stretch is [0, 0] and the file ends in silence, its length known
    // by then. A fresh player tries it again, as each may lose the same race
    // (the same one played again from its end can lose its sound to the
    // audio clock). A file of no length has no sound in it.
    void KoniecBezDzwieku(bool maDlugosc)
    {
        if (!maDlugosc || proba_ >= NajwiecejPonowien) {
            OdtwarzaczNieudany();
            return;
        }
        odtwarzacz_->disconnect(this);
        odtwarzacz_->deleteLater();
        odtwarzacz_ = nullptr;
        Zacznij(gra_, proba_ + 1);
    }

    QSoundEffect* Efekt(const QString& plik)
    {
        QPointer<QSoundEffect>& e = efekty_[plik];
        if (!e) {
            e = new QSoundEffect(QCoreApplication::instance());
            connect(e, &QSoundEffect::statusChanged, this, [this, e = e.data()] {
                if (e == efekt_ && e->status() == QSoundEffect::Error)
                    Nieudany();
            });
        }
        return e;
    }

    QPointer<QMediaPlayer> odtwarzacz_;
    QHash<QString, QPointer<QSoundEffect>> efekty_;
    QPointer<QSoundEffect> efekt_;
    QString gra_;
    QString zapasowy_;
    bool zgloszony_ = false;
    int proba_ = 0;
    std::function<void(const QString&)> blad_;
};

#include "DzwiekModul.moc"
