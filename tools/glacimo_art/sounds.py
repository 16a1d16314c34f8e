"""The game's sounds, synthesised: mono, 22050 Hz, 16-bit PCM WAV.

Effects are short enveloped tones, chimes and filtered noise. The music is a
gentle music-box loop whose length is a whole number of bars and whose every
note has died away before the loop point, so it repeats without a click.
"""
import functools
import io
import math
import random
import struct
import wave

RATE = 22050


def _wav(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))
    return buf.getvalue()


def _silence(seconds):
    return [0.0] * int(seconds * RATE)


def _mix_into(track, start, sound, gain=1.0):
    i0 = int(start * RATE)
    for i, s in enumerate(sound):
        if i0 + i < len(track):
            track[i0 + i] += s * gain


def _envelope(n, attack, decay_rate):
    a = max(1, int(attack * RATE))
    return [(i / a if i < a else 1.0) * math.exp(-decay_rate * max(0, i - a) / RATE) for i in range(n)]


def _fade_tail(sound, seconds=0.01):
    """Ends a sound at exactly zero so that it never clicks when cut."""
    n = min(len(sound), int(seconds * RATE))
    for i in range(n):
        sound[len(sound) - n + i] *= 1 - (i + 1) / n
    return sound


def tone(freq, seconds, decay=6.0, attack=0.004, harmonics=((1, 1.0),), vibrato=0.0, slide=0.0):
    """A note with an exponential decay; slide bends the pitch by that many Hz over its length."""
    n = int(seconds * RATE)
    env = _envelope(n, attack, decay)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq + slide * t / seconds + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += 2 * math.pi * f / RATE
        out.append(env[i] * sum(a * math.sin(k * phase) for k, a in harmonics))
    return _fade_tail(out)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
SOFT = ((1, 1.0), (2, 0.15))
SQUARE_ISH = ((1, 1.0), (3, 0.3), (5, 0.15), (7, 0.08))


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


