"""Small sound synthesis on lists of floats: oscillators, envelopes, seeded noise, filters, mixing,
and the WAV writer (mono, 22050 Hz, 16-bit) every sound goes through."""

import math
import pathlib
import random
import struct
import wave

RATE = 22050
SOUNDS = pathlib.Path(__file__).resolve().parents[2] / "game" / "sounds"


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def tone(freq, seconds, shape="sine", vibrato=(0.0, 0.0)):
    """`freq` is a number or a function of time; vibrato is (rate Hz, depth in semitones)."""
    out = []
    phase = 0.0
    rate, depth = vibrato
    for i in range(frames(seconds)):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if depth:
            f *= 2 ** (depth * math.sin(2 * math.pi * rate * t) / 12)
        phase = (phase + f / RATE) % 1.0
        if shape == "sine":
            out.append(math.sin(2 * math.pi * phase))
        elif shape == "square":
            out.append(1.0 if phase < 0.5 else -1.0)
        elif shape == "saw":
            out.append(2 * phase - 1)
        elif shape == "triangle":
            out.append(4 * abs(phase - 0.5) - 1)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(frames(seconds))]


def envelope(samples, attack, release, hold=None):
    """Linear attack, then an exponential-ish fall over `release` seconds (after `hold`)."""
    n = len(samples)
    a = max(1, frames(attack))
    h = frames(hold) if hold is not None else 0
    r = max(1, frames(release))
    out = []
    for i, s in enumerate(samples):
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        else:
            g = max(0.0, 1 - (i - a - h) / r) ** 2
        out.append(s * g)
    return out[:n]


def fade(samples, seconds_in, seconds_out):
    n = len(samples)
    fi, fo = max(1, frames(seconds_in)), max(1, frames(seconds_out))
    return [s * min(1.0, i / fi, (n - 1 - i) / fo) for i, s in enumerate(samples)]


def lowpass(samples, cutoff):
    """One-pole low-pass; `cutoff` is Hz or a function of time."""
    out, y = [], 0.0
    for i, s in enumerate(samples):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        k = 1 - math.exp(-2 * math.pi * c / RATE)
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, low, high):
    return lowpass(highpass(samples, low), high)


def gain(samples, g):
    return [s * g for s in samples]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for track in tracks:
        for i, s in enumerate(track):
            out[i] += s
    return out


def place(target, samples, at):
    """Adds samples into target from `at` seconds on, growing it when needed."""
    start = frames(at)
    if len(target) < start + len(samples):
        target.extend([0.0] * (start + len(samples) - len(target)))
    for i, s in enumerate(samples):
        target[start + i] += s


def concat(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def normalize(samples, peak=0.9):
    top = max((abs(s) for s in samples), default=0.0)
    return samples if top == 0 else [s * peak / top for s in samples]


def write(name, samples):
    SOUNDS.mkdir(parents=True, exist_ok=True)
    data = bytearray()
    for s in samples:
        data += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
    with wave.open(str(SOUNDS / f"{name}.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def note_freq(name):
    """'A4', 'C#3', 'Eb5' to Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        steps, rest = steps + 1, rest[1:]
    elif rest[0] == "b":
        steps, rest = steps - 1, rest[1:]
    return 440.0 * 2 ** ((steps + (int(rest) - 4) * 12) / 12)
