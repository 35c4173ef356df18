#pragma once
#include <string>

namespace engine {

// Two-letter code of the machine's language ("zh", "en", "fr", "ru", "ko", "ja",
// ...), from the first set of LC_ALL, LC_MESSAGES and LANG; "en" when that one says nothing useful
// ("C", "POSIX", empty). An override (--lang xx) wins over the environment.
std::string getCurrentLanguageCode();
// An empty code drops the override. Codes are lower-cased and cut to the part
// before '_', '-', '.' or '@'.
void setCurrentLanguageOverride(const std::string& code);

// The language code of one locale string ("zh_CN.UTF-8" -> "zh"); "" for "C",
// "POSIX" or anything that is not letters.
std::string languageCodeFromLocale(const std::string& locale);

}  // namespace engine
