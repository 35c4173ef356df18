/*
 * Looks up the store's prices and picture names by category and index. The price tables also
 * decide how many goods a category has, since the count is the length of its row.
 */
#include "game/data/StoreCatalog.h"

#include <array>
#include <span>

namespace {

constexpr int M = StoreCatalog::kMapPrice;
constexpr std::array kMapPrices{M, M, M, M, M, M};
constexpr std::array kPropPrices{1000, 1000, 1000, 6000, 6000, 6000};
constexpr std::array kEquipmentPrices{50000, 50000, 50000, 50000};
constexpr std::array kSkinPrices{10000, 20000, 50000, 100000, 100000};

// The rows stand in the order of the Category enum, because a category is used directly as the
// index here.
constexpr std::array<std::span<const int>, StoreCatalog::CATEGORY_COUNT> kPrices{
    kMapPrices, kPropPrices, kEquipmentPrices, kSkinPrices};

bool validCategory(int category) { return category >= 0 && category < StoreCatalog::CATEGORY_COUNT; }

}  // namespace

int StoreCatalog::getItemCount(int category) {
    return validCategory(category) ? static_cast<int>(kPrices[static_cast<size_t>(category)].size()) : 0;
}

int StoreCatalog::getPrice(int category, int index) {
    // An unknown category counts 0 goods, so this test also stops a bad category before the cast.
    if (index < 0 || index >= getItemCount(category)) return 0;
    return kPrices[static_cast<size_t>(category)][static_cast<size_t>(index)];
}

std::string StoreCatalog::getPicture(int category, int index) {
    if (category == SKINS) return "hero_" + std::to_string(index) + ".png";
    return "store_item_" + std::to_string(category) + "_" + std::to_string(index) + ".png";
}
