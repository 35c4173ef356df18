#pragma once
// Checks the language files: every key of the key table present, and the
// printf placeholders of each text matching the table and the English file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace textcheck {

// Conversions of a printf format, normalised to length + conversion ("%d",
// "%s", "%ld"; %i counts as %d). A '*' width or precision takes an int
// argument and is listed as "%*". "%%" is a literal and not listed.
struct Placeholders {
    std::vector<std::string> conversions;
    std::vector<std::string> errors;  // malformed or positional conversions
};
Placeholders parsePlaceholders(std::string_view text);

struct KeySpec {
    std::string key;
    std::vector<std::string> placeholders;  // empty: the text is not a format
};

// Key table text: one "KEY [%x ...]" per line, '#' comments, and
// "{A..B}" in a key expanding to the numbers A to B.
bool parseKeyTable(std::string_view text, std::vector<KeySpec>& keys, std::string& error);

using TextTable = std::map<std::string, std::string>;

// An XML property list whose root is a dict of key to string (integers and
// reals are accepted as their text). Problems: malformed XML, wrong root,
// duplicate keys, other value types, text that is not UTF-8.
bool parsePlist(std::string_view xml, TextTable& texts, std::vector<std::string>& problems);
bool readPlist(const std::string& path, TextTable& texts, std::vector<std::string>& problems);

struct Report {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;  // keys the game never asks for
};

// Checks one language's texts against the key table and the English texts.
// Texts that are not formats (no placeholders in the table or in English)
// are shown as they are, so a literal '%' in them is fine.
Report checkTexts(const std::vector<KeySpec>& keys, const TextTable& texts, const TextTable& english);

}  // namespace textcheck
