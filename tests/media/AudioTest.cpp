/*
 * Checks the ids, states and caching of AudioEngine, once with no backend set and once with SDL on
 * its dummy driver. The sounds are WAV files generated in memory and written to the test assets,
 * so their lengths are known exactly. The engine is static and shared by the tests, so each one
 * ends it when done. A last test runs without a backend and follows a sound's length on the engine
 * clock.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/device/AudioEngine.h"
#include "tests/media/MediaFixture.h"

#if __has_include(<SDL.h>)
#include "engine/backend/sdl/SdlAudio.h"
// Defined only where the SDL header is found. Without it the file still builds, and the SDL
// variant of each test is skipped.
#define HAVE_SDL_AUDIO 1
#endif

using namespace engine;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string wav(double seconds) {
    // The sample count is cut to a whole number: 0.25 s gives 5512 samples and 11024 bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
    std::string out;
    // Both helpers append the number's bytes as they lie in memory. WAV fields are little-endian,
    // so the result is right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36, plus the samples.
    u32(36 + bytes);
    out += "WAVEfmt ";
    // In order: chunk size, PCM format, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The comma operator guarantees that they are written left
    // to right.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out += "data";
    u32(bytes);
    // 50 samples high and 50 low make a period of 100, about 220 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 1000 : -1000));
    return out;
}

enum class Backend { NONE, SDL_DUMMY };

// Runs each test once per Backend value. NONE means that setBackend is not called at all.
class AudioTest : public MediaTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        assets.write("sounds/short.wav", wav(0.25));
        assets.write("sounds/long.wav", wav(3.0));
        assets.write("sounds/broken.wav", "RIFF nonsense");
        if (GetParam() == Backend::SDL_DUMMY) {
#ifdef HAVE_SDL_AUDIO
            // Must come before the backend is created, because SDL reads the variable when it
            // opens audio.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            auto backend = createSdlAudioBackend();
            if (!backend) GTEST_SKIP() << "SDL audio does not open here";
            AudioEngine::setBackend(std::move(backend));
#else
            GTEST_SKIP() << "built without SDL";
#endif
        }
    }
    // Also runs after a skipped setup. Ending the engine here keeps sounds and the backend from
    // reaching the next test.
    void TearDown() override {
        AudioEngine::end();
        MediaTest::TearDown();
    }
};

TEST_P(AudioTest, IdsAreUniqueAndMissingFilesPlayNothing) {
    int a = AudioEngine::play2d("sounds/long.wav");
    int b = AudioEngine::play2d("sounds/long.wav", true, 0.5f);
    int c = AudioEngine::play2d("sounds/short.wav");
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // Both play the 3 s file and no frame has been run, so neither can have ended by itself.
    EXPECT_EQ(AudioEngine::getState(a), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::PLAYING);

    EXPECT_EQ(AudioEngine::play2d("sounds/missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(logsContaining("sounds/missing.wav"), 1) << "logged once per name";
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(-1), AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(c + 100), AudioState::ERROR) << "never handed out";

    int d = AudioEngine::play2d("sounds/short.wav");
    EXPECT_GT(d, c) << "ids are never reused";
}

TEST_P(AudioTest, StopPauseAndResume) {
    int once = AudioEngine::play2d("sounds/long.wav");
    int loop = AudioEngine::play2d("sounds/long.wav", true);
    AudioEngine::stop(once);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PLAYING);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PLAYING);
    AudioEngine::pause(loop);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PAUSED);
    AudioEngine::resume(loop);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PLAYING);

    // Looped, so the short sound cannot run out before stopAll reaches it.
    int other = AudioEngine::play2d("sounds/short.wav", true);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(other), AudioState::STOPPED);
    AudioEngine::stop(loop);  // stopping twice is harmless
    AudioEngine::stop(-1);
}

TEST_P(AudioTest, DamagedFileGivesMinusOneOrPlaysSilently) {
    // The null backend does not decode; the SDL one must refuse it.
    int id = AudioEngine::play2d("sounds/broken.wav");
    // Only the SDL variant has a fixed result here; without a backend any id is accepted.
    if (GetParam() == Backend::SDL_DUMMY) {
        EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(logsContaining("sounds/broken.wav"), 1);
    }
    EXPECT_FALSE(AudioEngine::preload("sounds/none.wav"));
    EXPECT_TRUE(AudioEngine::preload("sounds/short.wav"));
    AudioEngine::uncache("sounds/short.wav");
    EXPECT_GE(AudioEngine::play2d("sounds/short.wav"), 0) << "uncached files load again";
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(Backend::NONE, Backend::SDL_DUMMY),
                         [](const auto& c) { return c.param == Backend::NONE ? "Headless" : "SdlDummy"; });

// Headless, a sound lasts as long as its WAV header says, on the engine clock.
TEST_F(MediaTest, HeadlessSoundsEndAfterTheirLength) {
    assets.write("sounds/short.wav", wav(0.25));
    AudioEngine::end();
    int once = AudioEngine::play2d("sounds/short.wav");
    int loop = AudioEngine::play2d("sounds/short.wav", true);
    AudioEngine::pause(once);
    // 30 frames are 0.5 s, twice the sound's length, so it would have ended if paused time
    // counted.
    frames(30);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::PAUSED) << "paused time does not count";
    AudioEngine::resume(once);
    // The 0.25 s sound lasts 15 frames at 60 a second: still playing after 10, over after 20. The
    // looping one plays on.
    frames(10);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::PLAYING);
    frames(10);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PLAYING);
    // This test uses the plain media fixture, whose teardown is not AudioTest's, so it ends the
    // engine itself.
    AudioEngine::end();
}

}  // namespace
