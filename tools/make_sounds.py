#!/usr/bin/env python3
"""Synthesizes one voice or music clip per character: assets/audio/<name>.wav,
16-bit mono at 22.05 kHz, exactly as long as cast_plan.py says.

    rivet    robot bleeps: pulse waves with pitch glides over a triangle bass
    trill    a sung "la-la" melody: a vibrato sawtooth through vowel formants
    bramble  a funky bass line with kick, snare and hats
    orin     FM bells climbing a whole-tone scale, a magic whoosh, echoes
    boxley   a DJ beat loop: four-on-the-floor, claps, hats, bass and chord stabs, a scratch
    petal    a soft "ooh" hum over a plucked string accompaniment, with chimes

and the UI's own sounds: assets/audio/ui_click.wav, the short soft click a
button answers a finger with.

Only the standard library; noise comes from a fixed-seed generator, so every
run writes the same bytes. Run from anywhere: python3 tools/make_sounds.py
"""

import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cast_plan import CAST, SAMPLE_RATE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SR = SAMPLE_RATE
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Noise:
    """A small linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def poly_blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def adsr(t, dur, a=0.01, d=0.08, s=0.7, r=0.08):
    """Envelope of a note held for `dur` seconds (release after it)."""
    if t < 0:
        return 0.0
    if t < a:
        return t / a
    if t < a + d:
        return 1.0 - (1.0 - s) * (t - a) / d
    if t < dur:
        return s
    if t < dur + r:
        return s * (1.0 - (t - dur) / r)
    return 0.0


class Biquad:
    """A band-pass (constant peak gain) or low-pass filter, retunable on the fly."""

    def __init__(self, kind="band"):
        self.kind = kind
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.b0 = self.b1 = self.b2 = self.a1 = self.a2 = 0.0

    def tune(self, freq, q):
        w = TAU * min(freq, SR * 0.45) / SR
        alpha = math.sin(w) / (2 * q)
        cw = math.cos(w)
        a0 = 1 + alpha
        if self.kind == "band":
            self.b0, self.b1, self.b2 = alpha / a0, 0.0, -alpha / a0
        elif self.kind == "high":
            self.b0, self.b1, self.b2 = (1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0
        else:
            self.b0, self.b1, self.b2 = (1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0
        self.a1, self.a2 = -2 * cw / a0, (1 - alpha) / a0
        return self

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


class Track:
    def __init__(self, seconds):
        self.n = int(round(seconds * SR))
        self.buf = [0.0] * self.n

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * SR))
        for k, v in enumerate(samples):
            i = i0 + k
            if 0 <= i < self.n:
                self.buf[i] += v * gain

    def echo(self, delay, feedback, mix):
        d = int(delay * SR)
        out = list(self.buf)
        for i in range(d, self.n):
            out[i] += out[i - d] * feedback
        self.buf = [a * (1 - mix) + b * mix for a, b in zip(self.buf, out)]

    def finish(self, peak=0.85, fade=0.006):
        # block DC (a one-pole high-pass at about 20 Hz), then normalise
        r = 1.0 - TAU * 20 / SR
        x1 = y1 = 0.0
        for i, v in enumerate(self.buf):
            y1 = v - x1 + r * y1
            x1 = v
            self.buf[i] = y1
        m = max(abs(v) for v in self.buf) or 1.0
        g = peak / m
        f = int(fade * SR)
        out = []
        for i, v in enumerate(self.buf):
            e = min(1.0, i / f, (self.n - 1 - i) / f) if f else 1.0
            out.append(max(-1.0, min(1.0, v * g * e)))
        return out


def tone(freq, dur, wave_="sine", env=None, glide=None, vibrato=(0.0, 0.0), duty=0.5, tail=0.1):
    """One oscillator note: returns samples for dur + tail seconds.
    glide: (target frequency, seconds) slides the pitch; env: f(t) -> amplitude."""
    env = env or (lambda t: adsr(t, dur))
    n = int((dur + tail) * SR)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = freq
        if glide:
            k = min(1.0, t / glide[1])
            f = freq * (glide[0] / freq) ** k
        if vibrato[0]:
            f *= 1 + vibrato[1] * math.sin(TAU * vibrato[0] * t)
        dt = f / SR
        if wave_ == "sine":
            v = math.sin(TAU * ph)
        elif wave_ == "triangle":
            v = 4 * abs(ph - 0.5) - 1
        elif wave_ == "saw":
            v = 2 * ph - 1 - poly_blep(ph, dt)
        else:  # pulse
            v = (1.0 if ph < duty else -1.0) + poly_blep(ph, dt) - poly_blep((ph - duty) % 1.0, dt)
            v -= 2 * duty - 1  # no DC
        out.append(v * env(t))
        ph = (ph + dt) % 1.0
    return out


def kick(dur=0.35):
    out, ph = [], 0.0
    for i in range(int(dur * SR)):
        t = i / SR
        f = 50 + 120 * math.exp(-t * 30)
        ph += f / SR
        out.append(math.sin(TAU * ph) * math.exp(-t * 9))
    return out


def snare(noise, dur=0.22, tone_hz=190, bright=3000):
    hp = Biquad("band").tune(bright, 0.7)
    out, ph = [], 0.0
    for i in range(int(dur * SR)):
        t = i / SR
        ph += tone_hz / SR
        v = 0.5 * hp(noise()) * math.exp(-t * 18) * 2.5 + 0.35 * math.sin(TAU * ph) * math.exp(-t * 30)
        out.append(v)
    return out


def clap(noise, dur=0.2):
    bp = Biquad("band").tune(1500, 1.2)
    out = []
    for i in range(int(dur * SR)):
        t = i / SR
        bursts = sum(math.exp(-max(0.0, t - o) * 80) if t >= o else 0.0 for o in (0.0, 0.011, 0.022))
        tail = math.exp(-t * 14)
        out.append(bp(noise()) * 3.0 * (0.6 * bursts + 0.5 * tail))
    return out


def hat(noise, dur=0.05, open_=False):
    hp = Biquad("high").tune(7000, 0.8)
    decay = 9 if open_ else 60
    return [hp(noise()) * math.exp(-(i / SR) * decay) for i in range(int(dur * SR))]


def pluck(freq, dur, noise, damping=0.996, bright=0.5):
    """A plucked string (Karplus-Strong)."""
    period = max(2, int(round(SR / freq)))
    line = [noise() * bright for _ in range(period)]
    out = []
    prev = 0.0
    for i in range(int(dur * SR)):
        j = i % period
        v = line[j]
        nxt = line[(j + 1) % period]
        line[j] = damping * 0.5 * (v + nxt)
        out.append(v)
        prev = v
    return out


def fm_bell(freq, dur, ratio=3.5, index=4.0, decay=2.5):
    out = []
    for i in range(int(dur * SR)):
        t = i / SR
        e = math.exp(-t * decay)
        mod = index * e * math.sin(TAU * freq * ratio * t)
        out.append(math.sin(TAU * freq * t + mod) * e * min(1.0, t / 0.003))
    return out


def sung(notes, vowel_formants, consonant_formants, noise, voice="saw", vib=(5.5, 0.012), consonant=0.05):
    """A sung line: notes are (start, dur, midi). Each syllable starts on a consonant
    (its formants, a dip in level) and opens into the vowel."""
    end = max(s + d for s, d, _ in notes) + 0.3
    n = int(end * SR)
    filters = [Biquad("band") for _ in vowel_formants]
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        cur = None
        for s, d, m in notes:
            if s <= t < s + d + 0.12:
                cur = (s, d, m)
        if cur is None:
            out[i] = 0.0
            for f in filters:
                f(0.0)
            continue
        s, d, m = cur
        lt = t - s
        f0 = midi(m) * (1 + vib[1] * math.sin(TAU * vib[0] * t) * min(1.0, lt / 0.15))
        dt = f0 / SR
        if voice == "saw":
            src = 2 * ph - 1 - poly_blep(ph, dt)
        else:
            src = 4 * abs(ph - 0.5) - 1
        src += 0.03 * noise()
        ph = (ph + dt) % 1.0
        k = min(1.0, lt / consonant)
        if i % 16 == 0:
            for f, (fv, qv), (fc, qc) in zip(filters, vowel_formants, consonant_formants):
                f.tune(fc + (fv - fc) * k, qc + (qv - qc) * k)
        amp = (0.35 + 0.65 * k) * adsr(lt, d, 0.02, 0.1, 0.85, 0.12)
        out[i] = sum(f(src) * g for f, g in zip(filters, (1.0, 0.6, 0.25))) * amp
    return out


# ---------------------------------------------------------------- the clips


def rivet(length):
    tr = Track(length)
    beat = 0.4  # 150 bpm
    melody = [  # (beat, beats, midi, glide-to)
        (0, 0.5, 72, None), (0.5, 0.5, 76, None), (1, 0.5, 79, None), (1.5, 1, 84, 88),
        (3, 0.5, 81, None), (3.5, 0.5, 79, None), (4, 0.5, 76, None), (4.5, 1, 72, 67),
        (6, 0.25, 84, None), (6.25, 0.25, 84, None), (6.5, 0.5, 83, None), (7, 0.5, 79, None),
        (7.5, 1.5, 76, 91),
        (9.5, 0.5, 79, None), (10, 0.5, 76, None), (10.5, 1.5, 72, 60),
    ]
    for b, l, m, g in melody:
        dur = l * beat * 0.85
        glide = (midi(g), dur) if g else None
        tr.add(b * beat, tone(midi(m), dur, "pulse", duty=0.25, glide=glide,
                              env=lambda t, d=dur: adsr(t, d, 0.005, 0.05, 0.6, 0.05)), 0.32)
    bass = [(0, 48), (1, 55), (2, 52), (3, 55), (4, 45), (5, 52), (6, 50), (7, 55), (8, 48), (9, 55), (10, 43)]
    for b, m in bass:
        tr.add(b * beat, tone(midi(m), beat * 0.7, "triangle",
                              env=lambda t: adsr(t, beat * 0.7, 0.005, 0.1, 0.5, 0.05)), 0.45)
    # little computer chirps between phrases
    for b in (2.5, 5.5, 9.0):
        tr.add(b * beat, tone(midi(96), 0.06, "sine", glide=(midi(103), 0.06),
                              env=lambda t: adsr(t, 0.06, 0.002, 0.02, 0.8, 0.02)), 0.25)
    tr.echo(0.3, 0.25, 0.25)
    return tr.finish()


def trill(length):
    tr = Track(length)
    noise = Noise(7)
    e = 0.18  # an eighth note at about 167 bpm
    line = [(0, 1, 74), (1, 1, 76), (2, 2, 78), (4, 1, 81), (5, 1, 78), (6, 2, 76),
            (8, 1, 74), (9, 1, 78), (10, 1, 81), (11, 1, 83), (12, 3, 86),
            (16, 1, 83), (17, 1, 81), (18, 1, 78), (19, 1, 76), (20, 4, 74)]
    notes = [(s * e, d * e * 0.92, m) for s, d, m in line]
    vowel = [(900, 6.0), (1450, 8.0), (2900, 10.0)]  # "ah" of a small, bright voice
    cons = [(380, 5.0), (1700, 8.0), (3000, 10.0)]   # the "l"
    tr.add(0.0, sung(notes, vowel, cons, noise, "saw", (6.0, 0.015)), 1.0)
    # plucked chords under the tune
    for s, root in ((0, 62), (8, 66), (16, 59)):
        for k, m in enumerate((root, root + 4, root + 7)):
            tr.add(s * e + 0.015 * k, pluck(midi(m), 1.4, noise, 0.995, 0.35), 0.25)
    return tr.finish()


def bramble(length):
    tr = Track(length)
    noise = Noise(11)
    beat = 0.5  # 120 bpm, a bar and a half
    for b in (0, 1.5, 2, 3.5, 4, 5.5):
        tr.add(b * beat, kick(), 0.9)
    for b in (1, 3, 5):
        tr.add(b * beat, snare(noise), 0.55)
    for k in range(12):
        tr.add(k * beat / 2, hat(noise, 0.05), 0.18 if k % 2 else 0.12)
    bass = [(0, 0.5, 40), (0.75, 0.25, 40), (1, 0.5, 43), (1.5, 0.5, 45), (2, 0.5, 40), (2.75, 0.25, 52),
            (3, 0.5, 50), (3.5, 0.5, 47), (4, 0.75, 45), (5, 0.5, 43), (5.5, 0.5, 47)]
    lp = Biquad("low").tune(900, 1.8)
    bass_track = Track(length)
    for b, l, m in bass:
        d = l * beat * 0.9
        bass_track.add(b * beat, tone(midi(m), d, "saw", env=lambda t, d=d: adsr(t, d, 0.005, 0.08, 0.6, 0.04)))
    tr.add(0.0, [lp(v) for v in bass_track.buf], 0.7)
    # a bright whistle riff on top
    for b, l, m in ((0.5, 0.25, 76), (0.75, 0.25, 79), (1, 0.5, 81), (2.5, 0.25, 79), (2.75, 0.25, 76),
                    (3, 0.5, 74), (4.5, 0.25, 76), (4.75, 0.25, 79), (5, 0.75, 83)):
        d = l * beat * 0.9
        tr.add(b * beat, tone(midi(m), d, "triangle", vibrato=(6, 0.01),
                              env=lambda t, d=d: adsr(t, d, 0.01, 0.05, 0.7, 0.05)), 0.22)
    return tr.finish()


def orin(length):
    tr = Track(length)
    noise = Noise(23)
    # climbing a whole-tone scale, then a shimmering chord
    for k, m in enumerate((62, 64, 66, 68, 70, 72, 74, 76)):
        tr.add(0.1 + k * 0.22, fm_bell(midi(m), 1.6, 3.5, 3.0, 2.2), 0.35)
    for k, m in enumerate((74, 78, 82, 86)):
        tr.add(2.0 + k * 0.04, fm_bell(midi(m), 2.8, 1.4, 2.0, 1.1), 0.3)
    # a low drone that swells under the spell
    tr.add(0.0, tone(midi(38), 4.4, "triangle", vibrato=(0.5, 0.004),
                     env=lambda t: min(1.0, t / 1.2) * (1 - max(0.0, t - 3.6) / 0.8)), 0.3)
    # the whoosh of the spin: noise through a sweeping band-pass
    bp = Biquad("band")
    wh = []
    for i in range(int(2.2 * SR)):
        t = i / SR
        if i % 32 == 0:
            bp.tune(300 + 3500 * math.sin(math.pi * t / 2.2) ** 2, 3.0)
        wh.append(bp(noise()) * math.sin(math.pi * t / 2.2) ** 2)
    tr.add(1.2, wh, 0.9)
    # sparkles at the end
    for k, m in enumerate((98, 101, 103, 106, 110)):
        tr.add(3.6 + k * 0.11, fm_bell(midi(m), 0.9, 2.0, 1.0, 5.0), 0.15)
    tr.echo(0.27, 0.4, 0.35)
    return tr.finish()


def boxley(length):
    tr = Track(length)
    noise = Noise(42)
    beat = 0.5  # 120 bpm: three bars make a seamless loop
    bars = 3
    for k in range(bars * 4):
        tr.add(k * beat, kick(0.3), 1.0)
        if k % 2 == 1:
            tr.add(k * beat, clap(noise), 0.5)
    for k in range(bars * 8):
        open_ = k % 2 == 1
        tr.add(k * beat / 2, hat(noise, 0.12 if open_ else 0.04, open_), 0.16 if open_ else 0.1)
    # bass on the off-beats, chord stabs answering
    lp = Biquad("low").tune(700, 2.5)
    bass = Track(length)
    roots = [45, 45, 48, 43, 45, 45, 50, 52, 45, 45, 48, 43]
    for k, r in enumerate(roots):
        for off in (0.5, 0.75):
            d = beat * 0.2
            bass.add(k * beat + off * beat, tone(midi(r), d, "saw",
                                                 env=lambda t, d=d: adsr(t, d, 0.003, 0.05, 0.7, 0.03)))
    tr.add(0.0, [lp(v) for v in bass.buf], 0.8)
    chords = Track(length)
    for bar in range(bars):
        chord = (57, 60, 64, 67) if bar != 1 else (55, 59, 62, 65)
        for b in (1.5, 3.5):
            d = 0.12
            for m in chord:
                chords.add(bar * 4 * beat + b * beat, tone(midi(m), d, "saw",
                                                           env=lambda t, d=d: adsr(t, d, 0.004, 0.06, 0.4, 0.05)))
    lp2 = Biquad("low").tune(2200, 1.2)
    tr.add(0.0, [lp2(v) for v in chords.buf], 0.2)
    # a record scratch at the end of the second bar
    bp = Biquad("band")
    sc = []
    for i in range(int(0.4 * SR)):
        t = i / SR
        if i % 16 == 0:
            bp.tune(800 + 700 * math.sin(TAU * 7 * t), 4.0)
        sc.append(bp(noise()) * abs(math.sin(TAU * 7 * t)) * 2.5)
    tr.add(7.5 * beat, sc, 0.5)
    return tr.finish(peak=0.8, fade=0.002)


def petal(length):
    tr = Track(length)
    noise = Noise(5)
    q = 0.6  # a quarter note at 100 bpm
    line = [(0, 1, 72), (1, 0.5, 74), (1.5, 0.5, 76), (2, 1.5, 79), (3.5, 0.5, 76), (4, 1.6, 72)]
    notes = [(0.05 + s * q, d * q * 0.95, m) for s, d, m in line]
    vowel = [(420, 5.0), (850, 7.0), (2600, 9.0)]  # a round "oo"
    cons = [(300, 4.0), (700, 6.0), (2400, 8.0)]   # a soft "m"
    tr.add(0.0, sung(notes, vowel, cons, noise, "triangle", (5.0, 0.01), 0.08), 1.4)
    for k, m in enumerate((60, 64, 67, 72, 67, 64, 60, 64)):
        tr.add(k * q / 2 + 0.05, pluck(midi(m), 1.2, noise, 0.994, 0.4), 0.35)
    for s, m in ((1.2, 96), (2.4, 100), (3.0, 103)):
        tr.add(s, tone(midi(m), 0.05, "sine", env=lambda t: math.exp(-t * 10), tail=0.4), 0.08)
    return tr.finish()


def ui_click():
    """A 40 ms click: a falling wooden "tock" over a very short bright tick,
    quiet in the lows so it stays out of the way of a song playing."""
    seconds = 0.04
    tr = Track(seconds)
    tr.add(0.0, tone(1500, seconds, "sine", env=lambda t: math.exp(-t * 140), glide=(900, 0.03),
                     tail=0.0))
    tr.add(0.0, tone(3100, 0.01, "triangle", env=lambda t: math.exp(-t * 600), tail=0.0), 0.35)
    noise = Noise(19)
    tr.add(0.0, [noise() * math.exp(-i / SR * 900) for i in range(int(0.006 * SR))], 0.3)
    return tr.finish(peak=0.8, fade=0.001)


UI_SOUNDS = {"ui_click": ui_click}

CLIPS = {"rivet": rivet, "trill": trill, "bramble": bramble, "orin": orin, "boxley": boxley, "petal": petal}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples))


def main():
    out_dir = os.path.join(ROOT, "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    only = sys.argv[1:]
    for plan in CAST:
        name = plan["name"]
        if only and name not in only:
            continue
        samples = CLIPS[name](plan["audioLength"])
        assert len(samples) == int(round(plan["audioLength"] * SR))
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        with wave.open(path, "rb") as w:
            seconds = w.getnframes() / w.getframerate()
        print("%-8s %.3f s  %d bytes" % (name, seconds, os.path.getsize(path)))
    for name, make in UI_SOUNDS.items():
        if only and name not in only:
            continue
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, make())
        print("%-8s %d bytes" % (name, os.path.getsize(path)))


if __name__ == "__main__":
    main()
