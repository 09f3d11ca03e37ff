// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start-up benchmark: the least a Qt Widgets program
// with a tray icon does, one empty window and the icon.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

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
    okno.setWindowTitle(QStringLiteral("Minimal"));
    okno.resize(727, 553);  // the size of Kalmiro's main window
    okno.show();
    return aplikacja.exec();
}
