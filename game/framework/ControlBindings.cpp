/*
 * Keeps which keys and gamepad buttons trigger each action, and stores them in a small text file.
 * The shared instance loads the file on first use, falling back to a backup and then to the
 * defaults. Input code asks which action a code belongs to, and a successful bind changes the
 * table and saves it at once. Reading and binding keep the same rules: a code serves one action at
 * most, and each action has at least one key and one button.
 */
#include "game/framework/ControlBindings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/input/EventListener.h"
#include "engine/store/UserDefault.h"
#include "game/framework/QZTextManager.h"

namespace {

using engine::KeyCode;

// A file bigger than this is no controls file.
constexpr std::uintmax_t kMaxFileBytes = 16 * 1024;
// The first line that is neither blank nor a comment must equal this exactly; changing it makes
// existing files be refused.
constexpr const char* kHeader = "cloudstep-controls 1";

// Indexed by action number for writing and searched for reading, so the order must match the
// action constants.
constexpr const char* kActionIds[ControlBindings::ACTION_COUNT] = {"left",  "right", "jump",  "shoot",
                                                                   "prop1", "prop2", "prop3", "pause"};

// Ties a code to its fixed spelling in the file and its translatable spelling on screen.
struct Name {
    int code;
    const char* id;       // in the file
    const char* textKey;  // shown: the language file's word, or the id itself when null
};

constexpr Name kKeyWords[] = {
    {KeyCode::LEFT_ARROW, "LEFT", "key_left"}, {KeyCode::RIGHT_ARROW, "RIGHT", "key_right"},
    {KeyCode::UP_ARROW, "UP", "key_up"},       {KeyCode::DOWN_ARROW, "DOWN", "key_down"},
    {KeyCode::SPACE, "SPACE", "key_space"},    {KeyCode::ENTER, "ENTER", "key_enter"},
    {KeyCode::TAB, "TAB", "key_tab"},          {KeyCode::MENU, "MENU", "key_menu"},
    {KeyCode::BACK, "ESC", "key_esc"},
};

// UP, DOWN, LEFT and RIGHT are key ids too; there is no clash because keys and buttons are looked
// up in separate tables.
constexpr Name kButtons[] = {
    {KeyCode::PAD_A, "A", nullptr},
    {KeyCode::PAD_B, "B", nullptr},
    {KeyCode::PAD_X, "X", nullptr},
    {KeyCode::PAD_Y, "Y", nullptr},
    {KeyCode::PAD_START, "START", "pad_start"},
    {KeyCode::PAD_BACK, "BACK", "pad_back"},
    {KeyCode::PAD_LEFT_SHOULDER, "LB", nullptr},
    {KeyCode::PAD_RIGHT_SHOULDER, "RB", nullptr},
    {KeyCode::PAD_LEFT_TRIGGER, "LT", nullptr},
    {KeyCode::PAD_RIGHT_TRIGGER, "RT", nullptr},
    {KeyCode::PAD_LEFT_STICK, "L3", nullptr},
    {KeyCode::PAD_RIGHT_STICK, "R3", nullptr},
    {KeyCode::PAD_UP, "UP", "pad_up"},
    {KeyCode::PAD_DOWN, "DOWN", "pad_down"},
    {KeyCode::PAD_LEFT, "LEFT", "pad_left"},
    {KeyCode::PAD_RIGHT, "RIGHT", "pad_right"},
};

// The id of a key in the file ("" for a key without one).
std::string keyId(int code) {
    // Relies on the letter codes being consecutive: A + 2 gives "C". Digits and F-keys work the
    // same way.
    if (code >= KeyCode::A && code <= KeyCode::Z) return std::string(1, static_cast<char>('A' + (code - KeyCode::A)));
    if (code >= KeyCode::NUM_0 && code <= KeyCode::NUM_9)
        return std::string(1, static_cast<char>('0' + (code - KeyCode::NUM_0)));
    if (code >= KeyCode::F1 && code <= KeyCode::F12) return "F" + std::to_string(code - KeyCode::F1 + 1);
    for (const Name& n : kKeyWords)
        if (n.code == code) return n.id;
    return {};
}

// Reverses keyId by trying the codes in turn, so a new id must belong to a code between NONE and
// F12 to be read back. An unknown or empty id gives -1, which parse then leaves to isBindableKey
// to refuse.
int keyOfId(const std::string& id) {
    for (int code = KeyCode::NONE; code <= KeyCode::F12; ++code)
        if (!id.empty() && keyId(code) == id) return code;
    return -1;
}

const Name* button(int code) {
    for (const Name& n : kButtons)
        if (n.code == code) return &n;
    return nullptr;
}

int buttonOfId(const std::string& id) {
    for (const Name& n : kButtons)
        if (id == n.id) return n.code;
    return -1;
}

// The fallback also covers a word the language file gives as empty.
std::string shown(const char* textKey, const std::string& fallback) {
    if (!textKey) return fallback;
    std::string text = QZTextManager::getInstance()->getStringByName(textKey);
    return text.empty() ? fallback : text;
}

// Empty text gives no parts and a trailing separator adds none, but "A,,B" gives three parts with
// an empty one in the middle.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

std::string join(const std::vector<std::string>& parts, const char* by) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : by) + p;
    return out;
}

