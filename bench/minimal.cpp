// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the start-up benchmark: the least a Qt Widgets program
// with a tray icon does, one empty window and the icon; built a second time
// with MINIMAL_ETYKIETA, the same with one label in the window, the least a
// program that draws text does (it starts fontconfig and loads a font).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

// Called once, as Kalmiro calls its own of that name: on the first turn of
// the event loop after the window's first paint. The instruction count of
// bench_start stops at its entry.
__attribute__((noinline)) void DokonczStart()
{
    asm volatile("");
}

namespace {

class PoPierwszymMalowaniu : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            obj->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { DokonczStart(); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication aplikacja(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap obrazek(32, 32);
    obrazek.fill(Qt::transparent);
    {
        QPainter p(&obrazek);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 0, 128));
        p.drawEllipse(4, 4, 24, 24);
    }
    QSystemTrayIcon ikona{QIcon(obrazek)};
    ikona.setToolTip(QStringLiteral("Minimal"));
    ikona.show();

    QWidget okno;
#ifdef MINIMAL_ETYKIETA
    okno.setWindowTitle(QStringLiteral("Minimal label"));
    QLabel etykieta(QStringLiteral("Zadania na dziś"), &okno);
    etykieta.move(8, 8);
#else
    okno.setWindowTitle(QStringLiteral("Minimal"));
#endif
    okno.resize(727, 553);  // the size of Kalmiro's main window
    PoPierwszymMalowaniu dokoncz;
    okno.installEventFilter(&dokoncz);
    okno.show();
    return aplikacja.exec();
}
