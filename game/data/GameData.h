#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "game/data/QZDataChangeListener.h"
#include "game/data/QZEncryptData.h"
#include "game/level/MapFacts.h"

// The player's lasting progress and settings, kept in the settings store
// (engine::UserDefault).
namespace engine {
class UserDefault;
}

class GameData : public engine::Ref {
public:
    static constexpr int kPropCount = 3;
    static constexpr int kEquipmentCount = 4;
    static constexpr int kSkinCount = 5;
    static constexpr int kMapCount = ::kMapCount;

    // First call loads the saved data (or writes the defaults on first start).
    // A store with entries but no valid save is copied aside first, and the
    // backup (the last good save) is loaded when it holds one.
    static GameData* getInstance();
    static void releaseInstance();

    void readData();
    void saveData();

    // While a replay plays, a stand-in holding the recorded values takes the
    // player's place: it saves nothing, and endSandbox() brings the player's
    // own data back as it was.
    static void beginSandbox(int gold, int skin, int equipment, const std::array<int, kPropCount>& props);
    static void endSandbox();
    static bool isSandboxed();
    // The values play reads, set at once (a replay's store visit in a pause).
    void setPlayValues(int gold, int skin, int equipment, const std::array<int, kPropCount>& props);

    int getPlayerGold() const { return static_cast<int>(gold_.getValue()); }
    // Stops at the largest int.
    void addGolds(int n);
    bool spendGolds(int n);

    int getPropCountByIndex(int i) const;
    void purchasePropByIndex(int i);
    bool usePropByIndex(int i);

    int getMapIndex() const { return mapIndex_; }
    void setMapIndex(int index) { mapIndex_ = index; }
    bool isMapLocked(int i) const;
    void unlockMap(int i);
    void unlockNextMap();

    bool isEquipmentLocked(int i) const;
    bool isSkinLocked(int i) const;
    void unlockEquipment(int i);
    void unlockSkin(int i);
    void setCurrentEquipment(int e);
    int getCurrentEquipment() const { return currentEquipment_; }
    void setCurrentSkin(int s);
    int getCurrentSkin() const { return currentSkin_; }

    bool isAutoAttack() const { return autoAttack_; }
    void setAutoAttack(bool on) { autoAttack_ = on; }
    bool isShowAd() const { return showAd_; }

    float getScreenScale() const { return screenScale_; }
    void setScreenScale(float scale) { screenScale_ = scale; }

    void addAListener(QZDataChangeListener* listener) { listeners_.add(listener); }
    void removeAListener(QZDataChangeListener* listener) { listeners_.remove(listener); }
    void dataChanged() { listeners_.notifyAll(); }

private:
    GameData() = default;
    static bool holdsSave(engine::UserDefault* store);
    void readFields(engine::UserDefault* store);

    QZDataChangeListenerList listeners_;
    QZEncryptData gold_{5000};
    int currentSkin_ = 0;
    int mapIndex_ = 0;
    int currentEquipment_ = -1;
    bool showAd_ = true;
    bool autoAttack_ = false;
    std::array<int, kPropCount> propCounts_{3, 3, 3};
    std::array<int, kEquipmentCount> equipmentStates_{0, 0, 0, 0};
    std::array<int, kSkinCount> skinStates_{1, 0, 0, 0, 0};
    std::array<int, kMapCount> mapStates_{1, 0, 0, 0, 0, 0};
    float screenScale_ = 1.0f;
    bool sandbox_ = false;
};
