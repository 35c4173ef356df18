/*
 * Polls the settings store from the Director's scheduler and, once the store reports that it is
 * failing, keeps a plate with a text on the running scene for eight seconds. watch registers
 * check; check marks the player as told, adds up the time shown and unschedules itself at the end.
 * All of them share one static state, whose address is also the scheduler's target.
 */
#include "game/ui/front/SaveNotice.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "engine/store/UserDefault.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"

namespace {

constexpr const char* kCheckKey = "save_notice_check";
constexpr engine::Color4B kPlate{30, 30, 40, 230};
constexpr float kPadX = 24, kPadY = 12;

struct NoticeState {
    bool told = false;
    float shownFor = 0;
};

NoticeState& state() {
    static NoticeState s;
    return s;
}

// The plate with the text, near the bottom of the screen.
engine::Node* makePlate() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Label* label = QZLabelUtils::createLabelWithFontSize(SaveNotice::text(), 24);
    if (!label) return nullptr;
    label->setMaxLineWidth(0.8f * win.width);
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    const engine::Size textSize = label->getContentSize();
    engine::LayerColor* plate = engine::LayerColor::create(kPlate, textSize.width + 2 * kPadX, textSize.height + 2 * kPadY);
    if (!plate) return nullptr;
    plate->setCascadeColorEnabled(false);  // white text on the dark plate
    plate->setCascadeOpacityEnabled(false);
    const engine::Size size = plate->getContentSize();
    // Centred across, with its middle at a fifth of the height. A tall plate is kept from going
    // under the lower edge: 300 high in a window of 640 would start at 128 - 150 = -22, and starts
    // at 0.
    plate->setPosition((win.width - size.width) / 2, std::max(0.0f, 0.2f * win.height - size.height / 2));
    label->setPosition(size.width / 2, size.height / 2);
    plate->addChild(label);
    plate->setName(SaveNotice::kNodeName);
    return plate;
}

}  // namespace

void SaveNotice::watch() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Calling this again after the notice has ended does not show it anew: told and shownFor are
    // kept, so the next check only unschedules itself.
    if (scheduler->isScheduled(kCheckKey, &state())) return;
    scheduler->schedule([](float dt) { check(dt); }, &state(), kCheckInterval, false, kCheckKey);
}

bool SaveNotice::wasTold() { return state().told; }

// Assigns in place, so the address stays the same and a check already scheduled on it goes on.
void SaveNotice::forget() { state() = NoticeState(); }

std::string SaveNotice::text() {
    const std::filesystem::path file(engine::UserDefault::getInstance()->getFilePath());
    // A bare file name has no parent path; the file is then in the working directory.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::current_path();
    const std::string format = QZTextManager::getInstance()->getStringByName("save_unwritable");
    return QZTools::getFormattedString(format.c_str(), folder.string());
}

void SaveNotice::check(float dt) {
    NoticeState& s = state();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!s.told) {
        if (!engine::UserDefault::getInstance()->isFailing()) return;
        s.told = true;
        s.shownFor = 0;
        engine::log("progress cannot be saved: the player is told once (%s)",
                    engine::UserDefault::getInstance()->getFilePath().c_str());
    } else {
        // The check that first finds the failure adds nothing, so with steps of exactly 0.5
        // seconds the plate goes at the 16th check after it.
        s.shownFor += dt;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (s.shownFor >= kShowSeconds) {
        if (scene) scene->removeChildByName(kNodeName);
        scheduler->unschedule(kCheckKey, &s);
        return;
    }
    // A new screen since: the notice comes along for the rest of its time.
    if (scene && !scene->getChildByName(kNodeName))
        if (engine::Node* plate = makePlate()) scene->addChild(plate, kZ);
}
