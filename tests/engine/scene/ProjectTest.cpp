// The project file, project.json: a sound one read whole, and each kind of
// broken one refused with the reason, leaving the settings already read as
// they were; the engine will not start on a file it refused.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Project.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using testing_support::TempDir;

/// A folder holding one project.json with `text` in it.
struct ProjectFolder {
    // The stream is a temporary that dies at the end of this statement, which closes the file
    // before Load can open it. Members are initialised before the constructor body runs, so the
    // folder already exists here. Binary mode keeps the bytes exactly as given, which matters for
    // the row that expects an error at a byte position.
    explicit ProjectFolder(const std::string& text) {
        std::ofstream(dir.path() + "/project.json", std::ios::binary) << text;
    }
    const std::string& path() const { return dir.path(); }
    TempDir dir;
};

TEST(ProjectTest, ASoundFileSetsTheBuildLayersTagsAndPhysics) {
    ProjectFolder folder(R"({
        "build": ["Boot", "Level"],
        "layers": ["Default", "", "Ignore Raycast", "", "", "", "", "", "Player"],
        "tags": ["Untagged", "Player", "Ball", "Player"],
        "physics": {"queriesHitTriggers": false}
    })");
    engine::ProjectSettings project;
    ASSERT_EQ(project.Load(folder.path()), "");
    EXPECT_EQ(project.build, (std::vector<std::string>{"Boot", "Level"}));
    // A layer's number is its place in the list, counted from 0. Empty names hold their places, so
    // "Player" as the ninth entry is 8, not 3.
    EXPECT_EQ(project.LayerIndex("Player"), 8);
    EXPECT_EQ(project.LayerIndex("Ignore Raycast"), 2);
    EXPECT_EQ(project.LayerIndex(""), -1) << "an unused layer number has no name to find";
    EXPECT_EQ(project.LayerIndex("Water"), -1);
    // The second "Player" is dropped and the rest keep the order of their first appearance.
    EXPECT_EQ(project.tags, (std::vector<std::string>{"Untagged", "Player", "Ball"}))
        << "each tag once, Untagged always first";
    EXPECT_FALSE(project.queriesHitTriggers);
}

TEST(ProjectTest, LeftOutSectionsKeepTheirDefaults) {
    // Of the sections used in these tests, 'build' is the one that may not be left out; the table
    // of broken files has a row for that.
    ProjectFolder folder(R"({"build": ["Only"]})");
    engine::ProjectSettings project;
    ASSERT_EQ(project.Load(folder.path()), "");
    EXPECT_EQ(project.LayerIndex("Default"), 0);
    // "Untagged" is there even when the file lists no tags.
    EXPECT_EQ(project.tags, (std::vector<std::string>{"Untagged"}));
    EXPECT_TRUE(project.queriesHitTriggers);
}

struct BrokenProject {
    // Used as the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string text;
    std::string reason;  ///< the whole error, or its start where the JSON reader words the rest
    // Rows that leave this out compare the whole message.
    bool wholeReason = true;
};

// gtest finds this operator through the type's namespace and uses it to print a parameter; without
// it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BrokenProject& c) {
    return out << c.name;
}

// Builds a project with the layers L0, L1 and so on. ManyLayers(2) gives {"build": ["A"],
// "layers": ["L0", "L1"]}: the first entry has no comma before it, so the JSON stays valid for any
// count, zero included.
std::string ManyLayers(int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    return R"({"build": ["A"], "layers": [)" + list + "]}";
}

TEST(ProjectTest, ThirtyTwoLayersAreTheMost) {
    ProjectFolder folder(ManyLayers(32));
    engine::ProjectSettings project;
    ASSERT_EQ(project.Load(folder.path()), "");
    // The 32 names take the numbers 0 to 31. The ThirtyThreeLayers row below checks the other side
    // of this limit.
    EXPECT_EQ(project.LayerIndex("L31"), 31);
}

