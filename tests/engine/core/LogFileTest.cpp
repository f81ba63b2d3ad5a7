// The log's file: it starts afresh at its size limit keeping one previous
// file, and folds runs of one line, while the capture keeps every line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;
using engine::LogFile;
using engine::LogLevel;
using engine::LogLine;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Drives LogFile, and engine::Log on top of it, with lines of known byte length, then reads the
// files back from disk. Because the numbered helper lines share one length, a size limit in bytes
// translates directly into a count of lines. Each test works in its own temporary folder, where
// the current file and the one kept file sit side by side. The tests on Log use static state that
// outlives a test, so they turn the echo off and drop captured lines before pointing the log at a
// file.
Lines ReadLines(const std::string& path) {
    std::ifstream in(path);
    Lines lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// "line 0000", "line 0001"...: ten bytes each with the newline.
std::string Numbered(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "line %04d", i);
    return text;
}

Lines NumberedRange(int from, int to) {
    Lines lines;
    for (int i = from; i < to; ++i)
        lines.push_back(Numbered(i));
    return lines;
}

class LogFileTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in order of declaration.
    TempDir dir;
    std::string path = dir.path() + "/encore.log";
    std::string kept = dir.path() + "/encore.1.log";
};

TEST_F(LogFileTest, StartsAfreshAtItsSizeKeepingOnePreviousFile) {
    {
        LogFile file(path, 80);
        ASSERT_TRUE(file.isOpen());
        for (int i = 0; i < 8; ++i)
            file.Write(Numbered(i));
        // Read while the file is still open, so a written line has to reach the disk without
        // waiting for the close.
        EXPECT_EQ(fs::file_size(path), 80u) << "a line that just fits stays";
        EXPECT_FALSE(fs::exists(kept));

        // The ninth line would make 90 bytes, so the full file moves to the kept name first and
        // this line opens the new one.
        file.Write(Numbered(8));
        EXPECT_EQ(ReadLines(kept), NumberedRange(0, 8));
        EXPECT_EQ(ReadLines(path), NumberedRange(8, 9));

        for (int i = 9; i < 20; ++i)
            file.Write(Numbered(i));
    }
    EXPECT_EQ(ReadLines(kept), NumberedRange(8, 16)) << "the older file is dropped";
    EXPECT_EQ(ReadLines(path), NumberedRange(16, 20));
    EXPECT_FALSE(fs::exists(dir.path() + "/encore.2.log"));
    // Listing the whole folder catches a leftover under an unexpected name, which checking for
    // single files would miss. Directory order is unspecified, hence the sort.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"encore.1.log", "encore.log"}));
    EXPECT_EQ(LogFile::PreviousPath(path), kept);
}

// The first run leaves 50 bytes behind. The second must count them: its three lines reach exactly
// 80, and only the fourth starts a new file. Counting from zero would let the file grow to 90
// bytes.
TEST_F(LogFileTest, CarriesOnFromAnEarlierRunAndCountsItsSize) {
    {
        LogFile first(path, 80);
        for (int i = 0; i < 5; ++i)
            first.Write(Numbered(i));
    }
    {
        LogFile second(path, 80);
        for (int i = 5; i < 8; ++i)
            second.Write(Numbered(i));
        EXPECT_EQ(ReadLines(path), NumberedRange(0, 8)) << "appended, not replaced";
        second.Write(Numbered(8));
    }
    EXPECT_EQ(ReadLines(kept), NumberedRange(0, 8));
    EXPECT_EQ(ReadLines(path), NumberedRange(8, 9));
}

// The line takes 201 bytes with its newline and can never fit in 80. It is written whole rather
// than cut or refused, and no change of file comes before it, since the file is still empty.
TEST_F(LogFileTest, ALineLongerThanTheLimitGetsAFileOfItsOwn) {
    const std::string longLine(200, 'x');
    LogFile file(path, 80);
    file.Write(longLine);
    EXPECT_EQ(ReadLines(path), Lines{longLine}) << "an empty file takes it whole";
    // The file is already past its limit, so even a short line has to start a new one.
    file.Write("after");
    EXPECT_EQ(ReadLines(kept), Lines{longLine});
    EXPECT_EQ(ReadLines(path), Lines{"after"});
}

