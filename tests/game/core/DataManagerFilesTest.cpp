// The two files DataManager keeps, the save and the player's settings, under
// the same rules: defaults on a first run, read back by the next run and the
// other file left alone, written through a link to its target, the old file
// kept when a write fails, and a file that cannot be used moved aside with one
// line.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "game/core/DataManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using encore::DataManager;
using encore::GameData;
using encore::PlayerSettings;
using game_tests::AddManager;
using game_tests::FolderEntries;
using game_tests::ReadFile;
using game_tests::WriteFile;
using testing_support::TestEngine;

// Each test body is written once and runs for both files. SaveKind and SettingsKind put the same
// static functions over the two halves of DataManager, and the fixture DataManagerFile builds
// paths and checks from whichever Kind it is given. A DataManager reads its files as it is added,
// so a test plants files first, then starts an engine and adds the manager, and afterwards
// compares the record, the log and the folder's entries. Kind::Other names the opposite file, so a
// test can show that it was not touched; this declaration lets SaveKind name its opposite before
// that is defined.
struct SettingsKind;

/// The save: GameData in GameData.xml.
struct SaveKind {
    using Record = GameData;
    using Other = SettingsKind;
    static constexpr const char* kName = "GameData.xml";

    // A reference into the manager, so that a test can replace the whole record by assigning to it
    // before calling Save.
    static Record& Of(DataManager& m) { return m.gameDataSave; }
    static std::string Path(const DataManager& m) { return m.SavePath(); }
    static bool Exists(const DataManager& m) { return m.SaveFileExists(); }
    static void Save(DataManager& m) { m.SaveData(); }
    static std::string Xml(const Record& r) { return encore::WriteGameDataXml(r); }
    // SettingsKind has no counterpart; ExpectLoaded detects that at compile time and leaves the
    // check out.
    static bool Loaded(const DataManager& m) { return m.hasLoaded; }

    // The first sample differs from the defaults (0.7 and false) in both fields, so a load that
    // silently fell back to them would be noticed. The volumes 0 and 1 are the ends of the range
    // that is read back unchanged. Other tests index samples 0 and 1, which must exist and differ.
    static std::vector<Record> Samples() {
        std::vector<Record> out(3);
        out[0].audio.musicVolume = 0.3f;
        out[0].isTutorialFinished = true;
        out[1].audio.musicVolume = 0.0f;
        out[2].audio.musicVolume = 1.0f;
        out[2].isTutorialFinished = true;
        return out;
    }
    // Floats are compared exactly, here and in SettingsKind: the text written must read back as
    // the very same value.
    static void ExpectSame(const Record& got, const Record& want) {
        EXPECT_EQ(got.audio.musicVolume, want.audio.musicVolume);
        EXPECT_EQ(got.isTutorialFinished, want.isTutorialFinished);
    }
    static void ExpectDefaults(const Record& r) {
        EXPECT_EQ(r.audio.musicVolume, 0.7f);
        EXPECT_FALSE(r.isTutorialFinished);
    }
    // Pairs of a case name and the file's content. In the last one isTutorialFinished is a good
    // true, but the bad volume beside it spoils the whole file, so the record must still show
    // false. Entry 1 is also used by index and should stay a text that is not empty.
    static std::vector<std::pair<const char*, std::string>> Unusable() {
        return {
            {"empty", ""},
            {"not XML", "this is not a save file"},
            {"the settings' document", encore::WritePlayerSettingsXml(PlayerSettings{})},
            {"a bad value",
             "<GameData><audio><musicVolume>loud</musicVolume></audio>"
             "<isTutorialFinished>true</isTutorialFinished></GameData>"},
        };
    }
};

/// The player's settings: PlayerSettings in Settings.xml.
struct SettingsKind {
    using Record = PlayerSettings;
    using Other = SaveKind;
    static constexpr const char* kName = "Settings.xml";

    static Record& Of(DataManager& m) { return m.settings; }
    static std::string Path(const DataManager& m) { return m.SettingsPath(); }
    static bool Exists(const DataManager& m) { return m.SettingsFileExists(); }
    static void Save(DataManager& m) { m.SaveSettings(); }
    static std::string Xml(const Record& r) { return encore::WritePlayerSettingsXml(r); }
    /// The text size read is the one the canvases draw at.
    static void ExpectInEffect(TestEngine& game, const Record& r) {
        EXPECT_EQ(game->app.textScale, r.textSize);
    }

