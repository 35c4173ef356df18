/*
 * Checks how key and button bindings are looked up, changed, refused, saved and recovered, through
 * the single ControlBindings instance and the text file behind it. A test either changes bindings
 * through the instance and then restarts it, to prove that the state came from disk, or writes the
 * file by hand while no instance exists and looks at what the next one loads. The file lies in the
 * fixture's temporary folder, so a test starts without one and sees the defaults. A damaged file
 * must end up under a ".bad" name, with the backup or the defaults taking its place.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/input/EventListener.h"
#include "game/framework/ControlBindings.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using engine::KeyCode;
using C = ControlBindings;

class Bindings : public FrameworkTest {
protected:
    // The fixture makes dir_ the writable path, so the bindings are expected here. The ".bak",
    // ".tmp" and ".bad" files are this path with a suffix.
    std::string file() const { return (dir_ / C::kFileName).string(); }
    // Binary mode keeps the bytes as given, which the CRLF and NUL cases need. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next
    // getInstance().
    void write(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const std::string& path) {
        // A file that can't be opened gives empty text, so the comparison in the test fails rather
        // than this helper.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A new start of the game: the file is read again.
    static C* restart() {
        // A pointer taken earlier belongs to the released instance; callers must go on with the
        // one returned here.
        C::releaseInstance();
        return C::getInstance();
    }
};

TEST_F(Bindings, DefaultsAreTheKeysTheGameAlwaysHad) {
    C* b = C::getInstance();
    EXPECT_TRUE(b->isDefault());
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing is written until the player changes something";
    // An action of -1 means that the key does nothing in the game, as for Enter and Back. Several
    // keys may share one action.
    const std::pair<int, int> keys[] = {{KeyCode::LEFT_ARROW, C::RUN_LEFT}, {KeyCode::A, C::RUN_LEFT},
                                        {KeyCode::D, C::RUN_RIGHT},         {KeyCode::SPACE, C::JUMP},
                                        {KeyCode::K, C::JUMP},               {KeyCode::UP_ARROW, C::JUMP},
                                        {KeyCode::J, C::SHOOT},              {KeyCode::NUM_3, C::PROP_3},
                                        {KeyCode::ENTER, -1},                {KeyCode::BACK, -1}};
    for (auto [key, action] : keys) EXPECT_EQ(b->actionOfKey(key), action) << key;
    EXPECT_EQ(b->actionOfButton(KeyCode::PAD_B), C::JUMP);
    EXPECT_EQ(b->actionOfButton(KeyCode::PAD_LEFT_TRIGGER), C::PROP_3);
    EXPECT_EQ(b->actionOfButton(KeyCode::PAD_STICK_LEFT), C::RUN_LEFT);
    EXPECT_EQ(b->describeKeys(C::JUMP), "Space / K / Up");
    EXPECT_EQ(b->describeButtons(C::PROP_1), "LB");
}

// Binding replaces the action's whole list: jump goes from Space, K and Up to W alone. Keys and
// buttons are separate lists, so a new key leaves the pad side as it was.
TEST_F(Bindings, ANewKeyReplacesTheOldOnesAndIsKeptInItsOwnFile) {
    C* b = C::getInstance();
    EXPECT_EQ(b->bindKey(C::JUMP, KeyCode::W).result, C::Result::BOUND);
    EXPECT_EQ(b->bindButton(C::SHOOT, KeyCode::PAD_Y).result, C::Result::BOUND);
    EXPECT_EQ(b->actionOfKey(KeyCode::W), C::JUMP);
    EXPECT_EQ(b->actionOfKey(KeyCode::SPACE), -1) << "Space is free now";
    EXPECT_EQ(b->actionOfButton(KeyCode::PAD_X), -1);

    b = restart();
    EXPECT_EQ(b->getKeys(C::JUMP), std::vector<int>{KeyCode::W});
    EXPECT_EQ(b->getButtons(C::SHOOT), std::vector<int>{KeyCode::PAD_Y});
    // An action nobody touched must come back from the file with both its keys, in the same order.
    EXPECT_EQ(b->getKeys(C::RUN_LEFT), (std::vector<int>{KeyCode::LEFT_ARROW, KeyCode::A}));
    const std::string text = read(file());
    EXPECT_NE(text.find("jump keys=W pad=A,B"), std::string::npos) << text;
    EXPECT_EQ(read(file() + ".bak"), text) << "written as the settings store is, with its backup";
    // A leftover ".tmp" would mean that a save had not been completed.
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
    // The settings store is not touched: the bindings live apart.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("jump"));
}

// A refusal has two forms: IN_USE names the action that holds the key, RESERVED is for codes no
// action may take. Codes that fit no key, such as 9999, are answered with RESERVED too.
TEST_F(Bindings, AKeyAnotherActionHoldsIsRefusedAndThatActionNamed) {
    C* b = C::getInstance();
    const C::Outcome taken = b->bindKey(C::SHOOT, KeyCode::A);
    EXPECT_EQ(taken.result, C::Result::IN_USE);
    EXPECT_EQ(taken.otherAction, C::RUN_LEFT);
    const C::Outcome pad = b->bindButton(C::PROP_1, KeyCode::PAD_A);
    EXPECT_EQ(pad.result, C::Result::IN_USE);
    EXPECT_EQ(pad.otherAction, C::JUMP);
    // Kept for the game: Escape (and Backspace) go back, F11 is full screen, the pad's Back goes back.
    for (int key : {static_cast<int>(KeyCode::BACK), static_cast<int>(KeyCode::F11), -1, 9999})
        EXPECT_EQ(b->bindKey(C::JUMP, key).result, C::Result::RESERVED) << key;
    // The stick direction does run left in the game, as the defaults test shows, but it can't be
    // assigned to an action.
    for (int button : {KeyCode::PAD_BACK, KeyCode::PAD_GUIDE, KeyCode::PAD_STICK_LEFT})
        EXPECT_EQ(b->bindButton(C::JUMP, button).result, C::Result::RESERVED) << button;
    EXPECT_TRUE(b->isDefault()) << "a refused key changes nothing";
    EXPECT_FALSE(std::filesystem::exists(file()));
    // A key of the action itself is no conflict: it becomes the only one.
    EXPECT_EQ(b->bindKey(C::JUMP, KeyCode::K).result, C::Result::BOUND);
    // K was one of jump's three default keys, so this binding drops Space and Up.
    EXPECT_EQ(b->getKeys(C::JUMP), std::vector<int>{KeyCode::K});
}

TEST_F(Bindings, ResetGivesBackTheDefaultsAndKeepsThem) {
    C* b = C::getInstance();
    b->bindKey(C::RUN_LEFT, KeyCode::Q);
    b->bindButton(C::PAUSE, KeyCode::PAD_Y);
    EXPECT_FALSE(b->isDefault());
    // No save is asked for here, so the restart below also proves that the reset itself reaches
    // the disk.
    b->resetToDefaults();
    EXPECT_TRUE(b->isDefault());
    EXPECT_TRUE(restart()->isDefault());
}

TEST_F(Bindings, ADamagedFileIsKeptAsideAndTheDefaultsPlay) {
    // A local object, apart from the shared instance, supplies the text of the default bindings.
    // The cases below are mostly this text with one thing changed, so each tests a single rule.
    const std::string good = [] {
        C fresh;
        return fresh.serialize();
    }();
    // Changes the first occurrence in a copy of the good text. If the pattern is not found,
    // replace() gets npos and throws std::out_of_range, so a change of the file format can't
    // quietly turn a case into an undamaged file.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        // A std::string rather than a C string, because the binary case begins with a NUL byte and
        // needs its explicit length of 3.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not ours", "<?xml version=\"1.0\"?>\n"},
        {"a newer format", replaced("cloudstep-controls 1", "cloudstep-controls 2")},
        {"an unknown action", replaced("shoot keys", "fly keys")},
        {"an action twice", replaced("shoot keys=J pad=X", "jump keys=J pad=X")},
        {"an action missing", replaced("pause keys=P pad=START\n", "")},
        {"an unknown key", replaced("keys=J", "keys=Ü")},
        {"a key on two actions", replaced("keys=J", "keys=K")},
        {"a button on two actions", replaced("pad=X", "pad=B")},
        {"Escape bound", replaced("keys=J", "keys=ESC")},
        {"no keys", replaced("keys=J", "keys=")},
        {"an empty name", replaced("keys=J", "keys=J,,L")},
        {"a word too many", replaced("pad=X", "pad=X more")},
        {"binary", std::string("\0\xff\xfe", 3)},
        {"too large", good + std::string(20000, '#')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The instance has to go before the file is written, since the file is read when the next
        // one is made.
        C::releaseInstance();
        // The ".bad" file of the previous case would otherwise satisfy the check below.
        std::filesystem::remove(file() + ".bad");
        write(file(), c.text);
        C* b = C::getInstance();
        EXPECT_TRUE(b->isDefault());
        EXPECT_TRUE(std::filesystem::exists(file() + ".bad")) << "the player's file is kept";
        // Together with the check above this shows that the file was moved, not copied, and that
        // loading the defaults wrote no new one.
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
    // A good file with CRLF line ends and comments reads.
    C::releaseInstance();
    std::string crlf;
    // The letter L stands in for the default J, so the check below can't pass by falling back to
    // the defaults.
    for (char ch : replaced("keys=J", "keys=L")) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    write(file(), "# mine\n\n" + crlf);
    EXPECT_EQ(C::getInstance()->actionOfKey(KeyCode::L), C::SHOOT);
}

TEST_F(Bindings, ADamagedFileFallsBackToTheLastGoodSave) {
    C::getInstance()->bindKey(C::SHOOT, KeyCode::L);  // the file and its backup
    C::releaseInstance();
    // The text stops in the middle of the jump line, like a write that was cut short. The header
    // alone is valid.
    write(file(), "cloudstep-controls 1\njump keys=");
    C* b = C::getInstance();
    // L can only come from the backup, as the default key for shooting is J.
    EXPECT_EQ(b->actionOfKey(KeyCode::L), C::SHOOT);
    EXPECT_TRUE(std::filesystem::exists(file() + ".bad"));
    EXPECT_EQ(restart()->actionOfKey(KeyCode::L), C::SHOOT) << "the good bindings are written back";
    EXPECT_NE(read(file()).find("shoot keys=L"), std::string::npos);

    // Both damaged: the defaults, and both files kept for the player to see.
    C::releaseInstance();
    write(file(), "junk");
    write(file() + ".bak", "junk");
    EXPECT_TRUE(C::getInstance()->isDefault());
}

TEST_F(Bindings, KeyAndButtonNamesAreInThePlayersLanguage) {
    EXPECT_EQ(C::keyName(KeyCode::SPACE), "Space");
    EXPECT_EQ(C::keyName(KeyCode::Q), "Q");
    EXPECT_EQ(C::keyName(KeyCode::NUM_7), "7");
    EXPECT_EQ(C::keyName(KeyCode::F5), "F5");
    EXPECT_EQ(C::buttonName(KeyCode::PAD_LEFT), "D-pad left");
    engine::setCurrentLanguageOverride("fr");
    // The names come from the loaded texts, so the strings are loaded again after the language
    // changes.
    QZTextManager::getInstance()->loadQZStringData();
    EXPECT_EQ(C::keyName(KeyCode::SPACE), "Espace");
}

}  // namespace
