#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"

// All music and effects of the game, under the player's three switches
// (master, music, effects), which are kept in the settings store.
class QZSoundEngine : public engine::Ref {
public:
    static constexpr const char* kMasterKey = "dalfkalkdga1dlenable";
    static constexpr const char* kMusicKey = "datdajfkladhbe2kjahgyuenable";
    static constexpr const char* kEffectKey = "datebfakkedh3dgeldenable";
    // The two volumes, in percent.
    static constexpr const char* kMusicVolumeKey = "cloudstep_music_volume";
    static constexpr const char* kEffectVolumeKey = "cloudstep_effect_volume";

    // The first call reads the switches (default on).
    static QZSoundEngine* getInstance();
    static void releaseInstance();

    void readData();
    // Writes the three switches and flushes the store.
    void saveData();

    // Plays and records music when the master and music switches are on.
    void playBgm(const std::string& path, bool loop);
    void stopBgm(const std::string& path);
    // Plays once when the master and effect switches are on; not recorded.
    void playEffect(const std::string& path);
    // Forgets the recorded music and stops every sound.
    void stopAllSounds();

    // Off stops everything; on restarts the running scene's music. Both save.
    void setBGMEnable(bool on);
    bool isBGMEnable() const { return musicOn_; }
    // The master switch, saved like the music switch.
    void setSoundEnable(bool on);
    bool isSoundEnable() const { return masterOn_; }
    // Saved when it changes, so that it outlives a restart.
    void setEffectEnable(bool on);
    bool isEffectEnable() const { return effectOn_; }

    // 0 to 100 (clamped); the music playing follows at once. Both save.
    void setMusicVolume(int percent);
    int getMusicVolume() const { return musicVolume_; }
    void setEffectVolume(int percent);
    int getEffectVolume() const { return effectVolume_; }

    // Music path -> audio id of the playing instance.
    const std::map<std::string, int>& getPlayingMusic() const { return playingMusic_; }

private:
    QZSoundEngine();
    void switchChanged(bool on);

    bool masterOn_ = true;
    bool musicOn_ = true;
    bool effectOn_ = true;
    int musicVolume_ = 100;
    int effectVolume_ = 100;
    std::map<std::string, int> playingMusic_;
};
