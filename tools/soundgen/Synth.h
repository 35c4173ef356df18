#pragma once
// Small deterministic synthesiser: oscillators, envelopes, filters and a
// noise source, all in float at 44.1 kHz. No std:: random engines or
// distributions: their output differs between library versions.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
};

// xorshift32; the same seed gives the same noise everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

enum class Wave { SINE, TRIANGLE, SQUARE, SAW, PULSE };

// Phase-accumulating oscillator; square, pulse and saw are band-limited
// with polyBLEP so high notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double duty = 0.5) : wave_(wave), duty_(duty) {}
    float next(double freq);
    void setPhase(double phase) { phase_ = phase; }

private:
    Wave wave_;
    double duty_;
    double phase_ = 0.0;
};

// Attack/decay/sustain/release; level(t) for a note held `hold` seconds.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double level(double t, double hold) const;
    double length(double hold) const { return hold + release; }
};

// One-pole filters, the cheapest that still sound smooth.
class LowPass {
public:
    explicit LowPass(double cutoff) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    float process(float x) { y_ += a_ * (x - y_); return y_; }

private:
    float a_ = 1.0f, y_ = 0.0f;
};

class HighPass {
public:
    explicit HighPass(double cutoff) : lp_(cutoff) {}
    float process(float x) { return x - lp_.process(x); }

private:
    LowPass lp_;
};

// Frequency of a note name such as "A4", "C#5" or "Eb3"; A4 = 440 Hz.
// Returns false when the name is not a note.
bool noteFrequency(const std::string& name, double& freq);

std::size_t toFrames(double seconds);

// Adds src into dst at `offset` frames, wrapping around the end so that a
// tail that rings past the end of a loop sounds at its start.
void mixWrapped(Mono& dst, const Mono& src, std::size_t offset, float gain);

// Scales so the absolute peak becomes `peak` (no-op for silence).
void normalise(Mono& samples, float peak);
void normalise(Stereo& samples, float peak);

struct Stats {
    double seconds = 0, peak = 0, rms = 0;
};
Stats measure(const Mono& samples);
Stats measure(const Stereo& samples);

}  // namespace soundgen
