#pragma once
#include <string>

#include "game/editor/EditorFiles.h"
#include "game/level/LevelPiece.h"

// A piece carried in a link: its JSON deflated and written in base64url after
// "#piece=" in the page's address, so that no server keeps it. The same text
// (the whole address, or only the part from "#piece=") opens in the desktop
// editor. A link comes from anyone: it is bounded before and while it is
// inflated, then read by the same reader as a file.
class PieceLink {
public:
    static constexpr const char* kMarker = "#piece=";
    // Far more than a full piece needs (tens of kilobytes), far less than an address can hold.
    static constexpr size_t kMaxLinkChars = 1u << 20;

    enum class Fault { NONE, NO_PIECE, TOO_LONG, BAD_TEXT, BAD_DATA, TOO_BIG };

    // "#piece=..." for the piece; a page puts its own address before it.
    static std::string encode(const levels::Piece& piece);
    // The JSON a link carries, or the fault that stopped it (json is then empty).
    static Fault decode(const std::string& link, std::string& json);
    // The piece of a link, read as a file is; a fault of the link gives ok = false
    // and the text key "editor_err_link".
    static EditorFiles::Opened open(const std::string& link, int mapHint);
    // Whether the text holds a piece's link at all (an address with "#piece=").
    static bool looksLikeLink(const std::string& text);
    // What goes before "#piece=" in a shared link: the page's own address in a
    // browser, nothing on the desktop (the text then opens in any editor).
    static void setPageAddress(const std::string& address);
    static const std::string& pageAddress();
};
