// SPDX-License-Identifier: GPL-3.0-or-later
// Small downloads, made by a short-lived helper process.
#pragma once

#include <QByteArray>
#include <QString>

namespace Siec {

// Downloads at most `limit` (> 0) bytes from `adres` within `ms` ms on
// the calling thread, stopping early when the thread is told to quit. True
// with the bytes in `dane` when the download worked and its status (if any)
// was 2xx; false when it failed or the helper (kalmiro_pobieranie, found
// where the modules are) or its network module cannot be run. The helper is
// ended before this returns.
bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane);

}  // namespace Siec
