/*
 * Turns note names into frequencies, generates waveform samples, computes envelope levels, and
 * mixes, scales and measures whole buffers. An oscillator carries its phase from one call to the
 * next, so each running voice needs its own, while the envelope is worked out from time alone.
 * Mixing and scaling change the buffer in place; measuring leaves it as it is.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace soundgen {

namespace {

// Correction that removes the step discontinuity of a naive waveform.
double polyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. The correction runs from -1 at t
    // = 0 up to 0 at t = dt. With dt = 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double freq) {
    // A step of at most half a cycle lets the single subtraction below bring a phase that started
    // under 1 back under 1.
    const double dt = std::clamp(freq / SAMPLE_RATE, 0.0, 0.5);
    const double t = phase_;
    double v = 0.0;
    switch (wave_) {
    case Wave::SINE:
        v = std::sin(2.0 * PI * t);
        break;
    case Wave::TRIANGLE:
        v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    case Wave::SAW:
        v = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Wave::SQUARE:
    case Wave::PULSE: {
        const double duty = wave_ == Wave::SQUARE ? 0.5 : duty_;
        v = t < duty ? 1.0 : -1.0;
        v += polyBlep(t, dt);
        // Shifts the falling edge to phase 0 so the same correction fits it: with duty 0.25, t =
        // 0.1 becomes 0.85.
        double t2 = t - duty;
        if (t2 < 0.0) t2 += 1.0;
        v -= polyBlep(t2, dt);
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

double Adsr::level(double t, double hold) const {
    auto held = [this](double x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0;
        x -= attack;
        if (x < decay) return 1.0 - (1.0 - sustain) * (x / decay);
        return sustain;
    };
    if (t < 0) return 0.0;
    if (t < hold) return held(t);
    // The fade starts from the level reached at hold, not from sustain: with attack 0.1 and hold
    // 0.05 it starts at 0.5 and is at 0.125 halfway through the release.
    const double atRelease = held(hold);
    const double x = t - hold;
    if (release <= 0 || x >= release) return 0.0;
    const double k = 1.0 - x / release;
    return atRelease * k * k;  // quadratic fade sounds more natural than linear
}

void LowPass::setCutoff(double cutoff) {
    cutoff = std::clamp(cutoff, 1.0, SAMPLE_RATE * 0.49);
    a_ = static_cast<float>(1.0 - std::exp(-2.0 * PI * cutoff / SAMPLE_RATE));
}

bool noteFrequency(const std::string& name, double& freq) {
    static const int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = SEMITONES[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must end the name, so A10 and C##4 fail. Eb3 gives semitone 3, number 51
    // and about 155.6 Hz.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const int octave = name[i] - '0';
    const int midi = (octave + 1) * 12 + semitone;
    freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

std::size_t toFrames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * SAMPLE_RATE));
}

void mixWrapped(Mono& dst, const Mono& src, std::size_t offset, float gain) {
    if (dst.empty()) return;
    // With ten frames and offset 8, a five-frame source lands on 8, 9, 0, 1 and 2.
    std::size_t j = offset % dst.size();
    for (float s : src) {
        dst[j] += s * gain;
        if (++j == dst.size()) j = 0;
    }
}

namespace {
float peakOf(const Mono& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}
void scale(Mono& s, float k) {
    for (float& v : s) v *= k;
}
}  // namespace

void normalise(Mono& samples, float peak) {
    const float p = peakOf(samples);
    if (p > 0) scale(samples, peak / p);
}

void normalise(Stereo& samples, float peak) {
    // One factor, taken from the louder channel, keeps the left-right balance.
    const float p = std::max(peakOf(samples.left), peakOf(samples.right));
    if (p > 0) {
        scale(samples.left, peak / p);
        scale(samples.right, peak / p);
    }
}

Stats measure(const Mono& samples) {
    Stats st;
    st.seconds = static_cast<double>(samples.size()) / SAMPLE_RATE;
    double sum = 0;
    for (float v : samples) {
        st.peak = std::max(st.peak, static_cast<double>(std::fabs(v)));
        sum += static_cast<double>(v) * v;
    }
    st.rms = samples.empty() ? 0 : std::sqrt(sum / samples.size());
    return st;
}

Stats measure(const Stereo& samples) {
    Stats l = measure(samples.left), r = measure(samples.right);
    return {l.seconds, std::max(l.peak, r.peak), std::sqrt((l.rms * l.rms + r.rms * r.rms) / 2)};
}

}  // namespace soundgen