    // The third sample gives three values and leaves the last field to its default.
    static std::vector<Record> Samples() {
        return {{0.5f, true, false, 1.5f}, {2.0f, false, true, 1.25f}, {0.2f, true, true}};
    }
    static void ExpectSame(const Record& got, const Record& want) {
        EXPECT_EQ(got.lookSensitivity, want.lookSensitivity);
        EXPECT_EQ(got.invertLook, want.invertLook);
        EXPECT_EQ(got.captions, want.captions);
        EXPECT_EQ(got.textSize, want.textSize);
    }
    static void ExpectDefaults(const Record& r) {
        EXPECT_EQ(r.lookSensitivity, 1.0f);
        EXPECT_FALSE(r.invertLook);
        EXPECT_TRUE(r.captions);
        EXPECT_EQ(r.textSize, 1.0f);
    }
    static std::vector<std::pair<const char*, std::string>> Unusable() {
        return {
            {"empty", ""},
            {"not XML", "look: fast"},
            {"the save's document", encore::WriteGameDataXml(GameData{})},
            {"a bad value", "<Settings><invertLook>sometimes</invertLook></Settings>"},
        };
    }
};

// The fixture for both kinds. It adds to the data folder of its base the names that depend on
// Kind.
template <class Kind>
class DataManagerFile : public game_tests::DataFolderTest {
  protected:
    using Other = typename Kind::Other;

    // Built from the folder and not asked of the manager, so files can be planted before an engine
    // exists and the manager's own path has something to be checked against.
    std::string Path() const { return data.path() + "/" + Kind::kName; }
    std::string OtherPath() const { return data.path() + "/" + Other::kName; }
    // Cases of one test share the data folder. Dropping everything, lock files and .bad files
    // included, lets each case state the exact entries it expects.
    void EmptyFolder() {
        fs::remove_all(data.path());
        fs::create_directories(data.path());
    }
    static void ExpectLoaded(const DataManager& m, bool loaded) {
        // The requires expression is false for a Kind without Loaded, and the body is then not
        // compiled for it, so a test can call this for either file.
        if constexpr (requires { Kind::Loaded(m); }) {
            EXPECT_EQ(Kind::Loaded(m), loaded);
        }
    }
    /// The lines of the log that name this file.
    std::vector<engine::LogLine> LinesNamingIt(const std::vector<engine::LogLine>& lines) const {
        std::vector<engine::LogLine> out;
        // Matches on the full path, so a line that names only the .bad file counts too, because
        // that name begins with the same path.
        std::copy_if(
            lines.begin(), lines.end(), std::back_inserter(out),
            [&](const engine::LogLine& l) { return l.text.find(Path()) != std::string::npos; });
        return out;
    }
};

using Kinds = testing::Types<SaveKind, SettingsKind>;
// googletest asks GetName for the suffix of each typed suite; without it the two runs would be
// called 0 and 1.
class KindNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, SaveKind> ? "Save" : "Settings";
    }
};
TYPED_TEST_SUITE(DataManagerFile, Kinds, KindNames);

TYPED_TEST(DataManagerFile, FirstRunUsesTheDefaultsAndWritesNothing) {
    using Kind = TypeParam;
    // The test class has a base that depends on TypeParam, where the compiler does not look up
    // plain names, so fixture members need this-> in the typed tests.
    auto game = this->StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    EXPECT_EQ(Kind::Path(*manager), engine::Application().persistentDataPath + "/" + Kind::kName);
    EXPECT_EQ(Kind::Path(*manager), this->Path());
    Kind::ExpectDefaults(Kind::Of(*manager));
    this->ExpectLoaded(*manager, false);
    EXPECT_FALSE(Kind::Exists(*manager));
    EXPECT_EQ(game->Log(), std::vector<std::string>{});
    // A few frames give a write that was put off until later the chance to show up in the folder.
    game->Frames(5);
    EXPECT_EQ(FolderEntries(this->data.path()), std::vector<std::string>{})
        << "nothing is written unasked";
}

