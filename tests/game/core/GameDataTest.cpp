// The save document: its exact bytes, reading it back, and the files it must
// refuse.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <optional>
#include <string>

#include "game/core/GameData.h"

namespace {
using encore::GameData;
using encore::ReadGameDataXml;
using encore::WriteGameDataXml;

// Checks the save document in both directions. Text from the writer is compared with a whole
// expected document and then fed back through Read, which turns a refusal into a test failure and
// an empty optional. Other cases hand-write partial documents to see which fields keep their
// defaults. Refusals are tested on ReadGameDataXml directly, because there a non-empty error
// string is the wanted result. The last test repeats the round trip under a locale with a decimal
// comma.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const std::string kRoot =
    "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";

// A save document as the game writes it, for the given inner values.
std::string Document(const std::string& volume, const std::string& tutorial) {
    // Both values are spliced in as raw text, so the refusal cases can pass words or an empty
    // string. There is no line break after the closing GameData tag, and the exact comparisons
    // depend on that.
    return kBom + kDeclaration + "\n" + kRoot + "\n" +
           "  <audio>\n"
           "    <musicVolume>" +
           volume +
           "</musicVolume>\n"
           "  </audio>\n"
           "  <isTutorialFinished>" +
           tutorial +
           "</isTutorialFinished>\n"
           "</GameData>";
}

std::optional<GameData> Read(const std::string& text) {
    GameData data;
    std::string error = ReadGameDataXml(text, data);
    // A function that returns a value cannot use ASSERT, so the failure is recorded here and the
    // empty optional lets the caller's ASSERT_TRUE end the test.
    EXPECT_TRUE(error.empty()) << "refused: " << error;
    if (!error.empty()) return std::nullopt;
    return data;
}

TEST(GameDataXml, DefaultDocumentIsExactlyTheseBytes) {
    // Spelled out in full instead of calling Document, so a mistake in that helper or its
    // constants cannot hide the same mistake in the writer.
    const std::string expected =
        "\xEF\xBB\xBF"
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <audio>\n"
        "    <musicVolume>0.7</musicVolume>\n"
        "  </audio>\n"
        "  <isTutorialFinished>false</isTutorialFinished>\n"
        "</GameData>";
    EXPECT_EQ(WriteGameDataXml(GameData{}), expected);
}

TEST(GameDataXml, WritesShortestNumberThatReadsBack) {
    struct Case {
        float volume;
        bool tutorial;
        const char* volumeText;
    };
    // 0.123456789f has more digits than a float can hold; 0.12345679 is already enough to get the
    // same float back. 1e-5f shows that small values take the exponent form.
    const Case cases[] = {
        {0.3f, true, "0.3"},
        {0.0f, false, "0"},
        {1.0f, true, "1"},
        {0.25f, false, "0.25"},
        {0.123456789f, true, "0.12345679"},
        {1e-5f, false, "1e-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volumeText);
        GameData data;
        data.audio.musicVolume = c.volume;
        data.isTutorialFinished = c.tutorial;
        const std::string text = WriteGameDataXml(data);
        EXPECT_EQ(text, Document(c.volumeText, c.tutorial ? "true" : "false"));
        std::optional<GameData> back = Read(text);
        ASSERT_TRUE(back);
        // Exact equality is intended here: the written text has to parse to the identical float,
        // not a close one.
        EXPECT_EQ(back->audio.musicVolume, c.volume) << "the very same float";
        EXPECT_EQ(back->isTutorialFinished, c.tutorial);
    }
}

TEST(GameDataXml, ReadsWhatIsThereAndKeepsDefaultsForTheRest) {
    struct Case {
        const char* name;
        std::string text;
        float volume;
        bool tutorial;
    };
    // The skipped elements hold text that would be refused in a known place: "oops" as a volume,
    // "maybe" as a flag. The flag inside extra does not count, since only one directly under
    // GameData does, so the result stays false. The byte order mark and the declaration may each
    // be absent.
    const Case cases[] = {
        {"only the tutorial flag",
         "<?xml "
         "version=\"1.0\"?><GameData><isTutorialFinished>true</isTutorialFinished></GameData>",
         0.7f, true},
        {"unknown elements are skipped",
         kBom + "<GameData><coins>12</coins><audio><sfxVolume>oops</sfxVolume>"
                "<musicVolume>0.4</musicVolume></audio><extra><isTutorialFinished>maybe"
                "</isTutorialFinished></extra></GameData>",
         0.4f, false},
        {"an empty audio element", "<GameData><audio/></GameData>", 0.7f, false},
        {"spaces around the values",
         "<GameData>\n  <audio>\n    <musicVolume> 0.5 </musicVolume>\n  </audio>\n"
         "  <isTutorialFinished>\n    true\n  </isTutorialFinished>\n</GameData>\n",
         0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<GameData> data = Read(c.text);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->audio.musicVolume, c.volume);
        EXPECT_EQ(data->isTutorialFinished, c.tutorial);
    }
}

TEST(GameDataXml, RefusesTextThatIsNoSaveDocument) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first six cases break the structure, the others put one bad value into an otherwise good
    // document. The whole text of a value must be a number, so 0.5f fails on its last letter, and
    // 1e99 is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"empty", ""},
        {"plain text", "music volume: 0.7"},
        {"cut short", kBom + kDeclaration + "\n" + kRoot + "\n  <audio>\n    <musicVol"},
        {"mismatched tags", "<GameData><audio></GameData></audio>"},
        {"another root", "<Settings><isTutorialFinished>true</isTutorialFinished></Settings>"},
        {"save data one level down", "<Save><GameData/></Save>"},
        {"volume is a word", Document("loud", "false")},
        {"volume with a decimal comma", Document("0,5", "false")},
        {"volume is empty", Document("", "false")},
        {"volume has trailing junk", Document("0.5f", "false")},
        {"volume out of range for a float", Document("1e99", "false")},
        {"tutorial flag is a word", Document("0.7", "yes")},
        {"tutorial flag is empty", Document("0.7", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data;
        EXPECT_FALSE(ReadGameDataXml(c.text, data).empty()) << "a refusal says why";
    }
}

// Restores the C and C++ global locales on the way out.
class GlobalLocale {
  public:
    // A null name only asks for the current locale. The answer is copied into a string because a
    // later setlocale call may overwrite the storage it points to.
    GlobalLocale() : saved(std::setlocale(LC_ALL, nullptr)) {}
    ~GlobalLocale() {
        std::setlocale(LC_ALL, saved.c_str());
        std::locale::global(std::locale::classic());
    }
    // The std::locale constructor throws when the system does not have the named locale; that
    // becomes false, and the test skips itself.
    bool Use(const char* name) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return false;
        }
        return std::setlocale(LC_ALL, name) != nullptr;
    }

  private:
    std::string saved;
};

TEST(GameDataXml, NumbersKeepTheDotUnderACommaLocale) {
    GlobalLocale locale;
    if (!locale.Use("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    // Without this check the test could pass under a locale that prints a dot and would prove
    // nothing.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 0.3);
    ASSERT_EQ(std::string(buf), "0,3") << "the locale really uses a decimal comma";

    GameData data;
    data.audio.musicVolume = 0.3f;
    EXPECT_EQ(WriteGameDataXml(data), Document("0.3", "false"));
    std::optional<GameData> back = Read(Document("0.3", "true"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->audio.musicVolume, 0.3f);
    GameData refused;
    EXPECT_FALSE(ReadGameDataXml(Document("0,3", "true"), refused).empty())
        << "a comma is still no number";
}

}  // namespace
