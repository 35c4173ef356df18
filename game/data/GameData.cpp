#include "game/data/GameData.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/runtime/UserDefault.h"
#include "game/framework/QZTools.h"

namespace {

// Store keys. Indexed keys get the decimal index appended.
const char* const kSaveKey = "qzfsavekey";
const char* const kMapStateKey = "wmllxpi9wei2908ujmapstate%d";
const char* const kPropCountKey = "dkhjajkreuajfpropcount%d";
const char* const kEquipmentStateKey = "dajkfhauyeyryeuequipmentstate%d";
const char* const kSkinStateKey = "dakr3eyuidhskinstate%d";
const char* const kAutoAttackKey = "a346513r5sd11g";
const char* const kShowAdKey = "sdghrty3gda4gah";
const char* const kGoldKey = "djajrkehkdaklplayermoney";
const char* const kSkinKey = "cvws2aaadfgab4";
const char* const kEquipmentKey = "ds34yddafdasfash";

std::string indexedKey(const char* format, int index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, index);
    return buf;
}

// Decimal text to int as the C library reads it, but clamped instead of
// undefined on overflow: junk reads as 0.
int textToInt(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int readEncodedInt(engine::UserDefault* store, const char* key) {
    return textToInt(QZTools::qzDecodeData(store->getStringForKey(key)));
}

void writeEncodedInt(engine::UserDefault* store, const char* key, int value) {
    const std::string text = QZTools::qzIntToStr(value);
    store->setStringForKey(key, QZTools::qzEncodeData(text.data(), static_cast<int>(text.size())));
}

engine::RefPtr<GameData>& instanceSlot() {
    static engine::RefPtr<GameData> instance;
    return instance;
}

}  // namespace

GameData* GameData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        GameData* data = new GameData();
        slot = data;
        data->release();  // the slot holds the only reference
        data->readData();
    }
    return slot.get();
}

void GameData::releaseInstance() { instanceSlot() = nullptr; }

void GameData::readData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey(kSaveKey)) {
        store->setBoolForKey(kSaveKey, true);
        store->flush();
        saveData();
        return;
    }
    for (int i = 0; i < kMapCount; ++i) mapStates_[i] = store->getIntegerForKey(indexedKey(kMapStateKey, i));
    for (int i = 0; i < kPropCount; ++i) propCounts_[i] = store->getIntegerForKey(indexedKey(kPropCountKey, i));
    for (int i = 0; i < kEquipmentCount; ++i)
        equipmentStates_[i] = store->getIntegerForKey(indexedKey(kEquipmentStateKey, i));
    for (int i = 0; i < kSkinCount; ++i) skinStates_[i] = store->getIntegerForKey(indexedKey(kSkinStateKey, i));
    autoAttack_ = store->getBoolForKey(kAutoAttackKey);
    showAd_ = store->getBoolForKey(kShowAdKey);
    gold_ = QZEncryptData(static_cast<uint32_t>(store->getIntegerForKey(kGoldKey)));
    currentSkin_ = readEncodedInt(store, kSkinKey);
    currentEquipment_ = readEncodedInt(store, kEquipmentKey);
    // A hand-edited number outside the tables would index past them later.
    if (currentSkin_ < 0 || currentSkin_ >= kSkinCount) currentSkin_ = 0;
    if (currentEquipment_ < -1 || currentEquipment_ >= kEquipmentCount) currentEquipment_ = -1;
}

void GameData::saveData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 0; i < kMapCount; ++i) store->setIntegerForKey(indexedKey(kMapStateKey, i), mapStates_[i]);
    for (int i = 0; i < kPropCount; ++i) store->setIntegerForKey(indexedKey(kPropCountKey, i), propCounts_[i]);
    for (int i = 0; i < kEquipmentCount; ++i)
        store->setIntegerForKey(indexedKey(kEquipmentStateKey, i), equipmentStates_[i]);
    for (int i = 0; i < kSkinCount; ++i) store->setIntegerForKey(indexedKey(kSkinStateKey, i), skinStates_[i]);
    store->setBoolForKey(kAutoAttackKey, autoAttack_);
    store->setBoolForKey(kShowAdKey, showAd_);
    store->setIntegerForKey(kGoldKey, static_cast<int>(gold_.getValue()));
    writeEncodedInt(store, kSkinKey, currentSkin_);
    writeEncodedInt(store, kEquipmentKey, currentEquipment_);
    store->flush();
}

void GameData::addGolds(int n) {
    if (n < 1) return;
    gold_ += n;
    dataChanged();
}

bool GameData::spendGolds(int n) {
    if (n <= 0) return true;
    if (getPlayerGold() < n) return false;
    gold_ -= n;
    dataChanged();
    return true;
}

int GameData::getPropCountByIndex(int i) const {
    return i >= 0 && i < kPropCount ? propCounts_[i] : 0;
}

void GameData::purchasePropByIndex(int i) {
    if (i >= 0 && i < kPropCount) {
        propCounts_[i] += 1;
    } else if (i >= kPropCount && i < 2 * kPropCount) {
        propCounts_[i - kPropCount] += 10;  // the store's packs of ten
    } else {
        return;
    }
    dataChanged();
}

bool GameData::usePropByIndex(int i) {
    if (i < 0 || i >= kPropCount) return false;
    propCounts_[i] -= 1;
    dataChanged();
    return true;
}

bool GameData::isMapLocked(int i) const { return i < 0 || i >= kMapCount || mapStates_[i] < 1; }

void GameData::unlockMap(int i) {
    if (i < 0 || i >= kMapCount || mapStates_[i] > 0) return;
    mapStates_[i] = 1;
    saveData();
    dataChanged();
}

void GameData::unlockNextMap() {
    if (mapIndex_ >= kMapCount - 1) return;
    unlockMap(mapIndex_ + 1);
}

bool GameData::isEquipmentLocked(int i) const {
    return i < 0 || i >= kEquipmentCount || equipmentStates_[i] <= 0;
}

bool GameData::isSkinLocked(int i) const { return i < 0 || i >= kSkinCount || skinStates_[i] <= 0; }

void GameData::unlockEquipment(int i) {
    if (i < 0 || i >= kEquipmentCount) return;
    equipmentStates_[i] = 1;
    saveData();
    dataChanged();
}

void GameData::unlockSkin(int i) {
    if (i < 0 || i >= kSkinCount) return;
    skinStates_[i] = 1;
    saveData();
    dataChanged();
}

void GameData::setCurrentEquipment(int e) {
    if (e == currentEquipment_) return;
    currentEquipment_ = e;
    saveData();
    dataChanged();
}

void GameData::setCurrentSkin(int s) {
    if (s == currentSkin_) return;
    currentSkin_ = s;
    saveData();
}
