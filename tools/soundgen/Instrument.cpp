/*
 * Renders one note at a time into a fresh mono buffer. renderNote picks a renderer by voice, and
 * that renderer chooses the buffer length, including any tail after note-off; gain and velocity
 * are then applied in one place. Nothing carries over between calls, so equal arguments, seed
 * included, give equal samples. Pan and echo are not used here; the code that mixes the notes has
 * to apply them.
 */
#include "tools/soundgen/Instrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace soundgen {

// Matching is exact and case-sensitive. voice is left unchanged on failure, and a new Voice needs
// a row here before a score can name it.
bool parseVoice(const std::string& name, Voice& voice, std::string& error) {
    static const std::pair<const char*, Voice> NAMES[] = {
        {"sine", Voice::SINE},   {"triangle", Voice::TRIANGLE}, {"square", Voice::SQUARE},
        {"saw", Voice::SAW},     {"pulse", Voice::PULSE},       {"pluck", Voice::PLUCK},
        {"flute", Voice::FLUTE}, {"bell", Voice::BELL},         {"kick", Voice::KICK},
        {"snare", Voice::SNARE}, {"hat", Voice::HAT},           {"wood", Voice::WOOD},
        {"tom", Voice::TOM},
    };
    for (const auto& [n, v] : NAMES) {
        if (name == n) {
            voice = v;
            return true;
        }
    }
    error = "unknown voice '" + name + "'";
    return false;
}

// renderNote uses this to route to renderDrum. A drum voice listed here but lacking its own case
// there would sound as a tom.
bool isPercussion(Voice voice) {
    return voice == Voice::KICK || voice == Voice::SNARE || voice == Voice::HAT || voice == Voice::WOOD ||
           voice == Voice::TOM;
}

namespace {

// Returns a factor for the frequency. Vibrato and glide are added up in semitones and converted
// once at the end.
double vibratoFactor(const Instrument& inst, double t) {
    if (inst.vibrato <= 0 && inst.glide == 0) return 1.0;
    double semis = 0.0;
    if (inst.vibrato > 0 && t > inst.vibratoDelay) {
        // The depth grows over 0.3 seconds so the pitch doesn't lurch when the delay ends: with a
        // delay of 0.15, half depth is reached at t = 0.3.
        const double fadeIn = std::min(1.0, (t - inst.vibratoDelay) / 0.3);
        semis += inst.vibrato * fadeIn * std::sin(2.0 * PI * inst.vibratoRate * t);
    }
    // A glide of 3 starts three semitones low, at 0.84 of the pitch, and is still 1.1 semitones
    // short after 30 ms. A negative glide comes down from above.
    if (inst.glide != 0) semis -= inst.glide * std::exp(-t / 0.03);
    return std::pow(2.0, semis / 12.0);
}

Wave waveOf(Voice v) {
    switch (v) {
    case Voice::TRIANGLE: return Wave::TRIANGLE;
    case Voice::SQUARE: return Wave::SQUARE;
    case Voice::SAW: return Wave::SAW;
    case Voice::PULSE: return Wave::PULSE;
    default: return Wave::SINE;
    }
}

Mono renderTonal(const Instrument& inst, double freq, double hold) {
    Mono out(toFrames(inst.env.length(hold)));
    Oscillator a(waveOf(inst.voice), inst.duty), b(waveOf(inst.voice), inst.duty);
    // Offsets the second oscillator so the pair doesn't start in step.
    b.setPhase(0.37);
    // There are 1200 cents to an octave, so a detune of 7 gives a factor of about 1.004.
    const double detune = std::pow(2.0, inst.detune / 1200.0);
    LowPass lp(inst.cutoff > 0 ? inst.cutoff : SAMPLE_RATE);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double f = freq * vibratoFactor(inst, t);
        float s = a.next(f);
        // Halving the sum keeps the pair at the level of one oscillator.
        if (inst.detune != 0) s = 0.5f * (s + b.next(f * detune));
        if (inst.cutoff > 0) s = lp.process(s);
        out[i] = s * static_cast<float>(inst.env.level(t, hold));
    }
    return out;
}