// Two runs in one process: the engine of the inner block is gone at its closing brace, and a
// second one then reads what the first left on disk. The strings other and mine live outside the
// block to carry the bytes across.
TYPED_TEST(DataManagerFile, ASavedRecordIsReadBackByTheNextRunAndTheOtherFileIsLeftAlone) {
    using Kind = TypeParam;
    using Other = typename Kind::Other;
    const typename Other::Record otherRecord = Other::Samples()[0];
    for (const typename Kind::Record& c : Kind::Samples()) {
        SCOPED_TRACE(Kind::Xml(c));
        this->EmptyFolder();
        std::string other, mine;
        {
            auto game = this->StartGame();
            DataManager* manager = AddManager<DataManager>("Data");
            Other::Of(*manager) = otherRecord;
            // The other file is saved first, so its bytes can be noted before this file's save and
            // compared after it.
            Other::Save(*manager);
            other = ReadFile(this->OtherPath());
            Kind::Of(*manager) = c;
            // Empties the log, so the single line expected below can only come from the save that
            // follows.
            game->Log();
            Kind::Save(*manager);
            std::vector<engine::LogLine> lines = game->LogLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, engine::LogLevel::Info) << lines[0].text;
            EXPECT_TRUE(Kind::Exists(*manager));
            mine = ReadFile(this->Path());
            EXPECT_EQ(mine, Kind::Xml(c));
            EXPECT_EQ(ReadFile(this->OtherPath()), other) << "the other file keeps its bytes";
            // Both lock files stay in the folder after their saves; a leftover temporary file
            // would be a fifth entry.
            EXPECT_EQ(FolderEntries(this->data.path()),
                      (std::vector<std::string>{"GameData.xml", "GameData.xml.lock", "Settings.xml",
                                                "Settings.xml.lock"}))
                << "no temporary file is left behind";
        }
        auto game = this->StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        this->ExpectLoaded(*manager, true);
        Kind::ExpectSame(Kind::Of(*manager), c);
        Other::ExpectSame(Other::Of(*manager), otherRecord);
        // Only SettingsKind has ExpectInEffect; for the save this line compiles to nothing.
        if constexpr (requires { Kind::ExpectInEffect(*game, c); }) Kind::ExpectInEffect(*game, c);
        EXPECT_EQ(ReadFile(this->Path()), mine) << "reading writes nothing";
        EXPECT_EQ(ReadFile(this->OtherPath()), other);
    }
}

// The content of the file may be wrong in different ways, but the outcome is the same: one error
// line that names the new place, the bytes kept under .bad, and a record as on a first run. The
// other file must load normally beside it.
TYPED_TEST(DataManagerFile, AnUnusableFileIsMovedAsideWithOneLineAndTheDefaultsAreUsed) {
    using Kind = TypeParam;
    using Other = typename Kind::Other;
    const typename Other::Record otherRecord = Other::Samples()[0];
    for (const auto& [name, content] : Kind::Unusable()) {
        SCOPED_TRACE(name);
        this->EmptyFolder();
        // Both files are written directly and not through a manager, so no lock files appear and
        // the folder must end with exactly two entries.
        WriteFile(this->OtherPath(), Other::Xml(otherRecord));
        WriteFile(this->Path(), content);

        auto game = this->StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        const std::vector<engine::LogLine> all = game->LogLines();
        const std::vector<engine::LogLine> lines = this->LinesNamingIt(all);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_NE(lines[0].text.find(this->Path() + ".bad"), std::string::npos) << lines[0].text;
        for (const engine::LogLine& l : all)
            if (l.text.find(this->Path()) == std::string::npos) {
                EXPECT_EQ(l.level, engine::LogLevel::Info)
                    << "the other file reads well: " << l.text;
            }
        Kind::ExpectDefaults(Kind::Of(*manager));
        this->ExpectLoaded(*manager, false);
        Other::ExpectSame(Other::Of(*manager), otherRecord);
        EXPECT_FALSE(Kind::Exists(*manager));
        // Sorted because the order depends on the Kind: for the save the list starts as
        // Settings.xml, GameData.xml.bad and has to be swapped to match the folder's listing.
        std::vector<std::string> entries{Other::kName, std::string(Kind::kName) + ".bad"};
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(FolderEntries(this->data.path()), entries);
        EXPECT_EQ(ReadFile(this->Path() + ".bad"), content);
    }
}

TYPED_TEST(DataManagerFile, AnEarlierBadFileIsKeptAndTheNewOneMovedBesideIt) {
    using Kind = TypeParam;
    // The entry that is not XML; it has text of its own, so finding it again under .bad1 proves
    // that the bytes were moved.
    const std::string content = Kind::Unusable()[1].second;
    WriteFile(this->Path() + ".bad", "an older bad file");
    WriteFile(this->Path(), content);
    auto game = this->StartGame();
    DataManager* manager = AddManager<DataManager>("Data");
    const std::vector<engine::LogLine> lines = this->LinesNamingIt(game->LogLines());
    ASSERT_EQ(lines.size(), 1u);
    // Looks for .bad1 with its digit, since .bad alone would also match a line that names the
    // older file.
    EXPECT_NE(lines[0].text.find(this->Path() + ".bad1"), std::string::npos) << lines[0].text;
    Kind::ExpectDefaults(Kind::Of(*manager));
    EXPECT_EQ(ReadFile(this->Path() + ".bad"), "an older bad file");
    EXPECT_EQ(ReadFile(this->Path() + ".bad1"), content);
}

