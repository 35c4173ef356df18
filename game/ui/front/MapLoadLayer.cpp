/*
 * Gets a map's packs in place before its start: go runs at once when they are here, otherwise a
 * panel waits for them over the running scene. A map is turned into probe files, one per pack, and
 * their statuses are merged into one. poll drives the panel: it moves the bar while loading, shows
 * the buttons on failure, and closes the panel and runs go when ready. done_ marks the end by
 * either way out, so go and back cannot both run.
 */
#include "game/ui/front/MapLoadLayer.h"

#include <cstdio>
#include <utility>

#include "engine/resources/AssetPacks.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"

namespace {

constexpr float kBarWidth = 440, kBarHeight = 14;
constexpr const char* kPollKey = "mapLoadPoll";

// The panel made last, not owned. The destructor clears it just when it still points to the dying
// panel, so a newer one stays known.
MapLoadLayer* gShown = nullptr;

// Every file of a pack arrives with the others: one sheet stands for all.
// The shared pack comes first: the screens past the menu need it soonest.
std::vector<std::string> probesOf(int map) {
    std::vector<std::string> probes{"res/game.plist"};
    if (map == MapLoadLayer::kShared) return probes;
    char name[48];
    // Map 3 gives res/game.plist and res/map_res_3.plist.
    std::snprintf(name, sizeof name, "res/map_res_%d.plist", map);
    probes.push_back(name);
    return probes;
}

// All the packs as one: ready when each is, failed when any is.
engine::PackStatus request(const std::vector<std::string>& probes, bool retry) {
    engine::PackStatus all;
    bool loading = false, failed = false;
    for (const std::string& probe : probes) {
        const engine::PackStatus one = engine::AssetPacks::request(probe, retry);
        loading = loading || one.state == engine::PackStatus::Loading;
        failed = failed || one.state == engine::PackStatus::Failed;
        all.loaded += one.loaded;
        all.total += one.total;
    }
    // A failure outweighs loading, so one lost pack shows the buttons even while another still
    // arrives. The byte counts are sums: 300 of 400 and 100 of 600 read as 400 of 1000.
    all.state = failed ? engine::PackStatus::Failed : loading ? engine::PackStatus::Loading : engine::PackStatus::Ready;
    return all;
}

std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

// Rounds to the nearest whole KB: 1535 bytes give 1 KB and 1536 give 2 KB.
std::string kilobytes(uint64_t bytes) { return std::to_string((bytes + 512) / 1024) + " KB"; }

}  // namespace

