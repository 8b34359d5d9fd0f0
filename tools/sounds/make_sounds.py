#!/usr/bin/env python3
"""Writes the default sound set into share/korvane/sounds/: one short tone per event name and
"sounds.ini" naming them. Run it after changing a tone; the files are committed, so a build needs
no generator. Created and removed sounds of one kind are a rising and a falling pair."""
import math
import os
import struct
import wave

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'share', 'korvane', 'sounds')
RATE = 22050

# Equal-tempered pitches by name.
NOTE = {n: 440.0 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ['C4', 'C#4', 'D4', 'D#4', 'E4', 'F4', 'F#4', 'G4', 'G#4', 'A4', 'A#4', 'B4'])}
for name, f in list(NOTE.items()):
    NOTE[name.replace('4', '5')] = f * 2
    NOTE[name.replace('4', '6')] = f * 4


def tone(freq, seconds, volume=0.32, overtone=0.25):
    """A soft bell-like note: quick attack, exponential decay, one octave overtone."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.008)
        decay = math.exp(-4.0 * t / seconds)
        release = min(1.0, (n - i) / (RATE * 0.01))
        s = math.sin(2 * math.pi * freq * t) + overtone * math.sin(4 * math.pi * freq * t)
        out.append(volume * attack * decay * release * s / (1 + overtone))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def sequence(notes, step, gap=0.015, **kw):
    out = []
    for note in notes:
        out += tone(NOTE[note], step, **kw) + silence(gap)
    return out


def write(name, samples):
    path = os.path.join(OUT, name + '.wav')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


# Each kind has its own pair of notes; created rises, removed falls.
PAIRS = {
    'position': ('C5', 'G5'),
    'stop': ('A4', 'D5'),
    'limit': ('E5', 'B5'),
    'orderES': ('D5', 'A5'),
    'orderEL': ('F5', 'C6'),
    'order': ('G4', 'C5'),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    names = []
    for kind, (low, high) in PAIRS.items():
        write(kind + 'created', sequence([low, high], 0.14))
        write(kind + 'removed', sequence([high, low], 0.14))
        names += [kind + 'created', kind + 'removed']
    write('priceAlert', sequence(['E5', 'G5', 'C6'], 0.12))
    # The most urgent: a loud, bright two-tone call, three times.
    write('connectionlost', sequence(['A5', 'E5'] * 3, 0.11, gap=0.02, volume=0.5, overtone=0.6))
    write('unknownsound', tone(NOTE['A4'], 0.18, volume=0.25))
    names += ['priceAlert', 'connectionlost', 'unknownsound']
    with open(os.path.join(OUT, 'sounds.ini'), 'w', newline='\n') as f:
        f.write('[sounds]\n')
        for name in names:
            f.write(f'{name}={name}.wav\n')


if __name__ == '__main__':
    main()
