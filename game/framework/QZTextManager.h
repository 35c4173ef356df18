#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

// The localized texts of the game: one property list per language, chosen once
// by the machine's language, English when that file is missing.
class QZTextManager : public engine::Ref {
public:
    static constexpr const char* kBaseFile = "strings/qzgameinfo.plist";
    static constexpr const char* kEnglishFile = "strings/qzgameinfo_en.plist";
    // The language the player chose in the settings (kept in the settings store).
    static constexpr const char* kLanguageKey = "cloudstep_language";

    // The languages the game has, in the order the settings show them.
    static const std::vector<std::string>& getLanguageCodes();
    // Whether labels in that language use the game's TrueType font.
    static bool usesFontFile(const std::string& code);

    // The first call loads the table of the machine's language.
    static QZTextManager* getInstance();
    static void releaseInstance();

    // Chooses the file of the current language and reads it (replacing the table).
    // The player's saved choice counts, unless an override (--lang) is set.
    void loadQZStringData();
    // The code of the language the table is in ("en" when it fell back).
    const std::string& getLanguageCode() const { return languageCode_; }
    // Keeps the player's choice in the settings store and reads its table; an
    // unknown code changes nothing (false).
    bool chooseLanguage(const std::string& code);

    // The text of `key` with every backslash turned into a line feed; "" for an
    // unknown key (or a null one). Numbers are given as their digits.
    std::string getStringByName(const char* key) const;
    std::string getStringByName(const std::string& key) const { return getStringByName(key.c_str()); }

    // In place, left to right; the search resumes behind each inserted `to`.
    static void replaceAll(std::string& text, const std::string& from, std::string to);

    // True: labels use the game's TrueType font; false: the system font.
    bool isUseFontFile() const { return useFontFile_; }

    // The file the table was read from ("" when none was found).
    const std::string& getLoadedFile() const { return loadedFile_; }

    // The English text of the key whose text in the loaded table is `text`
    // (after the backslash rule). Used when a translated format is broken.
    std::optional<std::string> getEnglishTextFor(const std::string& text) const;

private:
    QZTextManager() = default;

    engine::ValueMap table_;
    bool useFontFile_ = true;
    std::string loadedFile_;
    std::string languageCode_ = "en";
    mutable std::unique_ptr<engine::ValueMap> english_;  // read on first need
};
