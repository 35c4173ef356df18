/*
 * Reads a text score and renders it to a stereo buffer exactly one song long, meant to loop.
 * parseScore fills the Score line by line and checks the names in it at the end; renderScore
 * relies on that check, since its map lookups throw on an unknown name. Rendering walks the bars
 * step by step and hands each token to Renderer, which keeps one pending note per line and
 * synthesises it only once its length is known. The echo is added last, when every note has been
 * mixed.
 */
#include "tools/soundgen/Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace soundgen {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole word must be a number: "120bpm" stops early and fails. from_chars accepts "inf" and
// "nan", hence the finite check.
bool toNumber(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end && std::isfinite(v);
}

bool toInt(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

std::string where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// Mind the similar keys: "d" is the envelope's decay, while "decay" is the ring time of plucks,
// bells and drums. "vibrate" sets the vibrato rate and "vib" its depth.
bool setParam(Instrument& inst, const std::string& key, double v) {
    struct Entry {
        const char* key;
        double Instrument::*field;
    };
    static const Entry FIELDS[] = {
        {"gain", &Instrument::gain},       {"pan", &Instrument::pan},
        {"echo", &Instrument::echo},       {"vib", &Instrument::vibrato},
        {"vibrate", &Instrument::vibratoRate}, {"vibdelay", &Instrument::vibratoDelay},
        {"detune", &Instrument::detune},   {"cutoff", &Instrument::cutoff},
        {"duty", &Instrument::duty},       {"decay", &Instrument::decay},
        {"glide", &Instrument::glide},
    };
    if (key == "a") inst.env.attack = v;
    else if (key == "d") inst.env.decay = v;
    else if (key == "s") inst.env.sustain = v;
    else if (key == "r") inst.env.release = v;
    else {
        for (const auto& f : FIELDS) {
            if (key == f.key) {
                inst.*(f.field) = v;
                return true;
            }
        }
        return false;
    }
    return true;
}

// Splits at the first '=', so "a=b=1" fails because "b=1" isn't a number.
bool splitKeyValue(const std::string& word, std::string& key, double& value) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    return toNumber(word.substr(eq + 1), value);
}

}  // namespace

