"""Every sound of the game, synthesised: footsteps, bonks, the keypad, stings, the radio and title
loops and the rest (see README.md for the list). Seeds are fixed, so every run writes the same files."""

import math

from synth import (
    RATE,
    bandpass,
    concat,
    envelope,
    fade,
    frames,
    gain,
    highpass,
    lowpass,
    mix,
    multiply,
    noise,
    normalize,
    note_freq,
    place,
    silence,
    tone,
    write,
)


def footsteps():
    for k, (pitch, seed) in enumerate(((95, 1), (80, 2), (110, 3))):
        thud = envelope(tone(lambda t, p=pitch: p * (1 - 0.4 * t / 0.12), 0.12), 0.002, 0.1)
        scuff = envelope(lowpass(noise(0.14, seed), 1400 + 300 * k), 0.004, 0.12)
        write(f"footstep_{k}", normalize(mix(gain(thud, 0.8), gain(scuff, 0.6)), 0.7))


def bonks():
    for k, (start, end, seed) in enumerate(((620, 160, 11), (540, 130, 12), (700, 190, 13))):
        length = 0.32
        body = tone(lambda t, s=start, e=end: e + (s - e) * math.exp(-t * 18), length)
        body = envelope(body, 0.001, 0.3)
        ring = envelope(tone(lambda t, s=start: s * 2.5 * (1 - 0.3 * t), length, "triangle"), 0.001, 0.12)
        click = envelope(highpass(noise(0.03, seed), 2000), 0.0005, 0.025)
        squeak = envelope(tone(lambda t: 1400 + 900 * t / 0.2, 0.2, "sine", (18, 0.6)), 0.01, 0.18)
        write(f"bonk_{k}", normalize(mix(body, gain(ring, 0.35), gain(click, 0.5), concat(silence(0.05), gain(squeak, 0.25)))))


def swoosh():
    length = 0.38
    air = bandpass(noise(length, 21), lambda t: 300 + 2600 * math.sin(math.pi * t / length), 5000)
    shape = [math.sin(math.pi * i / frames(length)) ** 2 for i in range(frames(length))]
    write("swoosh", normalize(multiply(air, shape), 0.8))


def knife():
    length = 0.6
    partials = [(2350, 1.0), (3710, 0.6), (5230, 0.4), (6840, 0.25)]
    shing = mix(*[gain(envelope(tone(f, length), 0.004, 0.55), a) for f, a in partials])
    scrape = envelope(bandpass(noise(0.18, 31), 3000, 9000), 0.01, 0.16)
    write("knife", normalize(mix(gain(shing, 0.6), scrape), 0.75))


def keypad():
    write("keypad_beep", normalize(envelope(lowpass(tone(1320, 0.09, "square"), 5000), 0.002, 0.03, 0.05), 0.5))
    buzz = concat(
        lowpass(tone(110, 0.16, "saw"), 1800), silence(0.05), lowpass(tone(104, 0.24, "saw"), 1800)
    )
    write("keypad_invalid", normalize(envelope(buzz, 0.005, 0.05, 0.4), 0.6))
    chime = []
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        f = note_freq(name)
        bell = mix(tone(f, 0.7), gain(tone(f * 2.01, 0.7), 0.3), gain(tone(f * 3.02, 0.7), 0.12))
        place(chime, envelope(bell, 0.003, 0.65), i * 0.09)
    write("keypad_success", normalize(chime, 0.7))


def secret_sting():
    length = 2.6
    notes = [("D3", 0.0), ("F3", 0.08), ("Ab3", 0.16), ("C#4", 0.24), ("G4", 0.32)]
    out = []
    for name, at in notes:
        f = note_freq(name)
        voice = mix(tone(f, length - at, "saw", (5.5, 0.15)), gain(tone(f * 0.5, length - at), 0.6))
        place(out, envelope(lowpass(voice, 1600), 0.05, 1.8, 0.4), at)
    tremolo = [0.75 + 0.25 * math.sin(2 * math.pi * 7 * i / RATE) for i in range(len(out))]
    hit = envelope(lowpass(noise(0.5, 41), 500), 0.001, 0.45)
    write("secret_sting", normalize(fade(mix(multiply(out, tremolo), gain(hit, 1.5)), 0.005, 0.3), 0.8))