// A static inside a function is built on first call, so it does not depend on the start-up order
// of other files.
std::unique_ptr<ControlBindings>& instance() {
    static std::unique_ptr<ControlBindings> bindings;
    return bindings;
}

}  // namespace

ControlBindings* ControlBindings::getInstance() {
    auto& bindings = instance();
    if (!bindings) {
        bindings = std::make_unique<ControlBindings>();
        bindings->load();
    }
    return bindings.get();
}

// Pointers from getInstance are invalid after this; the next getInstance builds a new object and
// loads the file again.
void ControlBindings::releaseInstance() { instance().reset(); }

// Asks for the holder, not getInstance, so waiting never creates and loads an instance just to
// find nothing pending.
void ControlBindings::waitForAnyWrites() {
    if (instance()) instance()->waitForWrites();
}

// Touches no file: the table is valid from the start, and loading is a separate step.
ControlBindings::ControlBindings() : table_(defaults()) {}

ControlBindings::~ControlBindings() { writer_.drain(); }

// These must obey the rules parse checks, since they are saved and read back like the player's
// own. The order within a list is the order shown on screen.
ControlBindings::Table ControlBindings::defaults() {
    Table t;
    t[RUN_LEFT] = {{KeyCode::LEFT_ARROW, KeyCode::A}, {KeyCode::PAD_LEFT}};
    t[RUN_RIGHT] = {{KeyCode::RIGHT_ARROW, KeyCode::D}, {KeyCode::PAD_RIGHT}};
    t[JUMP] = {{KeyCode::SPACE, KeyCode::K, KeyCode::UP_ARROW}, {KeyCode::PAD_A, KeyCode::PAD_B}};
    t[SHOOT] = {{KeyCode::J}, {KeyCode::PAD_X}};
    t[PROP_1] = {{KeyCode::NUM_1}, {KeyCode::PAD_LEFT_SHOULDER}};
    t[PROP_2] = {{KeyCode::NUM_2}, {KeyCode::PAD_RIGHT_SHOULDER}};
    t[PROP_3] = {{KeyCode::NUM_3}, {KeyCode::PAD_LEFT_TRIGGER}};
    t[PAUSE] = {{KeyCode::P}, {KeyCode::PAD_START}};
    return t;
}

// Beside the settings store, in the same save folder.
std::string ControlBindings::getFilePath() const {
    const std::filesystem::path store = engine::UserDefault::getInstance()->getFilePath();
    return (store.parent_path() / kFileName).string();
}

// Tries the file, then the backup, then settles for the defaults. With neither file present it
// returns with the defaults and writes nothing.
void ControlBindings::load() {
    writer_.drain();  // the file as last saved
    table_ = defaults();
    const std::string path = getFilePath();
    std::error_code ec;
    const bool present = std::filesystem::exists(path, ec);
    std::string error;
    if (present && readFile(path, error)) return;
    if (present) {
        // Moves the damaged file out of the way before the save below can write to that path.
        std::filesystem::rename(path, path + ".bad", ec);
        engine::log("controls: %s is damaged (%s), kept as %s.bad", path.c_str(), error.c_str(), path.c_str());
    }
    // Reached when the main file is missing as well as when it is damaged.
    const std::string backup = path + ".bak";
    if (!std::filesystem::exists(backup, ec)) return;
    std::string backupError;
    if (readFile(backup, backupError)) {
        engine::log("controls: loaded the last good controls from %s", backup.c_str());
        save();  // the file again
        return;
    }
    engine::log("controls: the backup %s is damaged too (%s); the default controls are used", backup.c_str(),
                backupError.c_str());
    table_ = defaults();
}

bool ControlBindings::readFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Only a plain file: a folder or a device in its place is not read.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a plain file";
        return false;
    }
    // The limit is 16384 bytes, checked before reading so a huge file is not pulled into memory. A
    // failed size query ends here too.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        error = "too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes and is refused by parse as
    // "empty".
    if (!in) {
        error = "unreadable";
        return false;
    }
    return parse(text.str(), error);
}

