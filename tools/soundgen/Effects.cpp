/*
 * Synthesises each sound effect by adding layers into one Mono buffer: sliding oscillator tones,
 * filtered noise bursts and whole instrument notes. A layer has its own start time and grows the
 * buffer when it runs past the end, so the effect lasts as long as its latest-ending layer.
 * makeEffects gathers the finished buffers with their file names and normalises each one once all
 * its layers are in. Noise seeds are fixed numbers, which keeps the output the same from run to
 * run.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Instrument.h"

namespace soundgen {

namespace {

// The effects fill this with designated initialisers, which C++ requires in declaration order, so
// reordering fields breaks those calls. from must not be zero, because the slide divides by it.
struct Tone {
    double start = 0, length = 0.1;
    double from = 440, to = 440;  // Hz, exponential slide
    Wave wave = Wave::SINE;
    double gain = 0.5, attack = 0.002;
    double tau = 0;  // exponential decay time, 0 = flat
    double duty = 0.5;
    double vibrato = 0, vibratoRate = 8;  // semitones, Hz
};

// Short fades at both ends keep every layer free of clicks.
double edges(double t, double length, double attack) {
    // A zero attack skips the division and starts at full level.
    const double in = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The last 4 ms fall linearly to zero: with a length of 0.1, t = 0.098 gives 0.5. The max
    // below turns a t past the end into silence instead of a negative gain.
    const double out = std::min(1.0, (length - t) / 0.004);
    return in * std::max(0.0, out);
}

// Only ever grows the buffer, padding with silence, so layers already mixed stay intact.
void ensure(Mono& out, double seconds) {
    const std::size_t n = toFrames(seconds);
    if (out.size() < n) out.resize(n, 0.0f);
}

void addTone(Mono& out, const Tone& tone) {
    ensure(out, tone.start + tone.length);
    Oscillator osc(tone.wave, tone.duty);
    const std::size_t first = toFrames(tone.start), n = toFrames(tone.length);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Equal times give equal pitch ratios: 1000 to 250 Hz passes 500 Hz halfway. When from
        // equals to, the factor stays 1.
        double f = tone.from * std::pow(tone.to / tone.from, t / tone.length);
        // Dividing by 12 turns semitones into octaves; a vibrato of 0.6 swings the frequency by
        // about 3.5 percent each way.
        if (tone.vibrato > 0) f *= std::pow(2.0, tone.vibrato * std::sin(2 * PI * tone.vibratoRate * t) / 12.0);
        double env = edges(t, tone.length, tone.attack);
        // The level drops to about 37 percent after each tau. The edge fade still applies, so a
        // slow decay also ends at zero.
        if (tone.tau > 0) env *= std::exp(-t / tone.tau);
        out[first + i] += static_cast<float>(tone.gain * env * osc.next(f));
    }
}

// Uses the same initialiser order rule as Tone, and lowFrom must not be zero since the sweep
// divides by it.
struct Burst {
    double start = 0, length = 0.05;
    double gain = 0.5, attack = 0.001, tau = 0.02;
    double lowFrom = 8000, lowTo = 8000;  // low-pass sweep, Hz
    double high = 0;                      // high-pass, Hz (0 = none)
    std::uint32_t seed = 1;
};

void addNoise(Mono& out, const Burst& b) {
    ensure(out, b.start + b.length);
    Noise noise(b.seed);
    LowPass lp(b.lowFrom);
    // The 1.0 only gives the constructor a value; the filter isn't run when high is 0.
    HighPass hp(b.high > 0 ? b.high : 1.0);
    const std::size_t first = toFrames(b.start), n = toFrames(b.length);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The cutoff moves once every 32 samples, which spares a pow per sample. The first pass
        // sets lowFrom, and a sweep from 500 to 3500 Hz stands near 1323 Hz halfway.
        if (i % 32 == 0) lp.setCutoff(b.lowFrom * std::pow(b.lowTo / b.lowFrom, t / b.length));
        float s = lp.process(noise.next());
        if (b.high > 0) s = hp.process(s);
        double env = edges(t, b.length, b.attack);
        if (b.tau > 0) env *= std::exp(-t / b.tau);
        out[first + i] += static_cast<float>(b.gain * env * s);
    }
}

// Gain and velocity are both 1 inside the instrument, so the gain argument alone sets the level.
// The note is rendered before the buffer grows because renderNote decides how long its tail is.
void addNote(Mono& out, double start, Voice voice, double freq, double hold, double decay, float gain) {
    Instrument inst;
    inst.voice = voice;
    inst.decay = decay;
    inst.gain = 1.0;
    const Mono note = renderNote(inst, freq, hold, 1.0f, 7u);
    ensure(out, start + static_cast<double>(note.size()) / SAMPLE_RATE);
    const std::size_t first = toFrames(start);
    for (std::size_t i = 0; i < note.size(); ++i) out[first + i] += gain * note[i];
}

// Pass only spellings noteFrequency accepts: its result isn't checked, and addTone divides by the
// frequency.
double hz(const char* note) {
    double f = 0;
    noteFrequency(note, f);
    return f;
}

Mono button() {
    Mono m;
    addTone(m, {.length = 0.06, .from = 1900, .to = 1500, .gain = 0.7, .attack = 0.0005, .tau = 0.012});
    addTone(m, {.length = 0.03, .from = 3800, .to = 3000, .wave = Wave::TRIANGLE, .gain = 0.2, .attack = 0.0005, .tau = 0.005});
    addNoise(m, {.length = 0.01, .gain = 0.35, .tau = 0.002, .high = 3000, .seed = 11});
    return m;
}

Mono pushPanel() {
    Mono m;
    // The whoosh of the panel sliding in, then the knock as it lands.
    addNoise(m, {.length = 0.32, .gain = 0.9, .attack = 0.2, .tau = 0.25, .lowFrom = 500, .lowTo = 3500, .high = 200, .seed = 21});
    // The knock starts 40 ms before the whoosh ends at 0.32, so the two overlap; this layer sets
    // the total of 0.53 seconds.
    addTone(m, {.start = 0.28, .length = 0.25, .from = 170, .to = 80, .gain = 0.9, .attack = 0.001, .tau = 0.06});
    addTone(m, {.start = 0.28, .length = 0.08, .from = 640, .to = 560, .gain = 0.35, .attack = 0.0005, .tau = 0.015});
    return m;
}

Mono coins() {
    Mono m;
    // The classic two-note ring, with a sine an octave up as its shimmer.
    addTone(m, {.length = 0.07, .from = hz("B5"), .to = hz("B5"), .wave = Wave::SQUARE, .gain = 0.25, .attack = 0.001});
    addTone(m, {.start = 0.07, .length = 0.45, .from = hz("E6"), .to = hz("E6"), .wave = Wave::SQUARE, .gain = 0.25, .attack = 0.001, .tau = 0.13});
    // A shorter tau than the square's makes the shimmer fade first.
    addTone(m, {.start = 0.07, .length = 0.45, .from = hz("E7"), .to = hz("E7"), .gain = 0.15, .attack = 0.001, .tau = 0.09});
    return m;
}

Mono jump() {
    Mono m;
    addTone(m, {.length = 0.3, .from = 260, .to = 1000, .wave = Wave::PULSE, .gain = 0.4, .attack = 0.004, .tau = 0.12, .duty = 0.25});
    // Both layers slide by the same ratio, so this one stays an octave above throughout: 510 and
    // 1020 Hz at the halfway point.
    addTone(m, {.length = 0.3, .from = 520, .to = 2000, .gain = 0.2, .attack = 0.004, .tau = 0.1});
    return m;
}

Mono fire() {
    Mono m;
    addTone(m, {.length = 0.16, .from = 1500, .to = 230, .wave = Wave::SQUARE, .gain = 0.35, .attack = 0.001, .tau = 0.06});
    addTone(m, {.length = 0.12, .from = 900, .to = 180, .wave = Wave::TRIANGLE, .gain = 0.4, .attack = 0.001, .tau = 0.05});
    addNoise(m, {.length = 0.06, .gain = 0.4, .tau = 0.015, .high = 2000, .seed = 31});
    return m;
}

Mono getProp() {
    Mono m;
    // A quick run up the pentatonic scale; the top note rings.
    const char* notes[] = {"C6", "D6", "E6", "G6", "A6", "C7"};
    for (int i = 0; i < 6; ++i) {
        // Notes start 50 ms apart but last 90 ms, so neighbours overlap by 40 ms. The last starts
        // at 0.25 and ends at 0.65.
        const double start = i * 0.05;
        const bool last = i == 5;
        addTone(m, {.start = start, .length = last ? 0.4 : 0.09, .from = hz(notes[i]), .to = hz(notes[i]),
                    .wave = Wave::TRIANGLE, .gain = 0.4, .attack = 0.002, .tau = last ? 0.14 : 0.05});
        addTone(m, {.start = start, .length = last ? 0.4 : 0.09, .from = 2 * hz(notes[i]), .to = 2 * hz(notes[i]),
                    .gain = 0.12, .attack = 0.002, .tau = 0.04});
    }
    return m;
}

Mono grant() {
    Mono m;
    // Warm bells rising over a soft swell: health flowing back.
    const char* notes[] = {"G5", "C6", "E6", "G6"};
    for (int i = 0; i < 4; ++i) addNote(m, i * 0.09, Voice::BELL, hz(notes[i]), 0.1, 0.6, 0.35f);
    // The slow 0.15 second attack makes this a swell instead of another strike; it climbs one
    // octave under the bells.
    addTone(m, {.length = 0.6, .from = 392, .to = 784, .wave = Wave::TRIANGLE, .gain = 0.2, .attack = 0.15, .tau = 0.3, .vibrato = 0.15, .vibratoRate = 6});
    return m;
}

Mono die() {
    Mono m;
    const char* notes[] = {"G5", "E5", "C5"};
    for (int i = 0; i < 3; ++i)
        addTone(m, {.start = i * 0.13, .length = 0.12, .from = hz(notes[i]), .to = hz(notes[i]), .wave = Wave::SQUARE,
                    .gain = 0.3, .attack = 0.003, .tau = 0.1});
    // A wobbling fall to finish.
    addTone(m, {.start = 0.42, .length = 1.0, .from = hz("A4"), .to = hz("A2"), .wave = Wave::SQUARE, .gain = 0.3,
                .attack = 0.005, .tau = 0.33, .vibrato = 0.6, .vibratoRate = 9});
    // Falls two octaves along with the square, an octave below it, but without vibrato, so the
    // bass stays steady under the wobble.
    addTone(m, {.start = 0.42, .length = 1.0, .from = hz("A3"), .to = hz("A1"), .wave = Wave::TRIANGLE, .gain = 0.35,
                .attack = 0.005, .tau = 0.33});
    return m;
}

Mono kill() {
    Mono m;
    // A pop: a sine that drops fast, a click, and a tiny sparkle after it.
    addTone(m, {.length = 0.1, .from = 1000, .to = 130, .gain = 0.9, .attack = 0.0008, .tau = 0.04});
    addNoise(m, {.length = 0.015, .gain = 0.5, .tau = 0.003, .high = 1200, .seed = 41});
    // Starts at 0.06, when the pop has decayed to about a fifth of its level.
    addTone(m, {.start = 0.06, .length = 0.12, .from = hz("E6"), .to = hz("A6"), .wave = Wave::TRIANGLE, .gain = 0.25, .attack = 0.002, .tau = 0.04});
    return m;
}

Mono bossDie() {
    Mono m;
    // The blast, its rumble and a gong, then crackles that die away.
    addTone(m, {.length = 1.0, .from = 90, .to = 32, .gain = 0.9, .attack = 0.002, .tau = 0.35});
    addNoise(m, {.length = 1.6, .gain = 1.0, .attack = 0.003, .tau = 0.45, .lowFrom = 2500, .lowTo = 300, .seed = 51});
    addNote(m, 0.0, Voice::BELL, hz("A2"), 0.2, 1.8, 0.3f);
    const double at[] = {0.35, 0.7, 1.05, 1.35};
    // Each crackle is quieter than the one before, 0.55 down to 0.25, and has its own seed so the
    // four don't repeat the same noise.
    for (int i = 0; i < 4; ++i)
        addNoise(m, {.start = at[i], .length = 0.4, .gain = 0.55 - 0.1 * i, .attack = 0.002, .tau = 0.1,
                     .lowFrom = 3000, .lowTo = 800, .seed = 52u + static_cast<std::uint32_t>(i)});
    addTone(m, {.start = 0.1, .length = 1.4, .from = 600, .to = 90, .wave = Wave::SAW, .gain = 0.12, .attack = 0.05, .tau = 0.6});
    return m;
}

}  // namespace

std::vector<Effect> makeEffects() {
    std::vector<Effect> fx = {
        {"effect_button.wav", button()},     {"effect_push_panel.wav", pushPanel()},
        {"effect_coins.mp3", coins()},       {"effect_jump.wav", jump()},
        {"effect_fire.wav", fire()},         {"effect_get_prop.wav", getProp()},
        {"effect_grant.wav", grant()},       {"effect_die.wav", die()},
        {"effect_kill.wav", kill()},         {"effect_boss_die.wav", bossDie()},
    };
    // Layers add up without a limit, so the level is settled here, once per effect, and not in the
    // add functions.
    for (auto& e : fx) normalise(e.samples, 0.7f);
    return fx;
}

}  // namespace soundgen
