// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: the desktop theme's where it has them, ours otherwise.
#include "Obrazki.h"

#include <QLatin1String>
#include <QString>

QIcon Obrazek(const char* nazwa)
{
    // Names from the freedesktop icon naming, as common themes carry them.
    static const struct {
        const char* nasz;
        const char* motyw;
    } Motyw[] = {
        {"kalmiro", "kalmiro"},       {"dodaj", "appointment-new"},
        {"usun", "edit-delete"},      {"edytuj", "document-edit"},
        {"opcje", "preferences-system"}, {"zapisz", "document-save"},
        {"odrzuc", "dialog-cancel"},  {"ok", "dialog-ok"},
    };
    const QString n = QLatin1String(nazwa);
    // Drawn by Qt's SVG icon plugin when first painted.
    const QIcon nasz(QStringLiteral(":/") + n + QStringLiteral(".svg"));
    // Without a desktop theme Qt falls back to hicolor, which holds only
    // programs' own icons (ours among them): reading its large index for
    // every button would cost a good part of the start for nothing.
    const QString motyw = QIcon::themeName();
    if (motyw.isEmpty() || motyw == QLatin1String("hicolor"))
        return nasz;
    for (const auto& m : Motyw)
        if (n == QLatin1String(m.nasz))
            return QIcon::fromTheme(QLatin1String(m.motyw), nasz);
    return nasz;
}
