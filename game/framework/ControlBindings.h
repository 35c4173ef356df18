#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/StoreWriter.h"

// Which keys and gamepad buttons play which action in a run, as the player
// set them in the settings. Kept in a file of its own beside the settings
// store ("controls.txt", written by the same writer: a temporary file renamed
// over it, then a backup). The menus keep their fixed keys (arrows, Enter,
// Space, Escape; the d-pad, A, B), Escape and the pad's Back button always go
// back (in a run: pause), F11 always switches full screen, and the left stick
// always runs.
//
// File format, one line per action, every action once:
//   cloudstep-controls 1
//   jump keys=SPACE,K,UP pad=A,B
// Lines starting with '#' and blank lines are skipped. A file that breaks any
// rule (unknown name, an action missing or twice, a key on two actions, a key
// that cannot be bound) is damaged: it is kept as "controls.txt.bad", the
// backup is tried, and else the defaults are used.
class ControlBindings {
public:
    enum Action { RUN_LEFT, RUN_RIGHT, JUMP, SHOOT, PROP_1, PROP_2, PROP_3, PAUSE, ACTION_COUNT };
    static constexpr const char* kFileName = "controls.txt";

    enum class Result { BOUND, IN_USE, RESERVED };
    struct Outcome {
        Result result = Result::BOUND;
        int otherAction = -1;  // the action that holds the key (IN_USE)
    };

    // The first call reads the file of the data folder.
    static ControlBindings* getInstance();
    // Waits for the last save and drops the instance.
    static void releaseInstance();

    ControlBindings();
    ~ControlBindings();

    // Reads the file (the defaults when there is none or it is damaged).
    void load();
    std::string getFilePath() const;

    const std::vector<int>& getKeys(int action) const;
    const std::vector<int>& getButtons(int action) const;
    // The action a key or a pad button plays in a run; -1 for none.
    int actionOfKey(int code) const;
    int actionOfButton(int code) const;

    // Makes `code` the action's only key (button) and saves. A key another
    // action holds, or one kept for the game itself, is refused.
    Outcome bindKey(int action, int code);
    Outcome bindButton(int action, int code);
    void resetToDefaults();
    bool isDefault() const;
    // Waits until every save made so far is on disk; whether the newest was.
    bool waitForWrites() { return writer_.drain(); }
    // Waits for the saves of the instance, if there is one (going to the background).
    static void waitForAnyWrites();

    static bool isBindableKey(int code);
    static bool isBindableButton(int code);

    // The file's text of these bindings, and back; false (and why) for a damaged text.
    std::string serialize() const;
    bool parse(const std::string& text, std::string& error);

    // Names for the screens, in the player's language.
    static std::string keyName(int code);
    static std::string buttonName(int code);
    // "Space / K / Up"
    std::string describeKeys(int action) const;
    std::string describeButtons(int action) const;
    // The text key of an action's name ("ctl_action_N").
    static std::string actionTextKey(int action);

private:
    struct Binding {
        std::vector<int> keys;
        std::vector<int> buttons;
    };
    using Table = std::array<Binding, ACTION_COUNT>;
    static Table defaults();
    bool readFile(const std::string& path, std::string& error);
    void save();

    Table table_;
    engine::StoreWriter writer_;
};
