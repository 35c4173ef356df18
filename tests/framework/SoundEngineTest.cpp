/*
 * Checks the sound switches, the music and effect volumes and their saving, without playing any
 * sound. QZSoundEngine sends its requests to the audio engine, whose backend here writes them into
 * an AudioLog that the test reads. The log also tracks which ids are sounding, so a test can tell
 * a stopped sound from one still playing. Switches and volumes go through the settings store, and
 * restart() drops both the sound engine and the store to prove that the values were saved.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/device/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/framework/QZSceneMusic.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

constexpr const char* kMusic = "sounds/bgm_menu.wav";
constexpr const char* kEffect = "sounds/effect_button.wav";

// Keeps what the sound engine asked the audio engine for.
struct AudioLog {
    struct Play {
        int id;
        // Only the file name without its folder, so the checks don't depend on where the test
        // assets lie.
        std::string file;
        bool loop;
        float volume;
    };
    // In the order of the requests, so an index tells which call caused a play. Stopping a sound
    // doesn't remove its entry.
    std::vector<Play> plays;
    std::vector<std::pair<int, float>> volumes;  // setVolume calls
    // Ids stopped one by one; stopAll() is counted apart and adds nothing here.
    std::vector<int> stopped;
    std::vector<int> sounding;  // playing now
    int stopAlls = 0;
};

class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<AudioLog> log) : log_(std::move(log)) {}
    bool play(int id, const std::string& path, bool loop, float volume) override {
        log_->plays.push_back({id, std::filesystem::path(path).filename().string(), loop, volume});
        // Nothing ends by itself in this backend: an id stays in the list until stop() or
        // stopAll(), so even a short effect counts as still sounding.
        log_->sounding.push_back(id);
        return true;
    }
    void stop(int id) override {
        log_->stopped.push_back(id);
        // The id is logged even when it isn't sounding, so an unneeded stop would show up in the
        // log.
        std::erase(log_->sounding, id);
    }
    void stopAll() override {
        ++log_->stopAlls;
        log_->sounding.clear();
    }
    void pause(int) override {}
    void resume(int) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setVolume(int id, float volume) override { log_->volumes.emplace_back(id, volume); }
    engine::AudioState getState(int id) override {
        // The state follows from the list alone, so a paused sound still counts as PLAYING and an
        // unknown id as STOPPED.
        return std::find(log_->sounding.begin(), log_->sounding.end(), id) != log_->sounding.end()
                   ? engine::AudioState::PLAYING
                   : engine::AudioState::STOPPED;
    }
    bool preload(const std::string&) override { return true; }
    void uncache(const std::string&) override {}
    void uncacheAll() override {}

private:
    // Shared with the fixture, so the log can still be read whatever happens to the backend.
    std::shared_ptr<AudioLog> log_;
};

// A scene that names its own music. The sound engine can find out from the running scene what to
// play when music is switched on again.
class MusicScene : public engine::Scene, public QZSceneMusic {
public:
    bool init() override { return Scene::init(); }
    std::string getBgm() const override { return kMusic; }
    bool isBgmLoop() const override { return true; }
};

class SoundEngine : public FrameworkTest {
protected:
    void SetUp() override {
        // The base goes first: it sets the paths and releases old singletons before the recording
        // backend is put in.
        FrameworkTest::SetUp();
        log_ = std::make_shared<AudioLog>();
        engine::AudioEngine::setBackend(std::make_unique<RecordingBackend>(log_));
    }
    void TearDown() override {
        // The audio engine ends before the base class releases the singletons and removes the
        // folder, the reverse of the setup order.
        engine::AudioEngine::end();
        FrameworkTest::TearDown();
    }

    // A fresh process: the store and the sound engine read from the file again.
    static QZSoundEngine* restart() {
        // Both have to go: a new sound engine reading from the old store would see values in
        // memory and prove nothing about the file.
        QZSoundEngine::releaseInstance();
        engine::UserDefault::resetInstance();
        return QZSoundEngine::getInstance();
    }

    std::shared_ptr<AudioLog> log_;
};

TEST_F(SoundEngine, SwitchesStartOnAndGateWhatPlays) {
    QZSoundEngine* sound = QZSoundEngine::getInstance();
    EXPECT_TRUE(sound->isSoundEnable());
    EXPECT_TRUE(sound->isBGMEnable());
    EXPECT_TRUE(sound->isEffectEnable());

    sound->playBgm(kMusic, true);
    sound->playBgm("", true);
    sound->playEffect(kEffect);
    sound->playEffect(kEffect);  // effects overlap and are not recorded
    sound->playEffect("");
    // The music and two effects make three; the two calls with an empty name reach no backend.
    ASSERT_EQ(log_->plays.size(), 3u);
    EXPECT_TRUE(log_->plays[0].loop);
    EXPECT_FALSE(log_->plays[1].loop);
    // Music is recorded by its file name with the id of its play, which is how stopBgm() can find
    // it. Effects leave no entry.
    EXPECT_EQ(sound->getPlayingMusic().size(), 1u);
    EXPECT_EQ(sound->getPlayingMusic().at(kMusic), log_->plays[0].id);

    sound->stopBgm(kMusic);
    EXPECT_EQ(log_->stopped, std::vector<int>{log_->plays[0].id});
    EXPECT_TRUE(sound->getPlayingMusic().empty());
    sound->stopBgm(kMusic);  // no longer recorded: nothing

    sound->setEffectEnable(false);
    sound->playEffect(kEffect);
    sound->setSoundEnable(false);
    // The effect switch is on again here, so it is the master switch that blocks the next two
    // calls.
    sound->setEffectEnable(true);
    sound->playEffect(kEffect);
    sound->playBgm(kMusic, true);
    EXPECT_EQ(log_->plays.size(), 3u);  // nothing while the effect or master switch is off
}

TEST_F(SoundEngine, MusicOffCutsEverythingAndOnRestartsTheScenesMusic) {
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::makeAutoreleased<MusicScene>());
    // One step of the main loop lets the director take up the scene, which must be running when
    // the music is switched on again.
    director->mainLoop(1.0f / 60);
    QZSoundEngine* sound = QZSoundEngine::getInstance();
    sound->playBgm(kMusic, true);
    sound->playEffect(kEffect);

    sound->setBGMEnable(false);
    // Switching music off goes through a single stopAll(), which is why effects are cut as well.
    EXPECT_EQ(log_->stopAlls, 1);
    EXPECT_TRUE(log_->sounding.empty());  // the effect that was still sounding too
    EXPECT_TRUE(sound->getPlayingMusic().empty());
    sound->playBgm(kMusic, true);  // a scene entering while music is off
    // Still the music and the effect from above: the request made while music is off is dropped.
    EXPECT_EQ(log_->plays.size(), 2u);

    sound->setBGMEnable(true);
    // No playBgm() call comes before this third play; its file and loop flag are those of the
    // running MusicScene.
    ASSERT_EQ(log_->plays.size(), 3u);
    EXPECT_EQ(log_->plays[2].file, "bgm_menu.wav");
    EXPECT_TRUE(log_->plays[2].loop);
    EXPECT_EQ(sound->getPlayingMusic().at(kMusic), log_->plays[2].id);

    sound->setBGMEnable(true);  // unchanged: nothing happens
    EXPECT_EQ(log_->plays.size(), 3u);
}

TEST_F(SoundEngine, MusicOnWithoutAMusicSceneStartsNothingButSaves) {
    QZSoundEngine* sound = QZSoundEngine::getInstance();
    sound->setBGMEnable(false);
    // A plain scene has no QZSceneMusic part, so there is no music to start. The switch must still
    // be saved, as the restart shows.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    sound->setBGMEnable(true);
    EXPECT_TRUE(log_->plays.empty());
    EXPECT_TRUE(restart()->isBGMEnable());
}

TEST_F(SoundEngine, EverySwitchChangeOutlivesARestart) {
    // The effect switch alone, as the settings panel changes it.
    QZSoundEngine::getInstance()->setEffectEnable(false);
    QZSoundEngine* sound = restart();
    EXPECT_FALSE(sound->isEffectEnable());
    EXPECT_TRUE(sound->isBGMEnable());

    // A later music change keeps it, and switching it back on is kept too.
    sound->setBGMEnable(false);
    sound = restart();
    EXPECT_FALSE(sound->isEffectEnable());
    EXPECT_FALSE(sound->isBGMEnable());
    sound->setEffectEnable(true);
    sound = restart();
    EXPECT_TRUE(sound->isEffectEnable());
    EXPECT_FALSE(sound->isBGMEnable());

    // Setting the value it already has writes nothing.
    const std::string file = engine::UserDefault::getInstance()->getFilePath();
    // With the file gone, any write would create it again, so its absence below proves that
    // nothing was saved.
    std::filesystem::remove(file);
    sound->setEffectEnable(true);
    EXPECT_FALSE(std::filesystem::exists(file));

    // saveData writes all three under their keys.
    sound->setSoundEnable(false);
    sound->saveData();
    engine::UserDefault::resetInstance();
    auto* store = engine::UserDefault::getInstance();
    // Each default passed here is the opposite of the expected value, so a missing key fails the
    // check instead of passing by its default.
    EXPECT_FALSE(store->getBoolForKey("dalfkalkdga1dlenable", true));
    EXPECT_FALSE(store->getBoolForKey("datdajfkladhbe2kjahgyuenable", true));
    EXPECT_TRUE(store->getBoolForKey("datebfakkedh3dgeldenable", false));
}

// The settings' sliders: the music playing follows at once, effects play at
// their volume, and both are kept.
TEST_F(SoundEngine, VolumesApplyAtOnceAndOutliveARestart) {
    QZSoundEngine* sound = QZSoundEngine::getInstance();
    EXPECT_EQ(sound->getMusicVolume(), 100);
    EXPECT_EQ(sound->getEffectVolume(), 100);
    sound->playBgm(kMusic, true);
    ASSERT_EQ(log_->plays.size(), 1u);
    EXPECT_FLOAT_EQ(log_->plays[0].volume, 1.0f);
    const int music = log_->plays[0].id;

    sound->setMusicVolume(40);
    // The volume of the running music is changed through its id, without a new play. Percent
    // becomes a fraction: 40 gives 0.4.
    ASSERT_EQ(log_->volumes.size(), 1u);
    EXPECT_EQ(log_->volumes[0].first, music);
    EXPECT_FLOAT_EQ(log_->volumes[0].second, 0.4f);
    // The range is 0 to 100, so 250 is kept as 100 and the -5 below as 0.
    sound->setEffectVolume(250);  // clamped
    EXPECT_EQ(sound->getEffectVolume(), 100);
    sound->setEffectVolume(-5);
    EXPECT_EQ(sound->getEffectVolume(), 0);
    sound->setEffectVolume(30);
    sound->playEffect(kEffect);
    EXPECT_FLOAT_EQ(log_->plays.back().volume, 0.3f);
    EXPECT_EQ(log_->volumes.size(), 1u) << "an effect volume does not touch the music";

    // The store may still be writing; without this wait the restart could read the file before the
    // new volumes are in it.
    engine::UserDefault::getInstance()->waitForWrites();
    sound = restart();
    EXPECT_EQ(sound->getMusicVolume(), 40);
    EXPECT_EQ(sound->getEffectVolume(), 30);
    sound->playBgm(kMusic, true);
    EXPECT_FLOAT_EQ(log_->plays.back().volume, 0.4f) << "music started later plays at the volume too";
}

}  // namespace
