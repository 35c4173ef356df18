#pragma once
#include <string>
#include <vector>

#include "game/level/LevelPiece.h"

// The player's own pieces: level files in "levels/" of the data folder, one
// per name. A name is what the player types, so it is only letters, digits,
// '_' and '-' (at most kMaxNameLength): it can never reach outside the folder.
class EditorFiles {
public:
    static constexpr size_t kMaxNameLength = 24;
    static constexpr const char* kExtension = ".qzmap";
    // A full 100 x 30 piece is a few hundred kilobytes.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    // What opening a file gave: the piece, and what the player should hear
    // about it (empty when all went well). A damaged file gives ok = false.
    struct Opened {
        bool ok = false;
        levels::Piece piece;
        int map = 0;
        std::vector<std::string> problems;  // text keys, with a detail after '|' where one helps
    };

    static bool isValidName(const std::string& name);
    // The folder, ending in '/'; created when missing.
    static std::string folder();
    // The file of a valid name; "" for an invalid one.
    static std::string pathOf(const std::string& name);
    // Names of the saved pieces, in the order "my levels" plays them.
    static std::vector<std::string> listNames();
    // The first "level_N" not taken yet.
    static std::string freeName();
    // Whether the player has a piece of that name.
    static bool exists(const std::string& name);
    // The name itself when no piece has it, else the first free "name_N" (N from 2).
    static std::string freeNameLike(const std::string& name);
    // The name of the player's piece a path is (a file in the folder), "" for any other file.
    static std::string ownNameOf(const std::string& path);

    // Writes the piece under its name: first to a temporary file beside it
    // (created exclusively, never through a link), then renamed over the old
    // one, so a failed write loses nothing.
    static bool save(const std::string& name, const levels::Piece& piece);
    // Reads a file of the player (a name) or any level file (a path, such as
    // a piece of the game's maps or one given on the command line). Only a
    // regular file is read: anything else is damaged.
    static Opened openName(const std::string& name);
    static Opened openPath(const std::string& path, int mapHint);
    static Opened openText(const std::string& text, int mapHint);
    // A file name made into a valid name ("my level.qzmap" -> "my_level").
    static std::string nameFromPath(const std::string& path);
};
