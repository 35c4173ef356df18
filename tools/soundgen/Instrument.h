#pragma once
// Simple instruments: a voice is rendered note by note into a mono buffer.
#include <cstdint>
#include <string>

#include "tools/soundgen/Synth.h"

namespace soundgen {

enum class Voice {
    SINE, TRIANGLE, SQUARE, SAW, PULSE,  // oscillator through an envelope
    PLUCK,                               // plucked string (Karplus-Strong)
    FLUTE,                               // breathy sine with delayed vibrato
    BELL,                                // inharmonic FM chime
    KICK, SNARE, HAT, WOOD, TOM,         // percussion; pitch optional
};

struct Instrument {
    std::string name;
    Voice voice = Voice::SINE;
    Adsr env;
    double gain = 0.5;
    double pan = 0.0;          // -1 left .. 1 right
    double echo = 0.0;         // send to the song's echo
    double vibrato = 0.0;      // depth in semitones
    double vibratoRate = 5.0;  // Hz
    double vibratoDelay = 0.15;
    double detune = 0.0;       // cents of a second, detuned oscillator
    double cutoff = 0.0;       // low-pass in Hz, 0 = none
    double duty = 0.25;        // pulse width
    double decay = 0.0;        // ring time for pluck, bell and drums (0 = voice default)
    double glide = 0.0;        // semitones the note slides up into its pitch
};

// Returns false and fills `error` for an unknown voice name.
bool parseVoice(const std::string& name, Voice& voice, std::string& error);

bool isPercussion(Voice voice);

// One note: `hold` seconds until note-off, then the release. The result
// includes the release tail; `seed` makes noise voices repeatable.
Mono renderNote(const Instrument& inst, double freq, double hold, float velocity, std::uint32_t seed);

}  // namespace soundgen
