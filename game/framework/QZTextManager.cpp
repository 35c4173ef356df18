/*
 * Keeps the texts of one language in a table and answers lookups by key. A load works out the
 * language code, derives the file name from it and replaces the table, with English as the
 * fallback for an unknown code or a file that is not found. The font flag and language code are
 * set in the same load, so they match the table. A changed choice must reach the settings store
 * before the load, which reads it back from there. A second, English table is read only when a
 * text has to be traced back to its key.
 */
#include "game/framework/QZTextManager.h"

#include <algorithm>

#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"

namespace {

engine::RefPtr<QZTextManager>& instance() {
    static engine::RefPtr<QZTextManager> manager;
    return manager;
}

struct LanguageFile {
    const char* code;
    const char* suffix;
    bool useFontFile;
};

// The game's languages in the order Settings lists them; English is the
// fallback. Languages whose glyphs the game's own font lacks use the system font.
constexpr LanguageFile kLanguages[] = {
    {"en", "_en.", true}, {"fr", "_fr.", false}, {"ru", "_ru.", false},
    {"zh", "_zh.", true}, {"ja", "_ja.", false}, {"ko", "_ko.", false},
};

// Works on a copy of the value, so the table keeps its backslashes. The literal "\\" is a single
// backslash: a\b comes out as two lines, a and b.
std::string textOf(const engine::ValueMap& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return {};
    std::string text = it->second.asString();
    QZTextManager::replaceAll(text, "\\", "\n");
    return text;
}

}  // namespace

QZTextManager* QZTextManager::getInstance() {
    auto& manager = instance();
    if (!manager) {
        auto created = engine::RefPtr<QZTextManager>::adopt(new QZTextManager());
        // The table is loaded before the manager is stored, so the shared pointer is only ever set
        // to a manager that has been through its load.
        created->loadQZStringData();
        manager = std::move(created);
    }
    return manager.get();
}

// Drops only the reference held here. The next getInstance call builds a new manager and loads the
// table again.
void QZTextManager::releaseInstance() { instance() = nullptr; }

const std::vector<std::string>& QZTextManager::getLanguageCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> list;
        for (const auto& language : kLanguages) list.emplace_back(language.code);
        return list;
    }();
    return codes;
}

bool QZTextManager::usesFontFile(const std::string& code) {
    for (const auto& language : kLanguages)
        if (code == language.code) return language.useFontFile;
    // An unknown code gets the same answer as English, the language that a load falls back to.
    return true;
}

bool QZTextManager::chooseLanguage(const std::string& code) {
    const auto& codes = getLanguageCodes();
    // Checked before the store is touched, so an unknown code leaves both the saved choice and the
    // table as they were.
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) return false;
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(kLanguageKey, code);
    store->flushInBackground();
    loadQZStringData();
    return true;
}

void QZTextManager::loadQZStringData() {
    // The player's own choice, read from the store each time, so that a new
    // data folder brings its own.
    engine::setPreferredLanguage(engine::UserDefault::getInstance()->getStringForKey(kLanguageKey));
    std::string file = kBaseFile;
    const std::string code = engine::getCurrentLanguageCode();
    const char* suffix = "_en.";
    languageCode_ = "en";
    useFontFile_ = true;
    for (const auto& language : kLanguages) {
        if (code == language.code) {
            suffix = language.suffix;
            useFontFile_ = language.useFontFile;
            languageCode_ = language.code;
            break;
        }
    }
    const size_t dot = file.rfind('.');
    // The suffix brings its own dot, so replacing the one dot is enough: with "_fr."
    // strings/qzgameinfo.plist becomes strings/qzgameinfo_fr.plist.
    file.replace(dot, 1, suffix);

    auto* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        path = files->fullPathForFilename(kEnglishFile);
        // The flag and code may already describe the language whose file was not found, so both go
        // back to English along with the path.
        useFontFile_ = true;
        languageCode_ = "en";
    }
    loadedFile_ = path;
    table_ = path.empty() ? engine::ValueMap{} : files->getValueMapFromFile(path);
    // Forgets the cached English table, so the next getEnglishTextFor that needs it reads the file
    // again.
    english_.reset();
}

std::string QZTextManager::getStringByName(const char* key) const {
    if (!key) return {};
    return textOf(table_, key);
}

void QZTextManager::replaceAll(std::string& text, const std::string& from, std::string to) {
    if (from.empty()) return;  // nothing to look for; would never advance
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text. Without this, replacing "a" by "aa" would find its own output
        // and never end.
        pos += to.size();
    }
}

std::optional<std::string> QZTextManager::getEnglishTextFor(const std::string& text) const {
    for (const auto& [key, value] : table_) {
        // Searches by value, so the cost grows with the table. When several keys share a text, the
        // first one met decides the result, even if English lacks that key.
        if (textOf(table_, key) != text) continue;
        if (!english_) {
            auto* files = engine::FileUtils::getInstance();
            const std::string path = files->fullPathForFilename(kEnglishFile);
            english_ = std::make_unique<engine::ValueMap>(path.empty() ? engine::ValueMap{}
                                                                       : files->getValueMapFromFile(path));
        }
        if (english_->find(key) == english_->end()) return std::nullopt;
        return textOf(*english_, key);
    }
    return std::nullopt;
}
