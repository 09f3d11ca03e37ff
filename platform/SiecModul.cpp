// SPDX-License-Identifier: GPL-3.0-or-later
// The network plugin: one small download, mapped with Qt Network only when a check runs.
#include "Moduly.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>

// Turns Qt's asynchronous GET into a blocking call: a local event loop runs on the calling thread
// until the limit is reached, the reply ends or time runs out, and the reply's state then decides
// the result. Manager, reply and loop live for one call, so nothing carries over to the next.
class SiecQt : public QObject, public ModulSieci {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ModulSieci_iid)
    Q_INTERFACES(ModulSieci)

public:
    bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane) override
    {
        dane.clear();
        try {
            QNetworkAccessManager siec;
            QNetworkRequest zadanie{QUrl(adres)};
            QNetworkReply* odpowiedz = siec.get(zadanie);
            // Limits what Qt buffers unread, so a huge body is not pulled into memory.
            odpowiedz->setReadBufferSize(limit);
            QEventLoop petla;
            bool pelne = false;
            QObject::connect(odpowiedz, &QNetworkReply::readyRead, &petla, [&] {
                // With a limit of 100 and 60 bytes held, this asks for at most 40.
                dane += odpowiedz->read(limit - dane.size());
                if (dane.size() >= limit) {
                    pelne = true;
                    petla.quit();
                }
            });
            QObject::connect(odpowiedz, &QNetworkReply::finished, &petla, &QEventLoop::quit);
            QTimer::singleShot(ms, &petla, &QEventLoop::quit);
            // A reply that has already finished may not signal again; waiting would then last
            // until the timer.
            if (!odpowiedz->isFinished())
                petla.exec();
            if (!pelne) {
                // Still unfinished here means the loop was stopped early, by the timer for
                // instance; partial data is dropped.
                if (!odpowiedz->isFinished() || odpowiedz->error() != QNetworkReply::NoError) {
                    odpowiedz->abort();
                    delete odpowiedz;
                    dane.clear();
                    return false;
                }
                dane += odpowiedz->read(limit - dane.size());
            }
            // An error status whose page filled the buffer is a failure too.
            const QVariant status = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // 299 passes and 300 fails; a reply without an HTTP status passes.
            const bool udane = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
            // Anything beyond the first bytes is not wanted.
            odpowiedz->abort();
            delete odpowiedz;
            if (!udane)
                dane.clear();
            return udane;
        } catch (...) {
            dane.clear();
            return false;
        }
    }
};

#include "SiecModul.moc"
