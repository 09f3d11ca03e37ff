// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's SVG icon to the PNG sizes of the hicolor theme:
//   kalmiro_ikony ICON.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/<n>x<n>/apps/<name>.png for each size.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Runs during the build, where there may be no screen; it shows nothing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikacja(argc, argv);
    const QStringList arg = aplikacja.arguments();
    if (arg.size() < 4) {
        std::fprintf(stderr, "usage: kalmiro_ikony ICON.svg OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const QString zrodlo = arg[1];
    QSvgRenderer svg(zrodlo);
    if (!svg.isValid()) {
        std::fprintf(stderr, "kalmiro_ikony: cannot read %s\n", qPrintable(zrodlo));
        return 1;
    }
    const QString nazwa = QFileInfo(zrodlo).completeBaseName();
    for (int i = 3; i < arg.size(); ++i) {
        bool liczba = false;
        const int n = arg[i].toInt(&liczba);
        if (!liczba || n < 1 || n > 1024) {
            std::fprintf(stderr, "kalmiro_ikony: bad size %s\n", qPrintable(arg[i]));
            return 2;
        }
        QImage obraz(n, n, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(Qt::transparent);
        {
            QPainter p(&obraz);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // A picture that is not square keeps its proportions, centred.
            QSizeF rozmiar = svg.defaultSize();
            if (rozmiar.isEmpty())
                rozmiar = QSizeF(n, n);
            rozmiar.scale(n, n, Qt::KeepAspectRatio);
            svg.render(
                &p, QRectF((n - rozmiar.width()) / 2, (n - rozmiar.height()) / 2, rozmiar.width(), rozmiar.height()));
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arg[2]).arg(n);
        const QString plik = folder + '/' + nazwa + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !obraz.save(plik, "PNG")) {
            std::fprintf(stderr, "kalmiro_ikony: cannot write %s\n", qPrintable(plik));
            return 1;
        }
    }
    return 0;
}