def phone_ring():
    ring = mix(tone(440, 0.8), tone(480, 0.8))
    gate = [1.0 if (i * 40 // RATE) % 2 == 0 else 0.3 for i in range(len(ring))]
    burst = fade(multiply(ring, gate), 0.01, 0.02)
    write("phone_ring", normalize(concat(burst, silence(0.35), burst, silence(0.4)), 0.6))


def _wrap(samples, length_seconds):
    """Folds whatever runs past the loop's end back onto its start, so the loop joins."""
    n = frames(length_seconds)
    out = samples[:n] + [0.0] * max(0, n - len(samples))
    for i, s in enumerate(samples[n:]):
        out[i % n] += s
    return out


def _pluck(freq, seconds, shape="square", cutoff=3000, vibrato=(0.0, 0.0)):
    return envelope(lowpass(tone(freq, seconds, shape, vibrato), cutoff), 0.005, seconds * 0.9, seconds * 0.05)


def radio_loop():
    beat, bars = 0.5, 4
    out = []
    chords = [("C3", "G3"), ("A2", "E3"), ("F2", "C3"), ("G2", "D3")]
    tune = [
        ["E5", "G5", "E5", "C5"], ["A4", "C5", "E5", "C5"],
        ["F4", "A4", "C5", "F5"], ["G4", "B4", "D5", "B4"],
    ]
    for bar in range(bars):
        for step, name in enumerate(tune[bar]):
            at = (bar * 4 + step) * beat
            place(out, gain(_pluck(note_freq(name), beat * 0.8, "square", 2500), 0.25), at)
            bass = chords[bar][step % 2]
            place(out, gain(_pluck(note_freq(bass), beat * 0.45, "triangle", 900), 0.5), at)
        for step in (1, 3):
            place(out, gain(envelope(highpass(noise(0.05, 50 + bar * 4 + step), 5000), 0.001, 0.04), 0.2), (bar * 4 + step) * beat)
    loop = _wrap(out, beat * 4 * bars)
    radio = bandpass(loop, 350, 3200)
    crackle = [0.0] * len(radio)
    for k, spot in enumerate(noise(len(radio) / RATE, 61)):
        if abs(spot) > 0.9993:
            crackle[k] = spot * 0.6
    radio = [math.tanh(2.2 * s) for s in normalize(radio, 0.8)]
    write("radio_loop", normalize(mix(radio, crackle), 0.7))


def police_siren():
    length, cycles = 3.0, 2
    wail = tone(lambda t: 700 + 450 * (0.5 - 0.5 * math.cos(2 * math.pi * cycles * t / length)), length, "saw")
    wail = lowpass(wail, 2500)
    write("police_siren", normalize(mix(wail, gain(highpass(wail, 1200), 0.3)), 0.6))


def _voice(pitch, seconds, formants, seed, vibrato=(5.5, 0.3)):
    """A cartoon vowel: a buzzy source through a few band-passes."""
    source = tone(pitch, seconds, "saw", vibrato)
    breath = gain(noise(seconds, seed), 0.05)
    source = mix(source, breath)
    return mix(*[gain(bandpass(source, f * 0.8, f * 1.2), a) for f, a in formants])


def customers():
    happy = _voice(lambda t: 260 + 180 * min(1.0, t / 0.25), 0.45, [(700, 1.0), (1200, 0.6), (2600, 0.2)], 71)
    write("customer_happy", normalize(envelope(happy, 0.03, 0.25, 0.15), 0.7))
    growl = _voice(lambda t: 140 - 50 * t, 0.75, [(500, 1.0), (900, 0.7), (2400, 0.2)], 72, (9, 0.8))
    rough = [0.7 + 0.3 * math.sin(2 * math.pi * 23 * i / RATE) for i in range(len(growl))]
    write("customer_angry", normalize(envelope(multiply(growl, rough), 0.02, 0.3, 0.4), 0.75))


def door():
    length = 1.1
    creak_f = lambda t: 90 + 140 * t + 25 * math.sin(2 * math.pi * 3.3 * t)  # noqa: E731
    creak = bandpass(tone(creak_f, length, "saw", (13, 1.2)), 400, 2600)
    flutter = [0.6 + 0.4 * abs(math.sin(2 * math.pi * 11 * i / RATE)) for i in range(len(creak))]
    creak = fade(multiply(creak, flutter), 0.08, 0.12)
    thump = envelope(mix(tone(70, 0.3), lowpass(noise(0.3, 81), 600)), 0.002, 0.28)
    out = list(creak)
    place(out, gain(thump, 1.6), length - 0.05)
    write("door", normalize(out, 0.8))


def scream():
    length = 1.3
    pitch = lambda t: 420 + 380 * min(1.0, t / 0.2) - 120 * max(0.0, t - 0.8)  # noqa: E731
    voice = _voice(pitch, length, [(850, 1.0), (1250, 0.8), (2800, 0.35)], 91, (7.5, 1.1))
    write("scream", normalize(envelope(voice, 0.04, 0.5, 0.7), 0.8))


def ui_click():
    tick = envelope(mix(tone(1800, 0.04, "triangle"), gain(highpass(noise(0.04, 101), 3000), 0.4)), 0.0005, 0.03)
    write("ui_click", normalize(tick, 0.5))


def spray_hiss():
    length = 1.0
    hiss = bandpass(noise(length, 111), 2500, 9000)
    write("spray_hiss", normalize(envelope(hiss, 0.03, 0.35, 0.6), 0.6))


# The title loop: a creeping, comic march in D minor, 120 beats a minute, 8 bars (16 s).
TITLE_CHORDS = [
    ("D2", "A1", ["D4", "F4", "A4"]), ("D2", "A1", ["D4", "F4", "A4"]),
    ("G1", "D2", ["G3", "Bb3", "D4"]), ("A1", "E2", ["A3", "C#4", "G4"]),
    ("D2", "A1", ["D4", "F4", "A4"]), ("Bb1", "F2", ["Bb3", "D4", "F4"]),
    ("G1", "D2", ["G3", "Bb3", "E4"]), ("A1", "E2", ["A3", "C#4", "G4"]),
]
TITLE_TUNE = [
    [("D5", 0, 1), ("A4", 1, 0.5), ("Bb4", 1.5, 0.5), ("A4", 2, 1), ("F4", 3, 1)],
    [("E4", 0, 0.5), ("F4", 0.5, 0.5), ("G4", 1, 0.5), ("A4", 1.5, 0.5), ("D5", 2, 2)],
    [("Bb4", 0, 1), ("G4", 1, 0.5), ("A4", 1.5, 0.5), ("Bb4", 2, 1), ("D5", 3, 1)],
    [("C#5", 0, 1.5), ("E5", 1.5, 0.5), ("A4", 2, 2)],
    [("D5", 0, 1), ("F5", 1, 0.5), ("E5", 1.5, 0.5), ("D5", 2, 1), ("A4", 3, 1)],
    [("Bb4", 0, 0.5), ("C5", 0.5, 0.5), ("D5", 1, 0.5), ("F5", 1.5, 0.5), ("F5", 2, 1), ("D5", 3, 1)],
    [("G4", 0, 0.5), ("Bb4", 0.5, 0.5), ("E5", 1, 1), ("D5", 2, 0.5), ("C#5", 2.5, 0.5), ("Bb4", 3, 1)],
    [("A4", 0, 1), ("E4", 1, 1), ("C#5", 2, 1), ("A4", 3, 1)],
]


def _celesta(freq, seconds):
    bell = mix(tone(freq, seconds + 0.4), gain(tone(freq * 2, seconds + 0.4), 0.35), gain(tone(freq * 4.01, seconds + 0.4), 0.1))
    return envelope(bell, 0.004, seconds + 0.35)


def title_music():
    beat = 0.5
    out = []
    for bar, (root, fifth, chord) in enumerate(TITLE_CHORDS):
        start = bar * 4 * beat
        for step in range(4):
            at = start + step * beat
            if step % 2 == 0:
                bass = root if step == 0 else fifth
                tuba = lowpass(tone(note_freq(bass), beat * 0.7, "saw"), 500)
                place(out, gain(envelope(tuba, 0.01, beat * 0.6, 0.05), 0.55), at)
            else:
                for name in chord:
                    organ = lowpass(tone(note_freq(name), beat * 0.4, "square"), 1500)
                    place(out, gain(envelope(organ, 0.005, beat * 0.3, 0.05), 0.07), at)
            tick = envelope(highpass(noise(0.04, 200 + bar * 4 + step), 4000), 0.001, 0.03)
            place(out, gain(tick, 0.12 if step % 2 else 0.05), at)
        for name, at, length in TITLE_TUNE[bar]:
            place(out, gain(_celesta(note_freq(name), length * beat), 0.3), start + at * beat)
    # A spooky theremin an octave up doubles the tune in the second half.
    for bar in range(4, 8):
        for name, at, length in TITLE_TUNE[bar]:
            voice = tone(note_freq(name), length * beat, "sine", (6, 0.35))
            place(out, gain(envelope(voice, 0.06, length * beat * 0.5, length * beat * 0.4), 0.12), bar * 2 + at * beat)
    write("title_music", normalize(_wrap(out, 16.0), 0.8))


def synthesise():
    footsteps()
    bonks()
    swoosh()
    knife()
    keypad()
    secret_sting()
    phone_ring()
    radio_loop()
    police_siren()
    customers()
    door()
    scream()
    ui_click()
    spray_hiss()
    title_music()


if __name__ == "__main__":
    synthesise()