// The delay line holds one period of filtered noise. Each sample read is replaced by the damped
// mean of itself and its neighbour, so high partials die out first, as on a real string. freq must
// be above zero.
Mono renderPluck(const Instrument& inst, double freq, double hold, float velocity, std::uint32_t seed) {
    const double ring = inst.decay > 0 ? inst.decay : 1.5;
    Mono out(toFrames(std::min(ring, hold + inst.env.release) + 0.01));
    // Rounding to whole samples limits how finely high notes can be tuned. The minimum of 2 keeps
    // a sample's neighbour distinct from itself.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(SAMPLE_RATE / freq)));
    // A softer pluck starts from darker noise.
    LowPass bright(1500.0 + 6000.0 * velocity);
    Noise noise(seed);
    Mono line(period);
    for (float& v : line) v = bright.process(noise.next());
    // The line is passed ring * freq times during the ring, and this loss brings the total to
    // 0.001, or -60 dB. At 440 Hz and 1.5 seconds that is 660 passes at about 0.9896 each.
    const double loss = std::pow(0.001, 1.0 / (ring * freq));
    std::size_t k = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const std::size_t next = k + 1 == period ? 0 : k + 1;
        const float cur = line[k];
        line[k] = static_cast<float>(loss * 0.5 * (cur + line[next]));
        k = next;
        double env = std::min(1.0, t / 0.002);
        // After note-off the string fades linearly; the 0.001 floor avoids dividing by a zero
        // release.
        if (t > hold) env *= std::max(0.0, 1.0 - (t - hold) / std::max(inst.env.release, 0.001));
        out[i] = cur * static_cast<float>(env);
    }
    return out;
}

Mono renderFlute(const Instrument& inst, double freq, double hold, std::uint32_t seed) {
    Mono out(toFrames(inst.env.length(hold)));
    Noise noise(seed);
    LowPass breathLp(2500.0);
    HighPass breathHp(600.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Phase is accumulated because the frequency changes with time; computing sin(2 * PI * f *
        // t) directly would make the wave jump as vibrato moves f.
        phase += freq * vibratoFactor(inst, t) / SAMPLE_RATE;
        // Dropping whole turns doesn't disturb the harmonics, which use integer multiples of the
        // phase.
        phase -= std::floor(phase);
        const double p = 2.0 * PI * phase;
        double s = std::sin(p) + 0.22 * std::sin(2 * p) + 0.06 * std::sin(3 * p);
        // The breath is strongest while the note starts.
        const double chiff = 0.05 + 0.25 * std::exp(-t / 0.05);
        s += chiff * breathHp.process(breathLp.process(noise.next()));
        out[i] = static_cast<float>(0.8 * s * inst.env.level(t, hold));
    }
    return out;
}

Mono renderBell(const Instrument& inst, double freq, double hold) {
    const double ring = inst.decay > 0 ? inst.decay : 1.2;
    // With a ring of 1.2, a hold of 0.5 and a shorter release this lasts 1.7 seconds; a long hold
    // is capped at 3.0.
    Mono out(toFrames(std::min(ring * 2.5, hold + std::max(inst.env.release, ring))));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The modulation depth starts at 2 and dies faster than the volume, so the strike is
        // bright and the tail nearly pure.
        const double index = 2.0 * std::exp(-t / (ring * 0.3));
        const double mod = index * std::sin(2.0 * PI * freq * 3.5 * t);
        const double s = std::sin(2.0 * PI * freq * t + mod) + 0.3 * std::sin(2.0 * PI * freq * 2.0 * t);
        double env = std::min(1.0, t / 0.002) * std::exp(-t * 3.0 / ring);
        const double fadeOut = std::max(0.0, 1.0 - t / (out.size() / static_cast<double>(SAMPLE_RATE)));
        // Multiplying by 8 and capping at 1 confines the fade to the last eighth of the buffer.
        env *= std::min(1.0, fadeOut * 8.0);
        out[i] = static_cast<float>(0.6 * s * env);
    }
    return out;
}