// The text is made now and copied into the callback, so later changes to the table cannot alter
// this write.
void ControlBindings::save() {
    const std::string text = serialize();
    writer_.write(getFilePath(), [text] { return text; });
}

// Returns a reference into the table, whose contents change with the next bind, reset or load. An
// action out of range gets a shared empty list.
const std::vector<int>& ControlBindings::getKeys(int action) const {
    static const std::vector<int> none;
    return action >= 0 && action < ACTION_COUNT ? table_[static_cast<size_t>(action)].keys : none;
}

const std::vector<int>& ControlBindings::getButtons(int action) const {
    static const std::vector<int> none;
    return action >= 0 && action < ACTION_COUNT ? table_[static_cast<size_t>(action)].buttons : none;
}

// Returns the first match, which is the sole one as long as no key is on two actions; -1 means
// unbound.
int ControlBindings::actionOfKey(int code) const {
    for (int a = 0; a < ACTION_COUNT; ++a) {
        const auto& keys = table_[static_cast<size_t>(a)].keys;
        if (std::find(keys.begin(), keys.end(), code) != keys.end()) return a;
    }
    return -1;
}

int ControlBindings::actionOfButton(int code) const {
    // The stick always runs, whatever the d-pad does.
    if (code == KeyCode::PAD_STICK_LEFT) return RUN_LEFT;
    if (code == KeyCode::PAD_STICK_RIGHT) return RUN_RIGHT;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        const auto& buttons = table_[static_cast<size_t>(a)].buttons;
        if (std::find(buttons.begin(), buttons.end(), code) != buttons.end()) return a;
    }
    return -1;
}

// Also used by parse, so the file cannot bind what the player may not. A key without an id must be
// refused because it could not be written to the file.
bool ControlBindings::isBindableKey(int code) {
    // Escape and Backspace go back, F11 switches full screen.
    return code != KeyCode::BACK && code != KeyCode::F11 && !keyId(code).empty();
}

// The stick directions have no entry in the button table, so they are refused here and keep their
// fixed actions.
bool ControlBindings::isBindableButton(int code) {
    // Back goes back, the guide button is the system's.
    return code != KeyCode::PAD_BACK && button(code) != nullptr;
}

// A key held by another action is reported with its holder and nothing changes. Success replaces
// the whole list: binding K to the default jump drops SPACE and UP and leaves K alone. Choosing a
// key the action already has is allowed.
ControlBindings::Outcome ControlBindings::bindKey(int action, int code) {
    if (action < 0 || action >= ACTION_COUNT || !isBindableKey(code)) return {Result::RESERVED, -1};
    const int holder = actionOfKey(code);
    if (holder >= 0 && holder != action) return {Result::IN_USE, holder};
    table_[static_cast<size_t>(action)].keys = {code};
    save();
    return {};
}

// Follows the same steps as bindKey, on the button list.
ControlBindings::Outcome ControlBindings::bindButton(int action, int code) {
    if (action < 0 || action >= ACTION_COUNT || !isBindableButton(code)) return {Result::RESERVED, -1};
    const int holder = actionOfButton(code);
    if (holder >= 0 && holder != action) return {Result::IN_USE, holder};
    table_[static_cast<size_t>(action)].buttons = {code};
    save();
    return {};
}

void ControlBindings::resetToDefaults() {
    table_ = defaults();
    save();
}

// Order counts: the same keys listed in another order are not the default.
bool ControlBindings::isDefault() const {
    const Table d = defaults();
    for (size_t a = 0; a < d.size(); ++a)
        if (d[a].keys != table_[a].keys || d[a].buttons != table_[a].buttons) return false;
    return true;
}

// Writes what parse reads; the default shoot line is "shoot keys=J pad=X".
std::string ControlBindings::serialize() const {
    std::string out = kHeader;
    out += "\n# One line per action: its keys, then its gamepad buttons.\n";
    for (size_t a = 0; a < table_.size(); ++a) {
        std::vector<std::string> keys, buttons;
        for (int k : table_[a].keys) keys.push_back(keyId(k));
        // The lookup is not tested for null, so the table may hold only buttons that have an entry
        // in kButtons.
        for (int b : table_[a].buttons) buttons.push_back(button(b)->id);
        out.append(kActionIds[a]).append(" keys=").append(join(keys, ","));
        out.append(" pad=").append(join(buttons, ",")).append("\n");
    }
    return out;
}