bool parseScore(const std::string& text, const std::string& name, Score& score, std::string& error) {
    // The score is reset before parsing, so after a failure it holds whatever was read up to the
    // error.
    score = Score{};
    score.source = name;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Points into score.patterns while a pattern is being read. Inserting into a std::map doesn't
    // move its elements, so the pointer stays valid.
    Pattern* open = nullptr;
    auto fail = [&](const std::string& msg) {
        error = where(name, lineNo) + msg;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Comments are cut before the line is split, so a '#' inside a note name would end the
        // line there too.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto words = splitWords(raw);
        if (words.empty()) continue;
        const std::string& cmd = words[0];
        // Within a pattern, every non-empty line except "end" is an instrument line, even one
        // whose first word is a command such as "tempo".
        if (open) {
            if (cmd == "end") {
                open = nullptr;
                continue;
            }
            ScoreLine line{cmd, {}, lineNo};
            // Bar marks are only for the eye: "C4 . | E4 -" counts as four steps.
            for (std::size_t i = 1; i < words.size(); ++i)
                if (words[i] != "|") line.steps.push_back(words[i]);
            if (line.steps.empty()) return fail("pattern line without steps");
            // The first line sets the pattern's length and later ones must match it. Zero can mean
            // "not set yet" because lines without steps were rejected above.
            if (open->length != 0 && line.steps.size() != open->length)
                return fail("line has " + std::to_string(line.steps.size()) + " steps, pattern '" + open->name +
                            "' has " + std::to_string(open->length));
            open->length = line.steps.size();
            open->lines.push_back(std::move(line));
            continue;
        }
        if (cmd == "tempo") {
            if (words.size() != 2 || !toNumber(words[1], score.tempo) || score.tempo <= 0)
                return fail("expected: tempo BPM");
        } else if (cmd == "steps") {
            if (words.size() != 2 || !toInt(words[1], score.stepsPerBar) || score.stepsPerBar <= 0)
                return fail("expected: steps N");
        } else if (cmd == "echo") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string key;
                double v = 0;
                if (!splitKeyValue(words[i], key, v)) return fail("bad echo setting '" + words[i] + "'");
                // The cast drops a fraction, so 3.7 steps becomes 3.
                if (key == "steps") score.echoSteps = static_cast<int>(v);
                else if (key == "feedback") score.echoFeedback = v;
                else if (key == "level") score.echoLevel = v;
                else return fail("unknown echo setting '" + key + "'");
            }
            // Each repeat is multiplied by the feedback, so a value of 1 or more would never die
            // away.
            if (score.echoFeedback < 0 || score.echoFeedback >= 0.95) return fail("echo feedback must be in [0, 0.95)");
        } else if (cmd == "instrument") {
            if (words.size() < 3) return fail("expected: instrument NAME VOICE key=value...");
            Instrument inst;
            inst.name = words[1];
            std::string msg;
            if (!parseVoice(words[2], inst.voice, msg)) return fail(msg);
            for (std::size_t i = 3; i < words.size(); ++i) {
                std::string key;
                double v = 0;
                if (!splitKeyValue(words[i], key, v) || !setParam(inst, key, v))
                    return fail("bad instrument setting '" + words[i] + "'");
            }
            // emplace refuses an existing name, which is how a second declaration is detected.
            if (!score.instruments.emplace(inst.name, inst).second) return fail("instrument '" + inst.name + "' declared twice");
        } else if (cmd == "pattern") {
            if (words.size() != 2) return fail("expected: pattern NAME");
            auto [it, added] = score.patterns.emplace(words[1], Pattern{words[1], {}, 0});
            if (!added) return fail("pattern '" + words[1] + "' declared twice");
            open = &it->second;
        } else if (cmd == "song") {
            // Song lines add to one another. "A+B*2" appends two bars, each playing A and B
            // together; the repeat applies to the whole entry, not just to B.
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string entry = words[i];
                int repeat = 1;
                if (const auto star = entry.find('*'); star != std::string::npos) {
                    if (!toInt(entry.substr(star + 1), repeat) || repeat < 1) return fail("bad repeat in '" + entry + "'");
                    entry.erase(star);
                }
                std::vector<std::string> parts;
                std::size_t start = 0;
                while (true) {
                    const auto plus = entry.find('+', start);
                    // Without a further '+', plus is npos and substr takes the rest of the entry.
                    // "A+" yields an empty second name, which the check at the end reports as
                    // unknown.
                    parts.push_back(entry.substr(start, plus - start));
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                for (int r = 0; r < repeat; ++r) score.bars.push_back(parts);
            }
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    // From here on lineNo is the last line of the file, so the errors below carry that number
    // unless they set their own.
    if (open) return fail("pattern '" + open->name + "' lacks 'end'");
    if (score.bars.empty()) return fail("no song");
    // Names are checked here so a typo is reported with the file, not at render time.
    for (const auto& [pname, p] : score.patterns)
        for (const auto& l : p.lines)
            if (!score.instruments.count(l.instrument)) {
                lineNo = l.sourceLine;
                return fail("unknown instrument '" + l.instrument + "'");
            }
    // Checking this late lets a song line come before the patterns it names.
    for (const auto& bar : score.bars)
        for (const auto& pname : bar)
            if (!score.patterns.count(pname)) return fail("song names unknown pattern '" + pname + "'");
    return true;
}

namespace {

// A note that has started but whose length isn't known yet. A null inst means the line is silent;
// freqs has several entries for a chord.
struct Pending {
    const Instrument* inst = nullptr;
    std::vector<double> freqs;
    float velocity = 0.8f;
    std::size_t startStep = 0, steps = 0;
};

float velocityOf(char mark) {
    switch (mark) {
    case '!': case 'X': return 1.0f;
    case '?': case 'o': return 0.5f;
    default: return 0.8f;
    }
}

// Call flushMissing at the start of each bar, then step in ascending time order, then finish once,
// since it moves the buffer out. The score must outlive this object: score_ is a reference, and
// pending notes point at its instruments.
class Renderer {
public:
    Renderer(const Score& s, std::size_t totalSteps)
        : score_(s), stepFrames_(s.stepSeconds() * SAMPLE_RATE),
          dry_(toFrames(totalSteps * s.stepSeconds())), send_(dry_.frames()) {}

