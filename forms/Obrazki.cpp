// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: our own, and the program's icon from the desktop theme where it has one.
#include "Obrazki.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLatin1String>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

// Our SVG pictures, read when first drawn: Qt's own SVG icon engine comes
// as a plugin looked up at run time and reads every file once more just to
// check it, all while the main window is still being built.
class ObrazekSvg : public QIconEngine {
public:
    explicit ObrazekSvg(QString plik) : plik_(std::move(plik)) {}

    QPixmap pixmap(const QSize& rozmiar, QIcon::Mode tryb, QIcon::State stan) override
    {
        const auto klucz = qMakePair(rozmiar, int(tryb) * 2 + int(stan));
        if (const auto it = gotowe_.constFind(klucz); it != gotowe_.cend())
            return *it;
        const QSize wlasny = Dopasowany(rozmiar);
        if (wlasny.isEmpty())
            return QPixmap();
        QImage obraz(wlasny, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(0);
        {
            QPainter p(&obraz);
            Renderer().render(&p);
        }
        QPixmap pm = QPixmap::fromImage(obraz);
        // A disabled button greys its picture the way the style does.
        if (tryb != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption opcje;
            opcje.palette = QGuiApplication::palette();
            const QPixmap inny = QApplication::style()->generatedIconPixmap(tryb, pm, &opcje);
            if (!inny.isNull())
                pm = inny;
        }
        gotowe_.insert(klucz, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& prostokat, QIcon::Mode tryb, QIcon::State stan) override
    {
        QSize rozmiar = prostokat.size();
        if (painter->device())
            rozmiar *= painter->device()->devicePixelRatio();
        painter->drawPixmap(prostokat, pixmap(rozmiar, tryb, stan));
    }

    QSize actualSize(const QSize& rozmiar, QIcon::Mode, QIcon::State) override { return Dopasowany(rozmiar); }

    QIconEngine* clone() const override { return new ObrazekSvg(plik_); }
    QString key() const override { return QStringLiteral("KalmiroSvg"); }

private:
    // The picture's shape kept, fitted to the size asked for; empty when the
    // file cannot be drawn.
    QSize Dopasowany(const QSize& rozmiar)
    {
        QSvgRenderer& r = Renderer();
        if (!r.isValid())
            return QSize();
        QSize wlasny = r.defaultSize();
        if (!wlasny.isNull())
            wlasny.scale(rozmiar, Qt::KeepAspectRatio);
        return wlasny.isEmpty() ? QSize() : wlasny;
    }

    QSvgRenderer& Renderer()
    {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(plik_);
        return *renderer_;
    }

    QString plik_;
    std::unique_ptr<QSvgRenderer> renderer_;
    QHash<QPair<QSize, int>, QPixmap> gotowe_;
};

}  // namespace

QIcon Obrazek(const char* nazwa)
{
    const QString n = QLatin1String(nazwa);
    const QIcon nasz(new ObrazekSvg(QStringLiteral(":/") + n + QStringLiteral(".svg")));
    // The buttons show the program's own pictures whatever the icon theme
    // (the layout and the captions were made for them); the program's icon
    // may come from the theme, where the desktop draws it in its own way.
    // Without a desktop theme Qt falls back to hicolor, which holds only
    // programs' own icons (ours among them): reading its large index for
    // every button would cost a good part of the start for nothing.
    const QString motyw = QIcon::themeName();
    if (n != QLatin1String("kalmiro") || motyw.isEmpty() || motyw == QLatin1String("hicolor"))
        return nasz;
    return QIcon::fromTheme(n, nasz);
}
