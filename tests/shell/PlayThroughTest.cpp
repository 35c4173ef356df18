#include "ShellFixture.h"
#include "engine/resources/ShaderCache.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/MenuScene.h"
#include "game/ui/front/ChapterLayer.h"
#include "game/ui/front/MenuLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "tests/support/OnStage.h"

namespace {

// Launch to the end of map 0 and back, as a player taps through it; the win
// is what the map panel reports when the end boss dies.
TEST_F(ShellTest, FromLaunchThroughAWonMapBackToTheChapterWithTheGoldCredited) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* menu = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menu, nullptr);
    const int goldBefore = GameData::getInstance()->getPlayerGold();

    engine::Node* play = menu->getMenuLayer()->getMainMenu()->getChildren().at(0);
    tapNode(play);
    frames(1);
    auto* chapter = dynamic_cast<ChapterScene*>(running());
    ASSERT_NE(chapter, nullptr);

    tapNode(chapter->getChapterLayer()->getMapButton(0));
    seconds(1.2f);
    GameScene* game = GameScene::peekInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(running(), game);
    seconds(1.0f);

    GameData::getInstance()->unlockNextMap();  // what the map panel does before it reports the win
    game->gameover(true);
    seconds(4.0f);
    GameOverLayer* over = onStage<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    tapNode(over->getContinueButton());
    frames(1);
    chapter = dynamic_cast<ChapterScene*>(running());
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);
    EXPECT_GT(GameData::getInstance()->getPlayerGold(), goldBefore);
    engine::ShaderProgram* gray = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::GRAY);
    EXPECT_NE(chapter->getChapterLayer()->getMapButton(1)->getNormalImage()->getShaderProgram(), gray);
    EXPECT_EQ(chapter->getChapterLayer()->getMapButton(2)->getNormalImage()->getShaderProgram(), gray);
}

}  // namespace
