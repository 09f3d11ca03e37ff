// SPDX-License-Identifier: GPL-3.0-or-later
// The network module: one small download behind a C entry point, so Qt
// Network and its libraries are mapped only when a check runs.
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstring>

extern "C" {

// Downloads at most `limit` bytes from `adres` (UTF-8) into `bufor` within
// `ms` milliseconds, on the calling thread. Returns the number of bytes, or
// -1 when the download failed, timed out, was stopped by the thread's quit()
// or ended with an error status.
Q_DECL_EXPORT long long kalmiro_pobierz(const char* adres, char* bufor, long long limit, int ms)
{
    try {
        QByteArray dane;
        QNetworkAccessManager siec;
        QNetworkRequest zadanie(QUrl(QString::fromUtf8(adres)));
        QNetworkReply* odpowiedz = siec.get(zadanie);
        odpowiedz->setReadBufferSize(limit);
        QEventLoop petla;
        bool pelne = false;
        QObject::connect(odpowiedz, &QNetworkReply::readyRead, &petla, [&] {
            dane += odpowiedz->read(limit - dane.size());
            if (dane.size() >= limit) {
                pelne = true;
                petla.quit();
            }
        });
        QObject::connect(odpowiedz, &QNetworkReply::finished, &petla, &QEventLoop::quit);
        QTimer::singleShot(ms, &petla, &QEventLoop::quit);
        if (!odpowiedz->isFinished())
            petla.exec();
        if (!pelne) {
            if (!odpowiedz->isFinished() || odpowiedz->error() != QNetworkReply::NoError) {
                odpowiedz->abort();
                delete odpowiedz;
                return -1;
            }
            dane += odpowiedz->read(limit - dane.size());
        }
        // An error status whose page filled the buffer is a failure too.
        const QVariant status = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool udane = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
        // Anything beyond the first bytes is not wanted.
        odpowiedz->abort();
        delete odpowiedz;
        if (!udane)
            return -1;
        std::memcpy(bufor, dane.constData(), dane.size());
        return dane.size();
    } catch (...) {
        return -1;
    }
}

}  // extern "C"
