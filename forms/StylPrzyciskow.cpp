// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tool buttons: their look while disabled, the large buttons' layout.
#include "StylPrzyciskow.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVariant>

namespace {

// Paints tool buttons as enabled even while they are disabled, and places the picture and caption
// of large buttons by hand. UstawStylPrzycisku gives its buttons one shared style object and keeps
// a large button's margin on the button itself, as a dynamic property under this name. While the
// button is painted, drawControl reads the property back; a button without it keeps the underlying
// style's label.
const char* const Margines = "kalmiroMarginesObrazka";
// Between the picture and the caption.
constexpr int Odstep = 3;

class TStylPrzyciskow : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opcje, QPainter* p,
                            const QWidget* w) const override
    {
        if (cc == CC_ToolButton)
            if (const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(opcje)) {
                QStyleOptionToolButton jakWlaczony = *o;
                if (!(o->state & State_Enabled)) {
                    jakWlaczony.state |= State_Enabled;
                    // The state flag alone is not enough: the palette of a disabled button still
                    // points at the disabled colours, so its group is switched as well.
                    jakWlaczony.palette.setCurrentColorGroup(w && w->isActiveWindow() ? QPalette::Active
                                                                                      : QPalette::Inactive);
                }
                QProxyStyle::drawComplexControl(cc, &jakWlaczony, p, w);
                return;
            }
        QProxyStyle::drawComplexControl(cc, opcje, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption* opcje, QPainter* p, const QWidget* w) const override
    {
        const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(opcje);
        const QVariant margines = w ? w->property(Margines) : QVariant();
        if (ce != CE_ToolButtonLabel || !o || !margines.isValid()) {
            QProxyStyle::drawControl(ce, opcje, p, w);
            return;
        }
        // A pressed button shows its content one pixel down and right.
        const bool wcisniety = o->state & (State_Sunken | State_On);
        const QPoint przesuniecie = wcisniety ? QPoint(1, 1) : QPoint();
        // From the button's edges, not from inside the frame the style keeps.
        const QRect r = w->rect();
        const QSize rozmiar = o->iconSize;
        // The odd pixel goes to the left: a 32-pixel picture in a button 61 wide starts at (61 -
        // 32 + 1) / 2 = 15, leaving 14 on the right.
        const QRect obrazek(QPoint(r.left() + (r.width() - rozmiar.width() + 1) / 2, r.top() + margines.toInt()) +
                                przesuniecie,
                            rozmiar);
        o->icon.paint(p, obrazek, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        const QRect napis(QPoint(r.left(), obrazek.bottom() + 1 + Odstep), QPoint(r.right(), r.bottom()));
        proxy()->drawItemText(p, napis.translated(przesuniecie), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                              o->palette, true, o->text, QPalette::ButtonText);
    }
};

}  // namespace

void UstawStylPrzycisku(QToolButton* przycisk, int marginesObrazka, QObject* wlasciciel)
{
    static TStylPrzyciskow* styl = nullptr;
    if (!styl) {
        // The desktop's own style underneath.
        styl = new TStylPrzyciskow;
        styl->setParent(wlasciciel);
        // The style dies with its owner as a child object, so the pointer is cleared and a later
        // call builds a new one. While the style exists, the owner passed by later calls is not
        // used.
        QObject::connect(wlasciciel, &QObject::destroyed, [] { styl = nullptr; });
    }
    if (marginesObrazka >= 0)
        przycisk->setProperty(Margines, marginesObrazka);
    przycisk->setStyle(styl);
}