// The first line of a run is written as it is and the repeats are only counted, so three equal
// lines give the line and "repeated 2 times". The count goes out when a different line arrives or
// the file closes. Comparison is exact, including case and trailing spaces.
TEST_F(LogFileTest, FoldsRunsOfOneLine) {
    struct Case {
        const char* name;
        Lines written;
        Lines inFile;  ///< after the file closes
    };
    const Case cases[] = {
        {"a run ended by another line",
         {"ray hit nothing", "ray hit nothing", "ray hit nothing", "loaded"},
         {"ray hit nothing", "... repeated 2 times", "loaded"}},
        {"a run ended by the close", {"a", "b", "b"}, {"a", "b", "... repeated 1 time"}},
        {"lines that alternate", {"a", "b", "a", "b"}, {"a", "b", "a", "b"}},
        {"two runs",
         {"a", "a", "b", "b", "b", "a"},
         {"a", "... repeated 1 time", "b", "... repeated 2 times", "a"}},
        {"a line that only looks alike", {"a", "a ", "A"}, {"a", "a ", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LogFile appends to what it finds, so the previous case's lines have to go first.
        fs::remove(path);
        {
            // The inner scope closes the file before it is read; the case whose run is ended by
            // the close gets its note only then.
            LogFile file(path, engine::kLogFileRotateBytes);
            for (const std::string& line : c.written)
                file.Write(line);
        }
        EXPECT_EQ(ReadLines(path), c.inFile);
    }
}

// The note about a run counts towards the size like an ordinary line. The file holds 11 + 14 = 25
// bytes, and the note would make 46, over the limit of 40. It therefore goes to the new file,
// where 21 + 11 = 32 bytes fit.
TEST_F(LogFileTest, ARunIsNotedWhileItIsHeldBackAndNoFilePassesItsSize) {
    LogFile file(path, 40);
    file.Write("first line");  // 11 bytes
    for (int i = 0; i < 5; ++i)
        file.Write("the same line");  // 14 bytes, then held back
    EXPECT_EQ(ReadLines(path), (Lines{"first line", "the same line"}))
        << "a held-back run takes no room yet";
    file.Write("a new line");  // the note (21 bytes) does not fit: it starts the fresh file
    file.Close();
    EXPECT_EQ(ReadLines(kept), (Lines{"first line", "the same line"}));
    EXPECT_EQ(ReadLines(path), (Lines{"... repeated 4 times", "a new line"}));
    EXPECT_LE(fs::file_size(kept), 40u);
    EXPECT_LE(fs::file_size(path), 40u);
}

// The file receives the ray line and its note, 47 + 21 = 68 bytes. The warning's 34 bytes would
// pass 80, so it starts a new file, and the error's 36 bytes bring that to 70. The capture is not
// folded and still holds eight lines.
TEST(DebugLogTest, TheFileFoldsAndRotatesWhileTheCaptureKeepsEveryLineWithItsLevel) {
    TempDir dir;
    const std::string path = dir.path() + "/encore.log";
    const std::string kept = LogFile::PreviousPath(path);
    engine::Log::SetEcho(false);
    // Discards what earlier tests left in the capture, so the comparison below sees only this
    // test's lines.
    engine::Log::TakeLines();
    engine::Log::SetFile(path, 80);
    for (int i = 0; i < 6; ++i)
        engine::Log::Info("PlayerManager: the interaction ray hit nothing");  // 47 bytes
    engine::Log::Warning("Animator on 'Bear': no controller");
    engine::Log::Errorf("Scene: {} is refused", "scenes/Level.json");
    engine::Log::SetFile("");

    const std::string ray = "PlayerManager: the interaction ray hit nothing";
    std::vector<LogLine> expected(6, LogLine{LogLevel::Info, ray});
    expected.push_back({LogLevel::Warning, "Animator on 'Bear': no controller"});
    expected.push_back({LogLevel::Error, "Scene: scenes/Level.json is refused"});
    EXPECT_EQ(engine::Log::TakeLines(), expected);
    EXPECT_EQ(ReadLines(kept), (Lines{ray, "... repeated 5 times"}));
    EXPECT_EQ(ReadLines(path),
              (Lines{"Animator on 'Bear': no controller", "Scene: scenes/Level.json is refused"}))
        << "the file keeps the text; the level travels with the capture";
}

// The parent folder does not exist and is not created for the log. The failure is reported once,
// through the log itself, and later lines still reach the capture.
TEST(DebugLogTest, AFileThatCannotOpenIsOneWarning) {
    TempDir dir;
    engine::Log::SetEcho(false);
    // Comes before SetFile, because the warning is captured during that call and would otherwise
    // be thrown away.
    engine::Log::TakeLines();
    const std::string path = dir.path() + "/no-such-folder/encore.log";
    engine::Log::SetFile(path);
    engine::Log::Info("still captured");
    engine::Log::SetFile("");
    EXPECT_EQ(engine::Log::TakeLines(),
              (std::vector<LogLine>{{LogLevel::Warning, "Log: cannot open log file " + path},
                                    {LogLevel::Info, "still captured"}}));
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace engine_tests
