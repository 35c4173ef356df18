#include "game/data/GameData.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/store/UserDefault.h"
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

// Counts and gold stop at the ends of int instead of wrapping.
int saturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

engine::RefPtr<GameData>& instanceSlot() {
    static engine::RefPtr<GameData> instance;
    return instance;
}

// The player's own data while a sandbox stands in (may be empty: not loaded yet).
engine::RefPtr<GameData>& stashedSlot() {
    static engine::RefPtr<GameData> instance;
    return instance;
}
bool sandboxOn = false;

}  // namespace

GameData* GameData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = engine::RefPtr<GameData>::adopt(new GameData());
        slot->readData();
    }
    return slot.get();
}

void GameData::releaseInstance() { instanceSlot() = nullptr; }

bool GameData::holdsSave(engine::UserDefault* store) {
    if (!store->getBoolForKey(kSaveKey)) return false;
    // A flag without any field is what an interrupted first start of an older
    // build left behind; taking it for a save would lock even map 0.
    for (const char* key : {kAutoAttackKey, kShowAdKey, kGoldKey, kSkinKey, kEquipmentKey})
        if (store->hasKey(key)) return true;
    for (int i = 0; i < kMapCount; ++i)
        if (store->hasKey(indexedKey(kMapStateKey, i))) return true;
    for (int i = 0; i < kPropCount; ++i)
        if (store->hasKey(indexedKey(kPropCountKey, i))) return true;
    for (int i = 0; i < kEquipmentCount; ++i)
        if (store->hasKey(indexedKey(kEquipmentStateKey, i))) return true;
    for (int i = 0; i < kSkinCount; ++i)
        if (store->hasKey(indexedKey(kSkinStateKey, i))) return true;
    return false;
}

void GameData::beginSandbox(int gold, int skin, int equipment, const std::array<int, kPropCount>& props) {
    if (sandboxOn) endSandbox();
    engine::RefPtr<GameData> own = instanceSlot();
    // What the player has is saved before the stand-in takes over.
    if (own) own->saveData();
    stashedSlot() = own;
    GameData* data = new GameData();
    data->sandbox_ = true;
    if (own) {
        data->mapStates_ = own->mapStates_;
        data->equipmentStates_ = own->equipmentStates_;
        data->skinStates_ = own->skinStates_;
        data->autoAttack_ = own->autoAttack_;
        data->mapIndex_ = own->mapIndex_;
        data->screenScale_ = own->screenScale_;
    }
    data->showAd_ = false;  // no interstitial for a replay's end
    data->setPlayValues(gold, skin, equipment, props);
    instanceSlot() = data;
    data->release();
    sandboxOn = true;
}

void GameData::endSandbox() {
    if (!sandboxOn) return;
    sandboxOn = false;
    instanceSlot() = stashedSlot();
    stashedSlot() = nullptr;
}

bool GameData::isSandboxed() { return sandboxOn; }

void GameData::setPlayValues(int gold, int skin, int equipment, const std::array<int, kPropCount>& props) {
    gold_ = QZEncryptData(static_cast<uint32_t>(gold < 0 ? 0 : gold));
    currentSkin_ = skin >= 0 && skin < kSkinCount ? skin : 0;
    currentEquipment_ = equipment >= -1 && equipment < kEquipmentCount ? equipment : -1;
    propCounts_ = props;
}

void GameData::readData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (holdsSave(store)) return readFields(store);
    if (!store->isEmpty() && store->hasFile()) {
        // A file with entries but no usable save (a hand edit, a damaged flag): the
        // first start below would overwrite them, so the file is kept, and the last
        // good save is taken when there is one.
        std::string kept = store->keepFileAside();
        if (kept.empty()) kept = "nowhere: it could not be copied";
        if (store->loadBackup() && holdsSave(store)) {
            engine::log("GameData: %s holds no valid save (kept as %s); loaded the last good save from %s",
                        store->getFilePath().c_str(), kept.c_str(), store->getBackupPath().c_str());
            readFields(store);
            store->flushInBackground();
            return;
        }
        engine::log("GameData: %s holds no valid save (kept as %s) and no backup does; starting afresh",
                    store->getFilePath().c_str(), kept.c_str());
    }
    // First start: the flag and the defaults reach the file in one flush, so a
    // kill at any moment leaves no save or the whole default one.
    store->setBoolForKey(kSaveKey, true);
    saveData();
}

void GameData::readFields(engine::UserDefault* store) {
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
    if (sandbox_) return;  // a replay changes nothing of the player's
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
    store->flushInBackground();
}

void GameData::addGolds(int n) {
    if (n < 1) return;
    gold_ = QZEncryptData(static_cast<uint32_t>(saturatingAdd(getPlayerGold(), n)));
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
        propCounts_[i] = saturatingAdd(propCounts_[i], 1);
    } else if (i >= kPropCount && i < 2 * kPropCount) {
        propCounts_[i - kPropCount] = saturatingAdd(propCounts_[i - kPropCount], 10);  // the store's packs of ten
    } else {
        return;
    }
    dataChanged();
}

bool GameData::usePropByIndex(int i) {
    if (i < 0 || i >= kPropCount) return false;
    propCounts_[i] = saturatingAdd(propCounts_[i], -1);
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
