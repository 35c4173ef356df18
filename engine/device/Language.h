#pragma once
#include <string>

namespace engine {

// Two-letter code of the language to use ("zh", "en", "fr", "ru", "ko", "ja",
// ...). In this order: an override (--lang xx), the player's own choice, the
// system's language as the driver gives it (a browser's), and last the first
// set of LC_ALL, LC_MESSAGES and LANG; "en" when that one says nothing useful
// ("C", "POSIX", empty).
std::string getCurrentLanguageCode();
// An empty code drops the override. Codes are lower-cased and cut to the part
// before '_', '-', '.' or '@'.
void setCurrentLanguageOverride(const std::string& code);
// The player's choice (kept by the game); an empty code drops it.
void setPreferredLanguage(const std::string& code);
// The system's language where it is not in the environment; empty: none.
void setSystemLanguage(const std::string& code);

// The language code of one locale string ("zh_CN.UTF-8" -> "zh"); "" for "C",
// "POSIX" or anything that is not letters.
std::string languageCodeFromLocale(const std::string& locale);

}  // namespace engine
