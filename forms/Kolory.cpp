// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed colours paired with fixed partners.
#include "Kolory.h"

#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace {

constexpr QPalette::ColorGroup Grupy[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
// The least contrast a text keeps.
constexpr double NajmniejszyKontrast = 3.0;

double Jasnosc(const QColor& c)
{
    auto liniowo = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * liniowo(c.redF()) + 0.7152 * liniowo(c.greenF()) + 0.0722 * liniowo(c.blueF());
}

bool Ustalony(const QWidget* w, QPalette::ColorRole rola)
{
    return w->palette().isBrushSet(QPalette::Active, rola);
}

// The widget whose background `w` shows: itself or the nearest parent that
// fills its background (a window always does).
const QWidget* Podklad(const QWidget* w)
{
    while (w->parentWidget() && !w->autoFillBackground() && !w->isWindow())
        w = w->parentWidget();
    return w;
}

QColor KolorTla(const QWidget* w)
{
    return w->palette().color(w->backgroundRole());
}

void Ustaw(QPalette& p, QPalette::ColorRole rola, const QColor& kolor)
{
    for (const QPalette::ColorGroup g : Grupy)
        p.setColor(g, rola, kolor);
}

void Dopelnij(QWidget* w)
{
    QPalette p = w->palette();
    bool zmiana = false;
    if (Ustalony(w, QPalette::Window) && !Ustalony(w, QPalette::WindowText)) {
        Ustaw(p, QPalette::WindowText, TekstNa(p.color(QPalette::Window)));
        zmiana = true;
    }
    if (Ustalony(w, QPalette::Base) && !Ustalony(w, QPalette::Text)) {
        Ustaw(p, QPalette::Text, TekstNa(p.color(QPalette::Base)));
        zmiana = true;
    }
    const QWidget* podklad = Podklad(w);
    const bool naUstalonym = Ustalony(podklad, podklad->backgroundRole());
    const QColor pod = KolorTla(podklad);
    if (auto* b = qobject_cast<QToolButton*>(w); b && b->autoRaise() && naUstalonym) {
        // The style fills a flat button under the mouse with the button colour.
        if (!Ustalony(w, QPalette::Button)) {
            Ustaw(p, QPalette::Button, pod);
            zmiana = true;
        }
        if (!Ustalony(w, QPalette::ButtonText)) {
            Ustaw(p, QPalette::ButtonText, TekstNa(pod));
            zmiana = true;
        }
    }
    if (!naUstalonym && Ustalony(w, QPalette::WindowText) &&
        Kontrast(p.color(QPalette::WindowText), pod) < NajmniejszyKontrast) {
        const QColor odnosnik = p.color(QPalette::Link);
        Ustaw(p, QPalette::WindowText, Kontrast(odnosnik, pod) >= NajmniejszyKontrast ? odnosnik : TekstNa(pod));
        zmiana = true;
    }
    if (zmiana)
        w->setPalette(p);
}

}  // namespace

QColor TekstNa(const QColor& tlo)
{
    return Kontrast(tlo, Qt::black) >= Kontrast(tlo, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

double Kontrast(const QColor& a, const QColor& b)
{
    const double x = Jasnosc(a) + 0.05, y = Jasnosc(b) + 0.05;
    return x > y ? x / y : y / x;
}

void DopelnijKolory(QWidget* korzen)
{
    if (!korzen)
        return;
    // Parents first: a child reads the background its parent now has.
    Dopelnij(korzen);
    for (QWidget* w : korzen->findChildren<QWidget*>())
        Dopelnij(w);
}
