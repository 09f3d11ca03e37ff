// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that cut their text inside themselves, with an ellipsis.
#include "TekstWRamce.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// Takes over the painting of one label: the filter catches its paint events and draws the text cut
// to the contents rectangle, as one elided line or, with word wrap on, as a paragraph laid out
// line by line. The label is also the filter's parent, so the filter is deleted with it.
class TTekstWRamce : public QObject {
public:
    explicit TTekstWRamce(QLabel* l) : QObject(l), etykieta_(l) {}

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj != etykieta_ || event->type() != QEvent::Paint)
            return false;
        QPainter p(etykieta_);
        const QRect r = etykieta_->contentsRect();
        if (etykieta_->wordWrap())
            RysujAkapit(p, r);
        else
            etykieta_->style()->drawItemText(
                &p, r, int(etykieta_->alignment()), etykieta_->palette(), etykieta_->isEnabled(),
                etykieta_->fontMetrics().elidedText(etykieta_->text(), Qt::ElideRight, r.width()),
                etykieta_->foregroundRole());
        // Keeps QLabel's own painting from running, which would draw the uncut text as well.
        return true;
    }

private:
    // Lines broken between words, or inside a word too long for a line;
    // the last line that fits ends in "…" when text is left over.
    void RysujAkapit(QPainter& p, const QRect& r) const
    {
        QString tekst = etykieta_->text();
        // QTextLayout breaks lines at LineSeparator, not at '\n'; swapping one character for one
        // keeps the length unchanged.
        tekst.replace(QLatin1Char('\n'), QChar::LineSeparator);
        const QFontMetricsF m(etykieta_->font());
        QTextLayout uklad(tekst, etykieta_->font());
        QTextOption opcje;
        opcje.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        uklad.setTextOption(opcje);
        uklad.beginLayout();
        struct Linia {
            int od, ile;
            qreal y;
        };
        QList<Linia> linie;
        qreal y = 0;
        bool reszta = false;
        for (QTextLine l = uklad.createLine(); l.isValid(); l = uklad.createLine()) {
            l.setLineWidth(r.width());
            // Half a pixel of slack absorbs fractional heights: with 20.2 px lines in a 40 px
            // label the second ends at 40.4 and still fits. If not even the first fits, nothing is
            // drawn.
            if (y + l.height() > r.height() + 0.5) {
                reszta = true;
                break;
            }
            linie.append({l.textStart(), l.textLength(), y});
            y += l.height();
        }
        uklad.endLayout();
        p.setPen(etykieta_->palette().color(etykieta_->foregroundRole()));
        p.setFont(etykieta_->font());
        for (int i = 0; i < linie.size(); ++i) {
            const Linia& l = linie[i];
            QString t = tekst.mid(l.od, l.ile);
            // Elides everything from this line's start, not just its own part; simplified() turns
            // the remaining line breaks into spaces.
            if (reszta && i == linie.size() - 1)
                t = m.elidedText(tekst.mid(l.od).simplified(), Qt::ElideRight, r.width());
            while (t.endsWith(QLatin1Char(' ')) || t.endsWith(QChar::LineSeparator))
                t.chop(1);
            // drawText takes the baseline, hence the ascent added to the line's top.
            p.drawText(QPointF(r.left(), r.top() + l.y + m.ascent()), t);
        }
    }

    QLabel* etykieta_;
};

}  // namespace

void TekstWRamce(QLabel* etykieta)
{
    etykieta->installEventFilter(new TTekstWRamce(etykieta));
}
