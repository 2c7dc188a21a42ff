#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Files, LinesAreWrittenWithCrLfAndReadWithEitherEnding) {
    test::TempFolder folder;
    {
        std::ofstream("MIXED.TXT", std::ios::binary) << "one\r\ntwo\nthree-is-long\r\nlast";
    }
    TextFile f;
    ASSERT_EQ(f.open("mixed.txt", TextFile::Mode::Read), 0);
    std::string line;
    std::vector<std::string> lines;
    while (f.readLine(line, 5)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "last"}));
    EXPECT_TRUE(f.atEnd());

    TextFile out;
    out.openChecked("OUT.TXT", TextFile::Mode::Create);
    out.writeLine("A");
    out.write("B");
    out.closeChecked();
    EXPECT_EQ(contents("OUT.TXT"), "A\r\nB");
}

// Line ends, carriage returns that end no line, the cut to the capacity, and lines that
// stand across the blocks the file is read in.
TEST(Files, LinesAreReadWhateverTheirEndsAndLengths) {
    test::TempFolder folder;
    const std::string longLine(200000, 'x');
    struct Case {
        std::string contents;
        size_t capacity;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"\n", 10, {""}},
        {"\r\n\r\n", 10, {"", ""}},
        {"a\rb\r\n", 10, {"a\rb"}},
        {"a\r\rb\n\rc", 10, {"a\r\rb", "\rc"}},
        {"tail\r", 10, {"tail"}},
        {"ab\rcd\r\n", 3, {"ab\r"}},
        {"abc\rd\n", 3, {"abc"}},
        {std::string("nul\0in\n", 7), 10, {std::string("nul\0in", 6)}},
        {longLine + "\r\nnext\n", 300000, {longLine, "next"}},
        {longLine + "\r\nnext", 4, {"xxxx", "next"}},
        {std::string(65535, 'y') + "\r\nz\n", 70000, {std::string(65535, 'y'), "z"}},
        {std::string(65536, 'y') + "\r\r\n", 70000, {std::string(65536, 'y') + "\r"}},
    };
    for (const Case& c : cases) {
        std::ofstream("CASE.TXT", std::ios::binary | std::ios::trunc) << c.contents;
        TextFile f;
        ASSERT_EQ(f.open("CASE.TXT", TextFile::Mode::Read), 0);
        EXPECT_EQ(f.atEnd(), c.lines.empty()) << c.contents.substr(0, 20);
        std::vector<std::string> lines;
        std::string line;
        while (f.readLine(line, c.capacity)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.contents.substr(0, 20);
        EXPECT_TRUE(f.atEnd());
        EXPECT_FALSE(f.readLine(line, c.capacity));
        EXPECT_EQ(line, "");
    }
}

TEST(Files, NamesAreFoundWithoutRegardToCase) {
    test::TempFolder folder;
    std::ofstream("dxcc.lst") << "x\n";
    EXPECT_EQ(resolveName("DXCC.lst"), "dxcc.lst");
    EXPECT_TRUE(fileExists("DXCC.LST"));
    EXPECT_EQ(resolveName("NEW.TXT"), "NEW.TXT");
    TextFile f;
    f.openChecked("DXCC.LST", TextFile::Mode::Create);  // replaces the file that is there
    f.writeLine("y");
    f.closeChecked();
    EXPECT_EQ(contents("dxcc.lst"), "y\r\n");
}

TEST(Files, UncheckedOperationsReportMissingFiles) {
    test::TempFolder folder;
    TextFile f;
    EXPECT_NE(f.open("NONE.TXT", TextFile::Mode::Read), 0);
    EXPECT_NE(f.open("NONE.TXT", TextFile::Mode::Append), 0);
    EXPECT_NE(renameFile("NONE.TXT", "OTHER.TXT"), 0);
    EXPECT_NE(eraseFile("NONE.TXT"), 0);
    EXPECT_NE(setNormalAttributes("NONE.TXT"), 0);
    EXPECT_THROW(f.openChecked("NONE.TXT", TextFile::Mode::Read), FatalFileError);
}

TEST(Files, AReplacedFileChangesOnlyWhenItIsClosed) {
    test::TempFolder folder;
    std::ofstream("SET.INI") << "old\r\n";
    {
        TextFile f;
        f.openChecked("set.ini", TextFile::Mode::Replace);
        f.writeLine("new");
        EXPECT_EQ(contents("SET.INI"), "old\r\n");
        f.closeChecked();
    }
    EXPECT_EQ(contents("SET.INI"), "new\r\n");
    {
        TextFile abandoned;  // a run that ends while writing leaves the old file
        abandoned.openChecked("SET.INI", TextFile::Mode::Replace);
        abandoned.writeLine("partial");
    }
    EXPECT_EQ(contents("SET.INI"), "new\r\n");
    {
        TextFile again;  // the left-over temporary file is simply replaced
        again.openChecked("SET.INI", TextFile::Mode::Replace);
        again.writeLine("newer");
        again.closeKeeping("SET.OLD");
    }
    EXPECT_EQ(contents("SET.INI"), "newer\r\n");
    EXPECT_EQ(contents("SET.OLD"), "new\r\n");
    EXPECT_FALSE(fileExists("SET.INI.tmp"));
}

// Whatever stands under a new version's temporary name is no obstacle and is never opened
// or written through: a FIFO (which would block the open), a link to a file elsewhere, a
// folder, a left-over version. Both the replaced file and the kept copy are written.
TEST(Files, NothingUnderATemporaryNameIsWrittenThrough) {
    const char* const kinds[] = {"fifo", "link", "folder", "left-over"};
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        test::TempFolder folder;
        const std::string outside = "../outside-" + std::to_string(::getpid());
        std::ofstream("SET.INI") << "old\r\n";
        std::ofstream(outside) << "elsewhere";
        for (const char* name : {"SET.INI.tmp", "SET.OLD.tmp"}) {
            int made = 0;
            if (kind == "fifo") made = ::mkfifo(name, 0644);
            if (kind == "link") made = ::symlink(outside.c_str(), name);
            if (kind == "folder") made = ::mkdir(name, 0755);
            if (kind == "left-over") std::ofstream(name) << "part";
            ASSERT_EQ(made, 0);
        }
        TextFile f;
        ASSERT_EQ(f.open("SET.INI", TextFile::Mode::Replace), 0);
        f.writeLine("new");
        f.closeKeeping("SET.OLD");
        EXPECT_EQ(contents("SET.INI"), "new\r\n");
        EXPECT_EQ(contents("SET.OLD"), "old\r\n");
        EXPECT_EQ(contents(outside), "elsewhere");
        EXPECT_FALSE(kind != "folder" && std::filesystem::exists("SET.INI.tmp"));
        ::unlink(outside.c_str());
    }
}

// A file that cannot be read is told apart from a missing one.
TEST(Files, AnOpenForReadingSaysWhyItFailed) {
    test::TempFolder folder;
    ::mkdir("LOG.TXT", 0755);
    ::mkfifo("PIPE.TXT", 0644);
    TextFile f;
    EXPECT_EQ(f.open("NONE.TXT", TextFile::Mode::Read), ENOENT);
    EXPECT_EQ(f.open("LOG.TXT", TextFile::Mode::Read), EISDIR);
    EXPECT_EQ(f.open("PIPE.TXT", TextFile::Mode::Read), ENOENT);  // not a file: never waited on
    EXPECT_EQ(fileErrorText(EACCES), "permission denied");
}

}  // namespace
}  // namespace platform
