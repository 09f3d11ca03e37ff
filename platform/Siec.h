// SPDX-License-Identifier: GPL-3.0-or-later
// Small downloads, through a module loaded on first use.
#pragma once

#include <QByteArray>
#include <QString>

namespace Siec {

// Downloads at most `limit` (> 0) bytes from `adres` within `ms` ms on
// the calling thread, stopping early when the thread is told to quit. True
// with the bytes in `dane` when the download worked and its status (if any)
// was 2xx; false when it failed or the network module cannot be loaded.
bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane);

}  // namespace Siec
