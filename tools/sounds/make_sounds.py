#!/usr/bin/env python3
"""Synthesises the notification sounds in assets/sounds.

Writes buzz_knock.wav and the two call tones (call_ringtone.wav, call_ringback.wav)
directly and the three selectable sounds as WAV files,
which are then encoded to MP3 with `lame` when it is installed:

    python3 tools/sounds/make_sounds.py [assets/sounds]

Only the standard library is used, so the sounds can be rebuilt anywhere; the
output is deterministic.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import wave

RATE = 44100


def envelope(t, attack, decay):
    """Quick rise, exponential fall."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def tone(freq, start, length, gain, attack=0.008, decay=0.18, partials=((1, 1.0),)):
    return (freq, start, length, gain, attack, decay, partials)


def render(notes, total):
    samples = [0.0] * int(total * RATE)
    for freq, start, length, gain, attack, decay, partials in notes:
        first = int(start * RATE)
        count = min(int(length * RATE), len(samples) - first)
        for i in range(count):
            t = i / RATE
            env = envelope(t, attack, decay)
            value = 0.0
            for multiple, weight in partials:
                value += weight * math.sin(2 * math.pi * freq * multiple * t)
            samples[first + i] += gain * env * value
    # Short fade at the end so nothing clicks.
    fade = int(0.02 * RATE)
    for i in range(fade):
        samples[-1 - i] *= i / fade
    peak = max(abs(s) for s in samples) or 1.0
    scale = 0.8 / peak
    return [s * scale for s in samples]


def write_wav(path, samples, rate=RATE):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


BELL = ((1, 1.0), (2.01, 0.35), (3.02, 0.12))
SOFT = ((1, 1.0), (2, 0.15))


def liquid_sync():
    # Two rising, slightly overlapping droplets.
    return render(
        [
            tone(880.0, 0.00, 0.35, 0.8, decay=0.09, partials=SOFT),
            tone(1318.5, 0.11, 0.45, 0.7, decay=0.14, partials=SOFT),
        ],
        0.6,
    )


def crystal_chime():
    # A bright three-note arpeggio with bell partials.
    return render(
        [
            tone(1046.5, 0.00, 0.8, 0.6, decay=0.25, partials=BELL),
            tone(1318.5, 0.09, 0.8, 0.55, decay=0.25, partials=BELL),
            tone(1568.0, 0.18, 0.9, 0.5, decay=0.3, partials=BELL),
        ],
        1.1,
    )


def wizards_whisper():
    # A soft falling pentatonic shimmer.
    notes = []
    for index, freq in enumerate((1760.0, 1568.0, 1318.5, 1174.7, 880.0)):
        notes.append(tone(freq, index * 0.07, 0.7, 0.45, attack=0.02, decay=0.2, partials=SOFT))
    return render(notes, 1.0)


def buzz_knock():
    # Two low knocks: a short thud with a little body.
    knock = ((1, 1.0), (1.5, 0.4), (2.7, 0.2))
    return render(
        [
            tone(180.0, 0.00, 0.18, 1.0, attack=0.002, decay=0.035, partials=knock),
            tone(180.0, 0.16, 0.18, 1.0, attack=0.002, decay=0.035, partials=knock),
        ],
        0.4,
    )


# The call tones loop, so each file is one whole cycle and starts and ends in silence.
TONE_RATE = 16000


def steady(freqs, start, length, total, gain, samples):
    """Adds a steady chord with 10 ms ramps at both ends."""
    first = int(start * TONE_RATE)
    count = min(int(length * TONE_RATE), int(total * TONE_RATE) - first)
    ramp = int(0.01 * TONE_RATE)
    for i in range(count):
        t = i / TONE_RATE
        edge = min(1.0, i / ramp, (count - 1 - i) / ramp)
        value = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        samples[first + i] += gain * edge * value


def call_ringtone():
    # The ringing cadence: two short bursts, then a pause; 3 s per cycle.
    total = 3.0
    samples = [0.0] * int(total * TONE_RATE)
    for start in (0.0, 0.6):
        steady((400.0, 450.0), start, 0.4, total, 0.7, samples)
    return samples


def call_ringback():
    # 2 s on, 4 s off.
    total = 6.0
    samples = [0.0] * int(total * TONE_RATE)
    steady((440.0, 480.0), 0.0, 2.0, total, 0.5, samples)
    return samples


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")
    os.makedirs(target, exist_ok=True)
    write_wav(os.path.join(target, "buzz_knock.wav"), buzz_knock())
    write_wav(os.path.join(target, "call_ringtone.wav"), call_ringtone(), TONE_RATE)
    write_wav(os.path.join(target, "call_ringback.wav"), call_ringback(), TONE_RATE)
    lame = shutil.which("lame")
    if not lame:
        sys.exit("lame is needed to encode the MP3 sounds (apt-get install lame)")
    for name, make in (("liquid_sync", liquid_sync), ("crystal_chime", crystal_chime),
                       ("wizards_whisper", wizards_whisper)):
        wav_path = os.path.join(target, name + ".wav")
        write_wav(wav_path, make())
        subprocess.run([lame, "--quiet", "-b", "128", "--noreplaygain", wav_path,
                        os.path.join(target, name + ".mp3")], check=True)
        os.remove(wav_path)


if __name__ == "__main__":
    main()