    // A "-" lengthens the pending note, a "." ends it, and anything else ends it and starts a new
    // one. So "C4 - - . E4" gives a C4 of three steps, a rest and an E4.
    bool step(const std::string& key, const Instrument& inst, const std::string& tok, std::size_t at, std::string& err) {
        Pending& p = pending_[key];
        if (tok == "-") {
            // After a rest or at the very start there is nothing to lengthen, because flush clears
            // the instrument.
            if (!p.inst) {
                err = "hold '-' without a note";
                return false;
            }
            ++p.steps;
            return true;
        }
        flush(p);
        if (tok == ".") return true;
        Pending n;
        n.inst = &inst;
        n.startStep = at;
        n.steps = 1;
        std::string body = tok;
        if (isPercussion(inst.voice) && body.size() == 1 && (body == "x" || body == "X" || body == "o")) {
            n.velocity = velocityOf(body[0]);
            // A frequency of 0 asks renderDrum for its built-in pitch; a percussion line may also
            // name a note to tune the drum.
            n.freqs.push_back(0.0);
        } else {
            // The mark belongs to the whole token: "C4+E4!" plays both notes at full velocity, and
            // without a mark they get 0.8.
            if (!body.empty() && (body.back() == '!' || body.back() == '?')) {
                n.velocity = velocityOf(body.back());
                body.pop_back();
            }
            std::size_t start = 0;
            while (true) {
                const auto plus = body.find('+', start);
                double f = 0;
                const std::string note = body.substr(start, plus - start);
                if (!noteFrequency(note, f)) {
                    err = "'" + tok + "' is not a note";
                    return false;
                }
                n.freqs.push_back(f);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        // Stored only after every note has parsed, so a bad chord leaves the line silent instead
        // of half filled.
        p = n;
        return true;
    }

    void flushAll() {
        for (auto& [k, p] : pending_) flush(p);
    }

    // Ends notes whose line isn't in the coming bar. Steps are only counted, so if the line
    // returned later with "-", the gap would be missing from the note's length.
    void flushMissing(const std::map<std::string, bool>& present) {
        for (auto& [k, p] : pending_)
            if (!present.count(k)) flush(p);
    }

    Stereo finish() {
        // Pending notes must be mixed first, because the echo reads the send buffer they are
        // written to.
        flushAll();
        applyEcho();
        return std::move(dry_);
    }

private:
    // Renders and mixes the pending note, then clears it, so a second flush of the same line does
    // nothing.
    void flush(Pending& p) {
        if (!p.inst) return;
        const Instrument& inst = *p.inst;
        // A little gap keeps repeated notes apart.
        const double hold = p.steps * score_.stepSeconds() - 0.015;
        // Rounding from the absolute step stops errors from piling up: with 5512.5 frames per
        // step, step 3 lands at 16538, not at three times a rounded 5513.
        const std::size_t offset = static_cast<std::size_t>(std::llround(p.startStep * stepFrames_));
        // Equal-power panning, scaled so the centre has gain 1 on both sides; hard left gives
        // about 1.414 and 0.
        const double theta = (std::clamp(inst.pan, -1.0, 1.0) + 1.0) * PI / 4.0;
        const float gl = static_cast<float>(std::cos(theta) * std::sqrt(2.0));
        const float gr = static_cast<float>(std::sin(theta) * std::sqrt(2.0));
        for (double f : p.freqs) {
            // Each note of a chord gets its own seed, so noisy voices don't stack identical noise.
            // The 0.01 floor covers steps shorter than the gap.
            const Mono note = renderNote(inst, f, std::max(0.01, hold), p.velocity, nextSeed());
            mixWrapped(dry_.left, note, offset, gl);
            mixWrapped(dry_.right, note, offset, gr);
            if (inst.echo > 0) {
                mixWrapped(send_.left, note, offset, gl * static_cast<float>(inst.echo));
                mixWrapped(send_.right, note, offset, gr * static_cast<float>(inst.echo));
            }
        }
        p = Pending{};
    }

    // Unsigned arithmetic wraps by definition, and the start value is constant, so a score renders
    // the same way each time. Adding or removing a note shifts the seeds of those flushed after
    // it.
    std::uint32_t nextSeed() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_;
    }

    // Ping-pong echo on the wrapped buffer. Two passes: the second starts
    // with the tail the first left at the end, as the loop will hear it.
    void applyEcho() {
        const std::size_t n = dry_.frames();
        const std::size_t d = static_cast<std::size_t>(std::llround(score_.echoSteps * stepFrames_));
        // The index below needs d less than n. A negative echoSteps turns into a huge d in the
        // cast and is caught here as well.
        if (score_.echoLevel <= 0 || d == 0 || d >= n) return;
        Stereo wet(n);
        const float fb = static_cast<float>(score_.echoFeedback);
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                // Looks back d frames around the loop: with n = 8 and d = 3, frame 1 reads frame
                // 6.
                const std::size_t j = (i + n - d) % n;
                // Each side is fed from the other, so a sound sent only on the left repeats first
                // on the right, then on the left. With a feedback of 0.4 the repeats scale as 1,
                // 0.4, 0.16.
                wet.left[i] = send_.right[j] + fb * wet.right[j];
                wet.right[i] = send_.left[j] + fb * wet.left[j];
            }
        }
        const float level = static_cast<float>(score_.echoLevel);
        for (std::size_t i = 0; i < n; ++i) {
            dry_.left[i] += level * wet.left[i];
            dry_.right[i] += level * wet.right[i];
        }
    }

