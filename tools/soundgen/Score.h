#pragma once
// A tiny step sequencer. A score text declares instruments and one-bar (or
// longer) patterns of steps and lists the bars of the song; rendering it
// gives a buffer that loops seamlessly, because notes ringing past the end
// are wrapped onto the start.
//
//   tempo 72                     beats per minute
//   steps 8                      steps per 4/4 bar
//   echo steps=3 feedback=0.35 level=0.5
//   instrument flute flute a=0.08 r=0.3 gain=0.4 pan=-0.2 vib=0.15 echo=0.3
//   pattern verse1
//     flute E5 - - - G5 - A5 -   . rest, - hold, N+N chord, ! loud, ? soft
//     wood  x . . . o . X .      percussion: x hit, X loud, o soft
//   end
//   song intro*2 accC+verse1 ... one entry per bar, + plays patterns together
#include <map>
#include <string>
#include <vector>

#include "tools/soundgen/Instrument.h"
#include "tools/soundgen/Synth.h"

namespace soundgen {

struct ScoreLine {
    std::string instrument;
    std::vector<std::string> steps;
    int sourceLine = 0;
};

struct Pattern {
    std::string name;
    std::vector<ScoreLine> lines;
    std::size_t length = 0;  // steps
};

struct Score {
    std::string source;  // file name for messages
    double tempo = 120.0;
    int stepsPerBar = 16;
    int echoSteps = 0;
    double echoFeedback = 0.0, echoLevel = 0.0;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Pattern> patterns;
    std::vector<std::vector<std::string>> bars;  // pattern names played together in each bar
    double stepSeconds() const { return 60.0 / tempo * 4.0 / stepsPerBar; }
};

// Parses score text; on failure returns false with "name:line: message".
bool parseScore(const std::string& text, const std::string& name, Score& score, std::string& error);

// Renders the whole song as one loop. Fails on a tie without a note, an
// unknown note or pattern, or bars whose patterns differ in length.
bool renderScore(const Score& score, Stereo& out, std::string& error);

}  // namespace soundgen