// Takes no hold: a drum's length depends on its ring time alone, so note-off doesn't cut it. A
// freq of 0 selects the built-in pitch for wood and tom, while kick, snare and hat ignore freq.
Mono renderDrum(const Instrument& inst, double freq, std::uint32_t seed) {
    Noise noise(seed);
    auto ringOr = [&](double def) { return inst.decay > 0 ? inst.decay : def; };
    Mono out;
    switch (inst.voice) {
    case Voice::KICK: {
        const double ring = ringOr(0.28);
        out.resize(toFrames(ring * 2.2));
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // The pitch drops from 155 Hz towards 45 Hz, with phase accumulated for the same
            // reason as in the flute.
            phase += (45.0 + 110.0 * std::exp(-t / 0.035)) / SAMPLE_RATE;
            const double body = std::sin(2.0 * PI * phase) * std::exp(-t / ring);
            const double click = 0.25 * noise.next() * std::exp(-t / 0.003);
            out[i] = static_cast<float>(body + click);
        }
        break;
    }
    case Voice::SNARE: {
        const double ring = ringOr(0.11);
        out.resize(toFrames(ring * 3.0));
        HighPass hp(1200.0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // The tone's decay is fixed, so the decay setting changes only the rattle and the
            // length.
            const double tone = 0.5 * std::sin(2.0 * PI * 190.0 * t) * std::exp(-t / 0.05);
            const double rattle = hp.process(noise.next()) * std::exp(-t / ring);
            out[i] = static_cast<float>(tone + 0.9 * rattle);
        }
        break;
    }
    case Voice::HAT: {
        const double ring = ringOr(0.03);
        out.resize(toFrames(ring * 4.0));
        // Two filters in series cut the lows more steeply than one.
        HighPass hp1(6000.0), hp2(6000.0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            out[i] = static_cast<float>(1.4 * hp2.process(hp1.process(noise.next())) * std::exp(-t / ring));
        }
        break;
    }
    case Voice::WOOD: {
        const double ring = ringOr(0.035);
        const double f = freq > 0 ? freq : 1000.0;
        out.resize(toFrames(ring * 5.0));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double s = std::sin(2.0 * PI * f * t) * std::exp(-t / ring) +
                             0.35 * std::sin(2.0 * PI * f * 2.76 * t) * std::exp(-t / (ring * 0.5));
            out[i] = static_cast<float>(s);
        }
        break;
    }
    case Voice::TOM:
    default: {
        const double ring = ringOr(0.22);
        const double f = freq > 0 ? freq : 140.0;
        out.resize(toFrames(ring * 2.5));
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // Starts at one and a half times the pitch, so the default 140 Hz tom falls from 210
            // Hz.
            phase += f * (1.0 + 0.5 * std::exp(-t / 0.05)) / SAMPLE_RATE;
            out[i] = static_cast<float>(std::sin(2.0 * PI * phase) * std::exp(-t / ring));
        }
        break;
    }
    }
    return out;
}

}  // namespace

Mono renderNote(const Instrument& inst, double freq, double hold, float velocity, std::uint32_t seed) {
    Mono out;
    switch (inst.voice) {
    case Voice::PLUCK: out = renderPluck(inst, freq, hold, velocity, seed); break;
    case Voice::FLUTE: out = renderFlute(inst, freq, hold, seed); break;
    case Voice::BELL: out = renderBell(inst, freq, hold); break;
    default:
        out = isPercussion(inst.voice) ? renderDrum(inst, freq, seed) : renderTonal(inst, freq, hold);
        break;
    }
    // For the pluck, velocity counts twice: here as loudness, and in renderPluck as brightness.
    const float g = static_cast<float>(inst.gain) * velocity;
    for (float& v : out) v *= g;
    return out;
}

}  // namespace soundgen
