// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window in sight on X11: on every desktop, above, never shaded or below.
#include "Widocznosc.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef KALMIRO_XCB
#include <QAbstractNativeEventFilter>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* Polaczenie()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* nazwa)
{
    const auto pytanie = xcb_intern_atom(c, 0, uint16_t(std::strlen(nazwa)), nazwa);
    xcb_atom_t a = XCB_ATOM_NONE;
    if (xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, pytanie, nullptr)) {
        a = r->atom;
        std::free(r);
    }
    return a;
}

// The values of a property of 32-bit items (atoms, cardinals); empty when unset.
std::vector<std::uint32_t> Wlasciwosc(xcb_connection_t* c, xcb_window_t w, xcb_atom_t nazwa, xcb_atom_t typ)
{
    std::vector<std::uint32_t> v;
    const auto pytanie = xcb_get_property(c, 0, w, nazwa, typ, 0, 64);
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, pytanie, nullptr)) {
        if (r->format == 32) {
            const auto* d = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            v.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    }
    return v;
}

// Watches the windows' state and desktop, which the window manager keeps
// in properties and changes as it likes.
class Straznik : public QAbstractNativeEventFilter {
public:
    std::vector<QPointer<QWidget>> okna;
    xcb_atom_t stan = 0, pulpit = 0, zwiniete = 0, ponizej = 0, powyzej = 0;
    // Per window, the state last answered with a request.
    std::map<xcb_window_t, std::vector<std::uint32_t>> odmowa;

    bool nativeEventFilter(const QByteArray& typ, void* wiadomosc, qintptr*) override
    {
        if (typ != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(wiadomosc);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->atom != stan && p->atom != pulpit)
            return false;
        for (const QPointer<QWidget>& o : okna)
            if (o && o->isVisible() && o->internalWinId() == p->window)
                // After Qt has seen the change too.
                QTimer::singleShot(0, o.data(), [o] { Sprawdz(o.data()); });
        return false;
    }

    static void Sprawdz(QWidget* okno);
};

Straznik* straznik = nullptr;

void Wyslij(xcb_connection_t* c, xcb_window_t w, xcb_atom_t typ, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = typ;
    // The last item says the request comes from an application.
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = 1;
    const xcb_window_t korzen = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, korzen, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

void Straznik::Sprawdz(QWidget* okno)
{
    xcb_connection_t* c = Polaczenie();
    if (!c || !okno || !okno->isVisible() || !okno->internalWinId())
        return;
    Straznik& s = *straznik;
    const auto w = static_cast<xcb_window_t>(okno->internalWinId());
    std::vector<std::uint32_t> stany = Wlasciwosc(c, w, s.stan, XCB_ATOM_ATOM);
    const auto ma = [&stany](xcb_atom_t a) { return std::find(stany.begin(), stany.end(), a) != stany.end(); };
    // Set by the window manager once it manages the window.
    const std::vector<std::uint32_t> pulpit = Wlasciwosc(c, w, s.pulpit, XCB_ATOM_CARDINAL);
    constexpr std::uint32_t Usun = 0, Dodaj = 1, WszystkiePulpity = 0xFFFFFFFF;
    const bool zwiniete = ma(s.zwiniete) || ma(s.ponizej);
    const bool nizej = !ma(s.powyzej);
    const bool gdzieIndziej = !pulpit.empty() && pulpit[0] != WszystkiePulpity;
    // A window manager that refuses a request still rewrites the
    // properties: the same refusal is not asked again, or the two would
    // go on for ever.
    stany.push_back(pulpit.empty() ? 0 : pulpit[0]);
    std::sort(stany.begin(), stany.end() - 1);
    if (!(zwiniete || nizej || gdzieIndziej) || stany == s.odmowa[w])
        return;
    s.odmowa[w] = stany;
    if (zwiniete)
        Wyslij(c, w, s.stan, Usun, s.zwiniete, s.ponizej);
    if (nizej)
        Wyslij(c, w, s.stan, Dodaj, s.powyzej, 0);
    // Sticky: every desktop.
    if (gdzieIndziej)
        Wyslij(c, w, s.pulpit, WszystkiePulpity, 0, 0);
    xcb_flush(c);
}

}  // namespace

void TrzymajNaWidoku(QWidget* okno)
{
    xcb_connection_t* c = Polaczenie();
    if (!c || !okno)
        return;
    if (!straznik) {
        straznik = new Straznik;
        straznik->stan = Atom(c, "_NET_WM_STATE");
        straznik->pulpit = Atom(c, "_NET_WM_DESKTOP");
        straznik->zwiniete = Atom(c, "_NET_WM_STATE_SHADED");
        straznik->ponizej = Atom(c, "_NET_WM_STATE_BELOW");
        straznik->powyzej = Atom(c, "_NET_WM_STATE_ABOVE");
        qApp->installNativeEventFilter(straznik);
    }
    straznik->okna.emplace_back(okno);
}

void NadInnymi(QWidget* okno, bool nad)
{
    xcb_connection_t* c = Polaczenie();
    if (!c || !okno || !okno->isVisible() || !okno->internalWinId())
        return;
    static const xcb_atom_t stan = Atom(c, "_NET_WM_STATE"), powyzej = Atom(c, "_NET_WM_STATE_ABOVE");
    Wyslij(c, static_cast<xcb_window_t>(okno->internalWinId()), stan, nad ? 1 : 0, powyzej, 0);
    xcb_flush(c);
}

#else

void TrzymajNaWidoku(QWidget*) {}
void NadInnymi(QWidget*, bool) {}

#endif
