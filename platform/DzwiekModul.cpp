// SPDX-License-Identifier: GPL-3.0-or-later
// The sound plugin: QSoundEffect, mapped with Qt Multimedia only when a reminder first sounds.
#include "Moduly.h"

#include <QCoreApplication>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

class DzwiekQt : public QObject, public ModulDzwieku {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ModulDzwieku_iid)
    Q_INTERFACES(ModulDzwieku)

public:
    void Graj(const QString& plik, std::function<void(const QString&)> blad) override
    {
        try {
            blad_ = std::move(blad);
            QSoundEffect* e = Efekt();
            e->stop();
            const QUrl url = QUrl::fromLocalFile(plik);
            if (e->source() == url && e->status() == QSoundEffect::Error)
                e->setSource(QUrl());  // the file may have been mended since: load it again
            if (e->source() != url)
                e->setSource(url);
            e->play();
        } catch (...) {
        }
    }

    void Zatrzymaj() override
    {
        try {
            if (efekt_)
                efekt_->stop();
        } catch (...) {
        }
    }

private:
    QSoundEffect* Efekt()
    {
        if (!efekt_) {
            efekt_ = new QSoundEffect(QCoreApplication::instance());
            // Loading and decoding happen in the background; a bad file
            // shows up here, after Graj has long returned.
            connect(efekt_, &QSoundEffect::statusChanged, this, [this] {
                if (efekt_->status() == QSoundEffect::Error && blad_)
                    blad_(efekt_->source().toLocalFile());
            });
        }
        return efekt_;
    }

    QSoundEffect* efekt_ = nullptr;
    std::function<void(const QString&)> blad_;
};

#include "DzwiekModul.moc"
