#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes resources/Blubup.wav, the default reminder sound: a soft two-note
"blub-up" chime, under a second, 16-bit PCM mono at 22050 Hz.
Deterministic, so the committed file can be checked against this script."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def note(f_start, f_end, length, volume):
    """A sine whose pitch glides from f_start to f_end, with a quick attack,
    an exponential fade and a little second harmonic for a rounder tone."""
    n = int(RATE * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        x = i / n
        f = f_start + (f_end - f_start) * (1 - (1 - x) ** 2)
        phase += 2 * math.pi * f / RATE
        attack = min(1.0, t / 0.008)
        fade = math.exp(-4.5 * x) * (1 - x) ** 0.5
        s = math.sin(phase) + 0.25 * math.sin(2 * phase)
        out.append(volume * attack * fade * s / 1.25)
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Blubup.wav")
    samples = note(330, 440, 0.16, 0.55)          # "blub": low, rising
    samples += [0.0] * int(RATE * 0.04)
    samples += note(587, 880, 0.42, 0.60)         # "up": higher, rising further
    samples += [0.0] * int(RATE * 0.03)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


if __name__ == "__main__":
    main()
