#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/SafeFile.h"
#include "tests/support/TempDir.h"

using engine::SafeFile;
namespace fs = std::filesystem;

namespace {

// Each row: what lies at the name, what reading it gives.
TEST(SafeFile, ReadsRegularFilesOnlyAndNeverPastTheBound) {
    TempDir dir;
    dir.write("file", "hello");
    dir.write("big", std::string(4096, 'x'));
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero"));
    fs::create_symlink(dir.file("file"), dir.file("link"));
    struct Case {
        const char* name;
        SafeFile::Read expected;
        const char* bytes;  // when read
    };
    const Case cases[] = {
        {"file", SafeFile::Read::OK, "hello"},       {"link", SafeFile::Read::OK, "hello"},
        {"missing", SafeFile::Read::MISSING, ""},    {"file/below", SafeFile::Read::MISSING, ""},
        {"folder", SafeFile::Read::NOT_A_FILE, ""},  {"fifo", SafeFile::Read::NOT_A_FILE, ""},
        {"zero", SafeFile::Read::NOT_A_FILE, ""},    {"big", SafeFile::Read::TOO_LARGE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "untouched";
        EXPECT_EQ(SafeFile::read(dir.file(c.name), bytes, 1024), c.expected);
        EXPECT_EQ(bytes, c.expected == SafeFile::Read::OK ? c.bytes : "untouched");
    }
}

// The temporary is the replace's own: a link, file or folder at any name
// another process (or an older build) used is left alone and never written through.
TEST(SafeFile, ReplacesThroughATemporaryOfItsOwn) {
    TempDir dir;
    dir.write("victim", "keep");
    const std::string path = dir.file("save");
    fs::create_symlink(dir.file("victim"), path + ".tmp");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SafeFile::replace(path, "v" + std::to_string(i)));
    EXPECT_EQ(dir.read("save"), "v2");
    EXPECT_EQ(dir.read("victim"), "keep");
    // A link at the name itself is replaced, not followed.
    fs::create_symlink(dir.file("victim"), dir.file("linked"));
    ASSERT_TRUE(SafeFile::replace(dir.file("linked"), "new"));
    EXPECT_FALSE(fs::is_symlink(dir.file("linked")));
    EXPECT_EQ(dir.read("victim"), "keep");
    // A rename that fails (a folder holds the name) leaves no temporary.
    dir.write("taken/inside", "x");
    EXPECT_FALSE(SafeFile::replace(dir.file("taken"), "data"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"linked", "save", "save.tmp", "taken", "victim"}));
}

TEST(SafeFile, FollowsLinksToWhereTheyLead) {
    TempDir dir;
    dir.write("real/file", "x");
    fs::create_symlink("real/file", dir.file("rel"));
    fs::create_symlink(dir.file("rel"), dir.file("abs"));
    EXPECT_EQ(fs::path(SafeFile::followLinks(dir.file("abs"))).lexically_normal(), fs::path(dir.file("real/file")));
    EXPECT_EQ(SafeFile::followLinks(dir.file("real/file")), dir.file("real/file"));
    EXPECT_EQ(SafeFile::followLinks(dir.file("none")), dir.file("none"));
    // A loop ends.
    fs::create_symlink(dir.file("loop2"), dir.file("loop1"));
    fs::create_symlink(dir.file("loop1"), dir.file("loop2"));
    (void)SafeFile::followLinks(dir.file("loop1"));
}

}  // namespace
