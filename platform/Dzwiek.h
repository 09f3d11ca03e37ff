// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder sound: a sound file played once in the background.
#pragma once

#include <QString>
#include <functional>

namespace Dzwiek {

// Starts the file playing once and returns at once; never throws. A file
// still playing from an earlier call is stopped first. Any format the
// system's media player reads (WAV of any depth, OGG, MP3, FLAC...), streamed,
// so its size does not matter; where GStreamer lacks its plugins, 16-bit WAV
// only. A file that cannot be played (missing, unreadable, no sound in it)
// gives way to the default sound; its failure goes to `zglos` at most once
// per path for the whole run. Without an audio device nothing sounds.
void Graj(const QString& plik, const std::function<void(const QString&)>& zglos = {});

// The default sound "Blubup.wav": beside the executable (FolderProgramu),
// else in the installed data folder; the first path when neither has it.
QString DomyslnyPlik();

// When set, Graj hands the path to this function instead of playing it
// (tests record what would have sounded).
extern std::function<void(const QString&)> Automat;

}  // namespace Dzwiek
