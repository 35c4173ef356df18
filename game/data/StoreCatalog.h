#pragma once
#include <string>

// What the store sells: four categories of goods, each good's price in gold
// and its picture. The store shows them; the chapter screen's map price and
// the asset check read them too.
class StoreCatalog {
public:
    enum Category { MAPS = 0, PROPS = 1, EQUIPMENT = 2, SKINS = 3, CATEGORY_COUNT = 4 };

    // Every map costs the same, in the store and on the chapter screen.
    static constexpr int kMapPrice = 10000;

    // 0 for an unknown category.
    static int getItemCount(int category);
    // 0 for an unknown good.
    static int getPrice(int category, int index);
    // A hero skin shows the hero's picture, every other good
    // "store_item_<category>_<index>.png".
    static std::string getPicture(int category, int index);
};
