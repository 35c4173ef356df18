/*
 * Picks the language from three stored settings, then the environment, then "en". Each setter
 * passes its input through languageCodeFromLocale, so a stored code is either usable or empty, and
 * empty lets the next source decide.
 */
#include "engine/device/Language.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string g_override;
std::string g_preferred;
std::string g_system;
}

std::string languageCodeFromLocale(const std::string& locale) {
    std::string code;
    for (char ch : locale) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        // One other character before the separator rejects the whole string: "e1_US" gives "".
        if (!std::isalpha(static_cast<unsigned char>(ch))) return "";
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "";
    return code;
}

void setCurrentLanguageOverride(const std::string& code) { g_override = languageCodeFromLocale(code); }
void setPreferredLanguage(const std::string& code) { g_preferred = languageCodeFromLocale(code); }
void setSystemLanguage(const std::string& code) { g_system = languageCodeFromLocale(code); }

std::string getCurrentLanguageCode() {
    if (!g_override.empty()) return g_override;
    if (!g_preferred.empty()) return g_preferred;
    if (!g_system.empty()) return g_system;
    // POSIX precedence: the first variable that is set decides, even when it says "C".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        if (!value || !*value) continue;
        std::string code = languageCodeFromLocale(value);
        // Ends the search even without a usable code: LC_ALL=C with LANG=fr_FR gives "en".
        return code.empty() ? "en" : code;
    }
    return "en";
}

}  // namespace engine