// Calls go before returning when the packs are ready, so a caller must not count on a delay. With
// no running scene or no panel, neither callback runs.
void MapLoadLayer::whenReady(int map, std::function<void()> go, std::function<void()> back) {
    // A pack that failed before is asked for again by a new start.
    if (request(probesOf(map), true).state == engine::PackStatus::Ready) {
        if (go) go();
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    MapLoadLayer* layer = create(map, std::move(go), std::move(back));
    if (!scene || !layer) return;
    scene->addChild(layer, 99);
    layer->showBg();
}

// Passes no retry, so looking ahead does not ask anew for a pack that failed; whenReady does that.
void MapLoadLayer::prefetch(int map) { request(probesOf(map), false); }

bool MapLoadLayer::isReady(int map) { return request(probesOf(map), false).state == engine::PackStatus::Ready; }

// A finished panel counts as "none" even while it is still sliding away, so a new wait may begin
// then.
const char* MapLoadLayer::shownState() {
    if (!gShown || gShown->done_) return "none";
    return gShown->failed_ ? "failed" : "loading";
}

// Until autorelease is called the layer belongs to this function, which is why a failed initFor
// deletes it directly.
MapLoadLayer* MapLoadLayer::create(int map, std::function<void()> go, std::function<void()> back) {
    auto* layer = new MapLoadLayer();
    if (!layer->initFor(map, std::move(go), std::move(back))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MapLoadLayer::~MapLoadLayer() {
    if (gShown == this) gShown = nullptr;
}

bool MapLoadLayer::initFor(int map, std::function<void()> go, std::function<void()> back) {
    if (!BaseBgLayer::init()) return false;
    probes_ = probesOf(map);
    if (map == kShared) {
        loadingKey_ = "shared_loading";
        failedKey_ = "shared_load_failed";
    }
    go_ = std::move(go);
    back_ = std::move(back);
    const float s = GameData::getInstance()->getScreenScale();
    setBgSize(engine::Size(600 * s, 300 * s));
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(540 * s, 240 * s));
    inner->setPosition(0, 150 * s);
    addChild(inner);

    line_ = QZLabelUtils::createLabelWithFontSizeAndColor(text(loadingKey_), 28, QZLabelUtils::BLACK);
    if (line_) {
        line_->setWidth(500 * s);
        line_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        line_->setPosition(0, 195 * s);
        addChild(line_, 1);
    }
    barFrame_ = engine::LayerColor::create(engine::Color4B(60, 40, 20, 255), (kBarWidth + 4) * s, (kBarHeight + 4) * s);
    // x = 0 is the middle of the panel and the frame is placed by its left edge: 444 wide, it
    // starts at -222. The bar sits 2 units inside, which leaves an even rim.
    barFrame_->setPosition(-(kBarWidth / 2 + 2) * s, 118 * s);
    addChild(barFrame_, 1);
    bar_ = engine::LayerColor::create(engine::Color4B(232, 176, 74, 255), 0, kBarHeight * s);
    bar_->setPosition(2 * s, 2 * s);
    barFrame_->addChild(bar_);

    auto button = [&](const std::string& caption, float x, engine::MenuCallback callback) {
        engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline("  " + caption + "  ", 32,
                                                                               QZLabelUtils::WHITE, 3,
                                                                               engine::Color4B(120, 50, 20, 255));
        auto* item = engine::MenuItemLabel::create(label, std::move(callback));
        item->setPosition(x * s, 75 * s);
        // The button centres are 260 apart, so captions of at most 240 leave a gap between them in
        // any language.
        frontui::fitWidth(item, 240 * s);
        return item;
    };
    engine::MenuItem* retry = button(text("btn_str_retry"), -130, [this](engine::Ref*) { onRetry(); });
    engine::MenuItem* backItem = button(text("editor_back"), 130, [this](engine::Ref*) { onBack(); });
    buttons_ = engine::Menu::createWithArray({retry, backItem});
    buttons_->setPosition(0, 0);
    buttons_->setVisible(false);
    addChild(buttons_, 1);
    focus_->add(retry);
    focus_->add(backItem);
    // The buttons start hidden, so the focus is off with them; poll switches both together.
    focus_->setEnabled(false);

    gShown = this;
    schedule([this](float) { poll(); }, kPollKey);
    // Sets the line and the bar before the panel is shown, without waiting for the first scheduled
    // call.
    poll();
    return true;
}

void MapLoadLayer::poll() {
    if (done_) return;
    const engine::PackStatus status = request(probes_, false);
    const float s = GameData::getInstance()->getScreenScale();
    if (status.state == engine::PackStatus::Ready) {
        done_ = true;
        unschedule(kPollKey);
        // The panel goes first: the map's scene replaces this one.
        std::function<void()> go = std::move(go_);
        // Leaving the parent may drop the last reference to the panel; this one keeps it alive
        // until go has returned.
        engine::RefPtr<engine::Node> keep(this);
        removeFromParentAndCleanup(true);
        if (go) go();
        return;
    }
    // Buttons and focus appear on failure, the bar otherwise. All three are set on each poll, so
    // the panel also finds its way back to the bar after a retry.
    failed_ = status.state == engine::PackStatus::Failed;
    buttons_->setVisible(failed_);
    barFrame_->setVisible(!failed_);
    focus_->setEnabled(failed_);
    if (failed_) {
        if (line_) line_->setString(text(failedKey_));
        return;
    }
    // A total of 0 means no sizes are known yet: the bar stays empty and no numbers are shown.
    // 512000 of 2048000 bytes give 500 KB / 2000 KB (25%) and a bar of 110 units.
    const double part = status.total > 0 ? static_cast<double>(status.loaded) / static_cast<double>(status.total) : 0;
    std::string line = text(loadingKey_);
    if (status.total > 0)
        line += "\n" + kilobytes(status.loaded) + " / " + kilobytes(status.total) + "  (" +
                std::to_string(static_cast<int>(part * 100)) + "%)";
    // Polling repeats often, so the label is touched just when its words change.
    if (line_ && line_->getString() != line) line_->setString(line);
    bar_->changeWidth(static_cast<float>(part) * kBarWidth * s);
}

// Counts in the failed state alone. The poll at the end brings the bar back at once if the packs
// are loading again.
void MapLoadLayer::onRetry() {
    if (done_ || !failed_) return;
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    request(probes_, true);
    failed_ = false;
    poll();
}

// isHiding stops a second press during the slide. The callback is moved out before hideBg, so
// running it does not depend on the panel's fields.
void MapLoadLayer::onBack() {
    if (done_ || isHiding()) return;
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    done_ = true;
    unschedule(kPollKey);
    std::function<void()> back = std::move(back_);
    hideBg();
    if (back) back();
}
