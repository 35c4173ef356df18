#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Node;
}

namespace QZTools {

// ---- Text encoding of saved values (player data) -------------------------
// Base64-shaped, with the game's own order of the 64 characters.

// Decimal text of n ("%d").
std::string qzIntToStr(int n);
// Encodes `length` bytes of `data`; empty for no input.
std::string qzEncodeData(const char* data, int length);
// Decodes up to the end, the first '=' or the first character outside the
// alphabet; a lone trailing character gives nothing.
std::string qzDecodeData(const std::string& text);

// ---- Time, scene graph and names ----------------------------------------

// Milliseconds of the engine clock (seconds x 1000 + microseconds x 0.001,
// truncated), used to time-stamp relive points.
int64_t qzGetMillisecond();

// Pauses (resumes) `node` and then, in child order, its whole subtree.
void pauseAllRelatedNodes(engine::Node* node);
void resumeAllRelatedNodes(engine::Node* node);

// The part of `name` before its first underscore, leading underscores skipped
// ("hero_0" -> "hero"). Only the first 63 bytes of the name are looked at;
// "" for a null, empty or all-underscore name.
std::string qzGetMainString(const char* name);

// ---- Formatting of localized format texts --------------------------------

// One argument of getFormattedString, as the format checker sees it.
struct QZFormatArg {
    enum class Kind { INTEGER, UNSIGNED, FLOATING, STRING };
    Kind kind = Kind::INTEGER;
    long long i = 0;
    // The bits of the value as the C formatter's unsigned conversions see them:
    // an int is promoted to 32 bits, so -1 reads as ffffffff.
    unsigned long long u = 0;
    double d = 0;
    std::string_view s;
};

namespace detail {
template <typename T>
QZFormatArg makeFormatArg(const T& v) {
    QZFormatArg a;
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        a.kind = QZFormatArg::Kind::INTEGER;
        a.i = v ? 1 : 0;
        a.u = v ? 1 : 0;
    } else if constexpr (std::is_enum_v<D>) {
        return makeFormatArg(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        const auto promoted = +v;  // as passed through "..."
        a.kind = QZFormatArg::Kind::INTEGER;
        a.i = promoted;
        a.u = static_cast<std::make_unsigned_t<decltype(promoted)>>(promoted);
    } else if constexpr (std::is_integral_v<D>) {
        a.kind = QZFormatArg::Kind::UNSIGNED;
        a.u = v;
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = QZFormatArg::Kind::FLOATING;
        a.d = v;
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        a.kind = QZFormatArg::Kind::STRING;
        if constexpr (std::is_pointer_v<T>) {
            a.s = v ? std::string_view(v) : std::string_view("(null)");
        } else {
            a.s = std::string_view(v);
        }
    } else {
        static_assert(sizeof(D) == 0, "getFormattedString takes numbers and strings");
    }
    return a;
}
}  // namespace detail

// printf-style formatting of a format text from a language file. The text's
// placeholders are checked against the arguments: a text may use fewer of them
// than are passed (the rest are ignored, as printf does), but each one it uses
// must suit its argument's kind. When they do not match (a broken
// translation), the English text of the same key is used if it matches, else
// the text is returned unformatted. Never reads past the
// arguments. The result holds at most 255 characters and 255 bytes, cut at a
// UTF-8 character boundary.
std::string formatChecked(const char* format, const std::vector<QZFormatArg>& args);

template <typename... Args>
std::string getFormattedString(const char* format, const Args&... args) {
    return formatChecked(format, std::vector<QZFormatArg>{detail::makeFormatArg(args)...});
}

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a
// UTF-8 character boundary.
std::string qzTruncateUtf8(const std::string& text, size_t maxBytes);

}  // namespace QZTools