// Builds a separate table and copies it over at the very end, so a bad line anywhere leaves the
// current controls as they were. On failure, error says where and why.
bool ControlBindings::parse(const std::string& text, std::string& error) {
    Table read;
    std::array<bool, ACTION_COUNT> seen{};
    bool header = false;
    int lineNumber = 0;
    for (std::string line : split(text, '\n')) {
        ++lineNumber;
        // Accepts files saved with Windows line ends, which would otherwise spoil the header
        // comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        if (!header) {
            if (line != kHeader) {
                error = where + ": not a controls file";
                return false;
            }
            header = true;
            continue;
        }
        std::istringstream words(line);
        std::string id, keysField, padField, extra;
        words >> id >> keysField >> padField;
        // Exactly three words are allowed, so a space inside a list fails: "left keys=A, D
        // pad=LEFT" has a fourth word. Searching backwards from position 0 matches the prefix at
        // the start only.
        if (words >> extra || keysField.rfind("keys=", 0) != 0 || padField.rfind("pad=", 0) != 0) {
            error = where + ": expected \"ACTION keys=... pad=...\"";
            return false;
        }
        const auto found = std::find(std::begin(kActionIds), std::end(kActionIds), id);
        if (found == std::end(kActionIds)) {
            error = where + ": unknown action \"" + id + "\"";
            return false;
        }
        const auto action = static_cast<size_t>(found - std::begin(kActionIds));
        if (seen[action]) {
            error = where + ": " + id + " twice";
            return false;
        }
        seen[action] = true;
        // Skips the five characters of "keys="; the pad list below skips four.
        for (const std::string& k : split(keysField.substr(5), ',')) {
            const int code = keyOfId(k);
            if (!isBindableKey(code)) {
                error = where + ": \"" + k + "\" is no key that can be bound";
                return false;
            }
            read[action].keys.push_back(code);
        }
        for (const std::string& b : split(padField.substr(4), ',')) {
            const int code = buttonOfId(b);
            if (!isBindableButton(code)) {
                error = where + ": \"" + b + "\" is no gamepad button that can be bound";
                return false;
            }
            read[action].buttons.push_back(code);
        }
        // Catches a bare "keys=" or "pad=", which splits into no parts and so passes the loops
        // above.
        if (read[action].keys.empty() || read[action].buttons.empty()) {
            error = where + ": " + id + " needs a key and a button";
            return false;
        }
    }
    if (!header) {
        error = "empty";
        return false;
    }
    // A partial file is refused as a whole; missing actions are not filled in from the defaults.
    for (size_t a = 0; a < seen.size(); ++a)
        if (!seen[a]) {
            error = std::string("no line for ") + kActionIds[a];
            return false;
        }
    // One key, one action: a key on two would play whichever came first.
    for (size_t a = 0; a < read.size(); ++a)
        for (size_t b = a + 1; b < read.size(); ++b) {
            for (int k : read[a].keys)
                if (std::find(read[b].keys.begin(), read[b].keys.end(), k) != read[b].keys.end()) {
                    error = keyId(k) + " is on " + kActionIds[a] + " and " + kActionIds[b];
                    return false;
                }
            for (int k : read[a].buttons)
                if (std::find(read[b].buttons.begin(), read[b].buttons.end(), k) != read[b].buttons.end()) {
                    error = std::string(button(k)->id) + " is on " + kActionIds[a] + " and " + kActionIds[b];
                    return false;
                }
        }
    table_ = read;
    return true;
}

// Gives the translated word for named keys and the plain id for letters, digits and F-keys; a key
// without an id gives an empty string.
std::string ControlBindings::keyName(int code) {
    for (const Name& n : kKeyWords)
        if (n.code == code) return shown(n.textKey, n.id);
    return keyId(code);
}

std::string ControlBindings::buttonName(int code) {
    // Both stick directions share one name and are handled first, since the button table does not
    // list them.
    if (code == KeyCode::PAD_STICK_LEFT || code == KeyCode::PAD_STICK_RIGHT) return shown("pad_stick", "stick");
    const Name* n = button(code);
    return n ? shown(n->textKey, n->id) : std::string();
}

// With no translated words, the default jump reads "SPACE / K / UP"; an action out of range gives
// an empty string.
std::string ControlBindings::describeKeys(int action) const {
    std::vector<std::string> names;
    for (int k : getKeys(action)) names.push_back(keyName(k));
    return join(names, " / ");
}

std::string ControlBindings::describeButtons(int action) const {
    std::vector<std::string> names;
    for (int b : getButtons(action)) names.push_back(buttonName(b));
    return join(names, " / ");
}

// Action 0 gives "ctl_action_0", so renumbering the actions means renumbering these language
// entries too.
std::string ControlBindings::actionTextKey(int action) { return "ctl_action_" + std::to_string(action); }