// A save that renames a new file over the path it was given would replace the link with a plain
// file. The path must therefore be followed to its end first, and the lock and the replacement
// made there.
TYPED_TEST(DataManagerFile, ALinkedFileIsReadAndWrittenThroughToItsTarget) {
    using Kind = TypeParam;
    struct Case {
        const char* name;
        std::string linkText;  // what the file's name points at
    };
    const std::string elsewhere = this->data.path() + "/elsewhere";
    const Case cases[] = {
        {"an absolute link", elsewhere + "/real.xml"},
        {"a relative link", "elsewhere/real.xml"},
        {"a link to a link", "elsewhere/hop.xml"},
    };
    const std::vector<typename Kind::Record> samples = Kind::Samples();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target folder lies inside the data folder, so this clears the links, the target and
        // its lock from the case before.
        fs::remove_all(this->data.path());
        fs::create_directories(elsewhere);
        WriteFile(elsewhere + "/real.xml", Kind::Xml(samples[0]));
        // A relative link is resolved from the folder it lies in, so hop.xml leads to
        // elsewhere/real.xml. In the last case the path runs from the data folder to
        // elsewhere/hop.xml and from there to elsewhere/real.xml.
        fs::create_symlink("real.xml", elsewhere + "/hop.xml");
        fs::create_symlink(c.linkText, this->Path());

        auto game = this->StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        this->ExpectLoaded(*manager, true);
        Kind::ExpectSame(Kind::Of(*manager), samples[0]);
        Kind::Of(*manager) = samples[1];
        Kind::Save(*manager);

        EXPECT_TRUE(fs::is_symlink(this->Path())) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(this->Path()).string(), c.linkText);
        EXPECT_EQ(ReadFile(elsewhere + "/real.xml"), Kind::Xml(samples[1]));
        EXPECT_EQ(FolderEntries(elsewhere),
                  (std::vector<std::string>{"hop.xml", "real.xml", "real.xml.lock"}))
            << "locked beside the target";
        // Neither a lock nor a temporary file may appear beside the link. Capitals sort before
        // small letters, so the file's name comes before elsewhere for both kinds.
        EXPECT_EQ(FolderEntries(this->data.path()),
                  (std::vector<std::string>{Kind::kName, "elsewhere"}));
    }
}

// Files written by this process may grow to `bytes` while it lives; a write past
// that fails (EFBIG) instead of stopping the process.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, log files included, so an object should live just
    // around the write that is to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Ignored before the limit is set, because the default action of SIGXFSZ ends the process.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Just the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is lifted before the signal gets its old
    // handling back, so at no moment can a long write stop the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

  private:
    // The limit and the handler found on construction. Objects whose lives overlap must end in
    // reverse order, or an outer state is put back too early.
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// A good save comes first, then one step is broken and a different record is saved over it. The
// file must keep the first record while memory keeps the second.
TYPED_TEST(DataManagerFile, AFailedWriteKeepsTheOldFile) {
    using Kind = TypeParam;
    struct Case {
        const char* name;
        std::function<void()> breakWrite;
    };
    // Set by the second case's breakWrite and held here, so the limit outlives that call and
    // covers the save after it.
    std::unique_ptr<FileSizeLimit> limit;
    const std::string lock = this->Path() + ".lock";
    // Sixteen bytes are too few for either document: the opening and closing tags of the root
    // alone take 21 characters.
    const Case cases[] = {
        // No one, root included, can open a folder as the lock file.
        {"the lock cannot be taken", [&] { fs::create_directory(lock); }},
        {"the temporary file cannot be written",
         [&] { limit = std::make_unique<FileSizeLimit>(16); }},
    };
    const std::vector<typename Kind::Record> samples = Kind::Samples();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->EmptyFolder();
        auto game = this->StartGame();
        DataManager* manager = AddManager<DataManager>("Data");
        Kind::Of(*manager) = samples[0];
        Kind::Save(*manager);
        const std::string before = ReadFile(this->Path());
        ASSERT_FALSE(before.empty());
        // The first save left a lock file, and a folder of that name cannot be created while it is
        // there. In the second case the next save makes the lock file again.
        fs::remove(lock);

        c.breakWrite();
        game->Log();
        Kind::Of(*manager) = samples[1];
        Kind::Save(*manager);
        // Lifted straight after the save, before other code writes; in the first case the pointer
        // is empty and this does nothing.
        limit.reset();

        std::vector<engine::LogLine> lines = game->LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_NE(lines[0].text.find("not saved, the old file stays"), std::string::npos)
            << lines[0].text;
        EXPECT_EQ(ReadFile(this->Path()), before);
        // The lock's name is listed in both cases, as the folder made by the first and as an
        // ordinary lock file in the second.
        EXPECT_EQ(FolderEntries(this->data.path()),
                  (std::vector<std::string>{Kind::kName, lock.substr(lock.rfind('/') + 1)}))
            << "no temporary file is left behind";
        Kind::ExpectSame(Kind::Of(*manager), samples[1]);  // the record in memory stays
    }
}

}  // namespace