    const Score& score_;
    double stepFrames_;
    // dry_ must stay declared before send_, whose size is taken from it during construction.
    Stereo dry_, send_;
    std::map<std::string, Pending> pending_;
    std::uint32_t seed_ = 20240601u;
};

}  // namespace

// Works in two passes: the first adds up the bar lengths, because Renderer needs the total to size
// its buffers. out is assigned only on success.
bool renderScore(const Score& score, Stereo& out, std::string& error) {
    std::vector<std::size_t> barLength;
    std::size_t total = 0;
    for (std::size_t b = 0; b < score.bars.size(); ++b) {
        std::size_t len = 0;
        for (const auto& pname : score.bars[b]) {
            const std::size_t l = score.patterns.at(pname).length;
            if (len != 0 && l != len) {
                error = score.source + ": bar " + std::to_string(b + 1) + " mixes patterns of different lengths";
                return false;
            }
            len = l;
        }
        barLength.push_back(len);
        total += len;
    }
    if (total == 0) {
        error = score.source + ": the song has no steps";
        return false;
    }
    Renderer r(score, total);
    std::size_t at = 0;
    for (std::size_t b = 0; b < score.bars.size(); ++b) {
        std::map<std::string, bool> present;
        std::vector<std::pair<std::string, const ScoreLine*>> lines;
        // Restarts for every bar, so two lines of "lead" get the keys lead#0 and lead#1 each time.
        // Reordering such lines between patterns would hand a held note to the other line.
        std::map<std::string, int> count;
        for (const auto& pname : score.bars[b]) {
            for (const auto& line : score.patterns.at(pname).lines) {
                // Lines of one instrument are told apart by their order in the bar,
                // so a held note carries into the next bar on the same line.
                const std::string key = line.instrument + "#" + std::to_string(count[line.instrument]++);
                present[key] = true;
                lines.emplace_back(key, &line);
            }
        }
        // Must run before the bar's first step, while notes from the previous bar are still
        // pending.
        r.flushMissing(present);
        for (std::size_t s = 0; s < barLength[b]; ++s) {
            for (const auto& [key, line] : lines) {
                std::string err;
                // The absolute step at + s fixes where a new note starts, so holds can cross bar
                // lines without adjustment.
                if (!r.step(key, score.instruments.at(line->instrument), line->steps[s], at + s, err)) {
                    error = where(score.source, line->sourceLine) + err;
                    return false;
                }
            }
        }
        at += barLength[b];
    }
    // Notes still held at the end of the song are rendered here, inside finish.
    out = r.finish();
    return true;
}

}  // namespace soundgen
