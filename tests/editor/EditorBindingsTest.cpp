#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/input/EventListener.h"
#include "game/editor/EditorBindings.h"
#include "game/editor/EditorDialogs.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorView.h"

// The editor's binding table: a key, a pad button and a button on the screen
// that name one command reach that command, and nothing is bound twice.
namespace {

using K = engine::KeyCode;

TEST(EditorBindings, EveryKeyPadButtonAndButtonReachesItsOwnCommand) {
    std::set<int> keys, pads;
    std::set<std::string> buttons;
    for (const EditorBindings::Binding& b : EditorBindings::table()) {
        SCOPED_TRACE(static_cast<int>(b.action));
        for (int key : b.keys)
            if (key != 0) {
                EXPECT_EQ(EditorBindings::forKey(key), b.action);
                EXPECT_TRUE(keys.insert(key).second) << "key " << key << " bound twice";
            }
        if (b.pad != 0) {
            EXPECT_EQ(EditorBindings::forPad(b.pad), b.action);
            EXPECT_TRUE(pads.insert(b.pad).second) << "pad button " << b.pad << " bound twice";
        }
        if (*b.button) {
            EXPECT_EQ(EditorBindings::forButton(b.button), b.action);
            EXPECT_TRUE(buttons.insert(b.button).second) << b.button << " bound twice";
        }
    }
    // The pad's cross and stick are the arrows; the rest of it does nothing.
    const std::vector<std::pair<int, EditorAction>> arrows = {
        {K::PAD_LEFT, EditorAction::CursorLeft},       {K::PAD_STICK_LEFT, EditorAction::CursorLeft},
        {K::PAD_RIGHT, EditorAction::CursorRight},     {K::PAD_STICK_RIGHT, EditorAction::CursorRight},
        {K::PAD_UP, EditorAction::CursorUp},           {K::PAD_STICK_UP, EditorAction::CursorUp},
        {K::PAD_DOWN, EditorAction::CursorDown},       {K::PAD_STICK_DOWN, EditorAction::CursorDown},
        {K::PAD_GUIDE, EditorAction::None},            {K::PAD_LEFT_STICK, EditorAction::None},
    };
    for (const auto& [pad, action] : arrows) EXPECT_EQ(EditorBindings::forPad(pad), action) << pad;
    EXPECT_EQ(EditorBindings::forKey(K::A), EditorAction::None);
    EXPECT_EQ(EditorBindings::forButton("item:0"), EditorAction::None);
}

// What the screen draws and what the table knows agree: every bar button (a
// shared piece's Keep too) and every menu entry is a command, or it would do nothing.
TEST(EditorBindings, EveryBarButtonAndMenuEntryIsACommand) {
    EditorSession::releaseInstance();
    EditorSession::getInstance()->fromLink = true;
    EditorView::State state;
    EditorDialogs dialogs;
    const EditorView view(state, dialogs);
    std::vector<std::string> ids;
    for (const EditorView::BarEntry& b : view.barEntries()) ids.push_back(b.id);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "editor_keep"), ids.end());
    for (EditorView::Menu menu : {EditorView::Menu::Files, EditorView::Menu::Piece})
        for (const EditorView::MenuEntry& e : EditorView::menuEntries(menu)) ids.push_back(e.id);
    for (const std::string& id : ids) EXPECT_NE(EditorBindings::forButton(id), EditorAction::None) << id;
    EditorSession::releaseInstance();
}

}  // namespace
