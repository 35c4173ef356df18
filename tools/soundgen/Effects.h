#pragma once
// The game's sound effects, each synthesised from a few layered tones and
// noise bursts.
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Effect {
    std::string file;  // name under sounds/, its extension picks the format
    Mono samples;
};

std::vector<Effect> makeEffects();

}  // namespace soundgen