// A missing, a wrongly typed and an empty 'build' share one message, while a list with a wrong
// element gets another. In NotJson the comma is byte 16, so the reader stops at the closing brace,
// byte 17 when counted from 1.
const BrokenProject kBrokenProjects[] = {
    {"NotJson", R"({"build": ["A"],})", "project.json: bad JSON at byte 17: ", false},
    {"NotAnObject", R"(["A"])", "project.json: expected an object"},
    {"NoBuild", R"({"layers": []})", "project.json: 'build' must list the scenes"},
    {"BuildNotAList", R"({"build": "Boot"})", "project.json: 'build' must list the scenes"},
    {"EmptyBuild", R"({"build": []})", "project.json: 'build' must list the scenes"},
    {"BuildOfNumbers", R"({"build": ["Boot", 2]})", "project.json: 'build' must hold scene names"},
    {"LayersNotAList", R"({"build": ["A"], "layers": {"Player": 8}})",
     "project.json: 'layers' must list up to 32 names"},
    {"ThirtyThreeLayers", ManyLayers(33), "project.json: 'layers' must list up to 32 names"},
    {"LayerOfNull", R"({"build": ["A"], "layers": ["Default", null]})",
     "project.json: 'layers' must hold names"},
    {"TagsNotAList", R"({"build": ["A"], "tags": "Player"})",
     "project.json: 'tags' must list names"},
    {"TagOfNumber", R"({"build": ["A"], "tags": ["Player", 5]})",
     "project.json: 'tags' must hold names"},
    {"TriggerSettingAsText", R"({"build": ["A"], "physics": {"queriesHitTriggers": "yes"}})",
     "project.json: 'physics.queriesHitTriggers' must be true or false"},
};

class BrokenProjectTest : public ::testing::TestWithParam<BrokenProject> {};

TEST_P(BrokenProjectTest, IsRefusedWithItsReasonAndChangesNothing) {
    const BrokenProject& c = GetParam();
    // These values differ from the defaults: the trigger setting is false where the default is
    // true, and "Kept" is layer 1. A failed load that reset the settings would therefore be caught
    // as well as one that overwrote them.
    ProjectFolder sound(R"({"build": ["Kept"], "layers": ["Default", "Kept"], "tags": ["Kept"],
                            "physics": {"queriesHitTriggers": false}})");
    engine::ProjectSettings project;
    ASSERT_EQ(project.Load(sound.path()), "");

    ProjectFolder broken(c.text);
    // The same settings object is loaded a second time, so both files compete for its fields.
    const std::string error = project.Load(broken.path());
    // The reason names the file with its folder: the folder itself may be what is wrong.
    const std::string expected = broken.path() + "/" + c.reason;
    // For a partial reason the error is cut to the expected length. An error shorter than that is
    // compared as it is and fails the check, since substr from position 0 cannot throw.
    if (c.wholeReason)
        EXPECT_EQ(error, expected);
    else
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    // A refused file is refused whole: nothing of it replaces what was read before.
    EXPECT_EQ(project.build, (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(project.LayerIndex("Kept"), 1);
    EXPECT_TRUE(project.HasTag("Kept"));
    EXPECT_FALSE(project.queriesHitTriggers);
}

// Names the tests after the rows, as in
// Files/BrokenProjectTest.IsRefusedWithItsReasonAndChangesNothing/NotJson, so one row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Files, BrokenProjectTest, ::testing::ValuesIn(kBrokenProjects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectTest, AMissingFileIsRefusedByName) {
    TempDir empty;
    engine::ProjectSettings project;
    // An unopened file gives its own message, distinct from the one for bad JSON, and again
    // carries the full path.
    EXPECT_EQ(project.Load(empty.path()), empty.path() + "/project.json: cannot open the file");
}

TEST(ProjectTest, TheEngineDoesNotStartOnARefusedFileAndSaysWhyInOneLine) {
    ProjectFolder broken(R"({"build": []})");
    testing_support::TestEngine game(broken.path());
    EXPECT_FALSE(game->Start());
    // The log is copied once so that the size and the text are checked on the same lines. The size
    // is asserted because log[0] is read next.
    const std::vector<std::string> log = game.Log();
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("project.json: 'build' must list the scenes"), std::string::npos)
        << log[0];
    // A failed start leaves no scene behind, not even a partly loaded one.
    EXPECT_TRUE(game->scenes.loadedScenes().empty());
}

}  // namespace
}  // namespace engine_tests