def noise(seconds, seed, decay=10.0, smooth=0.6):
    """Filtered noise burst (a one-pole low-pass; smooth near 1 is darker)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = _envelope(n, 0.003, decay)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y * env[i])
    return _fade_tail(out)


def _normalise(sound, peak):
    top = max(abs(s) for s in sound) or 1.0
    return [s * peak / top for s in sound]


def sequence(notes, total, voice=BELL, decay=7.0, peak=0.7):
    """notes: (start seconds, semitones from A4, length seconds)."""
    track = _silence(total)
    for start, pitch, length in notes:
        _mix_into(track, start, tone(note_freq(pitch), length, decay, harmonics=voice))
    return _normalise(track, peak)


def icecream_produce():
    # A soft "plop" with a little upward blip.
    track = _silence(0.22)
    _mix_into(track, 0.0, tone(300, 0.16, decay=22, slide=380, harmonics=SOFT))
    _mix_into(track, 0.05, tone(note_freq(15), 0.15, decay=25, harmonics=BELL), 0.35)
    return _normalise(track, 0.6)


def buy_success():
    return sequence([(0.0, 3, 0.5), (0.09, 7, 0.5), (0.18, 10, 0.5), (0.27, 15, 0.7)], 1.0)


def buy_fail():
    track = _silence(0.5)
    _mix_into(track, 0.0, tone(note_freq(-5), 0.22, decay=9, harmonics=SQUARE_ISH, slide=-20))
    _mix_into(track, 0.2, tone(note_freq(-9), 0.3, decay=8, harmonics=SQUARE_ISH, slide=-30))
    return _normalise(track, 0.55)


def new_level():
    notes = [(0.0, 0, 0.4), (0.1, 4, 0.4), (0.2, 7, 0.4), (0.3, 12, 0.9), (0.3, 16, 0.9), (0.3, 19, 0.9)]
    track = sequence(notes, 1.3)
    sparkle = sequence([(0.55 + i * 0.08, 24 + (i % 3) * 3, 0.3) for i in range(5)], 1.3, decay=14, peak=0.25)
    return _normalise([a + b for a, b in zip(track, sparkle)], 0.7)


def menu_change():
    track = _silence(0.16)
    _mix_into(track, 0.0, tone(note_freq(14), 0.12, decay=30, harmonics=SOFT))
    _mix_into(track, 0.0, noise(0.03, 5, decay=80, smooth=0.2), 0.3)
    return _normalise(track, 0.5)


def alarm_machine():
    # Two-tone siren beeps: the machine is jammed.
    track = _silence(1.2)
    for i in range(4):
        pitch = 5 if i % 2 == 0 else 0
        _mix_into(track, i * 0.3, tone(note_freq(pitch), 0.25, decay=3, harmonics=SQUARE_ISH))
    return _normalise(track, 0.55)


def alarm_chimney():
    # Puffs of smoke: low noise bursts over a falling horn.
    track = _silence(1.2)
    _mix_into(track, 0.0, tone(220, 1.1, decay=1.5, harmonics=SQUARE_ISH, slide=-70, vibrato=4))
    for i in range(3):
        _mix_into(track, 0.1 + i * 0.35, noise(0.3, 20 + i, decay=9, smooth=0.85), 1.6)
    return _normalise(track, 0.55)


def alarm_water():
    # A hissing leak with dripping blips.
    track = _silence(1.2)
    _mix_into(track, 0.0, noise(1.15, 31, decay=1.2, smooth=0.05), 0.5)
    for i in range(4):
        _mix_into(track, 0.08 + i * 0.28, tone(900 + i * 60, 0.12, decay=30, slide=500, harmonics=SOFT))
    return _normalise(track, 0.5)


def alarm_battery():
    # Power running down: a pulsing tone that sinks.
    track = _silence(1.2)
    for i in range(3):
        _mix_into(track, i * 0.38, tone(note_freq(-2 - i * 3), 0.32, decay=6, harmonics=SOFT, vibrato=12))
    return _normalise(track, 0.55)


BARS = 4
BEAT = 0.5            # 120 beats a minute, four beats a bar: 8 s loop
MELODY = (            # (beat, semitones from A4, beats)
    (0, 3, 1), (1, 7, 1), (2, 10, 1), (3, 7, 1),
    (4, 5, 1), (5, 8, 1), (6, 12, 2),
    (8, 10, 1), (9, 7, 1), (10, 3, 1), (11, 5, 1),
    (12, 7, 1.5), (13.5, 5, 0.5), (14, 3, 1.5),
)
BASS = ((0, -18), (4, -16), (8, -21), (12, -14))  # one note a bar


def background_music():
    total = BARS * 4 * BEAT
    track = _silence(total)
    for beat, pitch, beats in MELODY:
        # Every note must fade out before the loop point.
        length = min(beats * BEAT + 0.6, total - beat * BEAT)
        _mix_into(track, beat * BEAT, tone(note_freq(pitch), length, decay=3.5, harmonics=BELL), 0.5)
    for beat, pitch in BASS:
        length = min(4 * BEAT, total - beat * BEAT)
        _mix_into(track, beat * BEAT, tone(note_freq(pitch), length, decay=1.8, attack=0.02, harmonics=SOFT), 0.45)
        for k in (1, 2, 3):
            _mix_into(track, (beat + k) * BEAT, tone(note_freq(pitch + 19), BEAT, decay=8, harmonics=SOFT), 0.12)
    return _normalise(track, 0.5)


@functools.lru_cache(maxsize=None)
def all_sounds():
    return (
        ("background.wav", _wav(background_music())),
        ("broken_mach_1.wav", _wav(alarm_machine())),
        ("broken_mach_2.wav", _wav(alarm_chimney())),
        ("broken_mach_3.wav", _wav(alarm_water())),
        ("broken_mach_4.wav", _wav(alarm_battery())),
        ("buy_fail.wav", _wav(buy_fail())),
        ("buy_success.wav", _wav(buy_success())),
        ("icecream_produce.wav", _wav(icecream_produce())),
        ("menu_change.wav", _wav(menu_change())),
        ("new_level.wav", _wav(new_level())),
    )
