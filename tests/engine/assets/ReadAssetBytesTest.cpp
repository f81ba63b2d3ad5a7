// Every asset is read through ReadAssetBytes: whole and byte for byte, from the
// engine's asset folder or a given one, saying why a file cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

// Makes the parent folders first, since an ofstream does not create them. The stream is a
// temporary, closed at the end of its statement, so the bytes can be read back as soon as this
// returns.
void Write(const std::string& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Bytes of every value, NULs and line ends included, past one read's chunk.
std::vector<unsigned char> Pattern(size_t size) {
    std::vector<unsigned char> bytes(size);
    // 131 is odd, so each run of 256 bytes holds every value once. Adding i / 256 shifts each run
    // by one, so byte 0 is 0 and byte 256 is 1, and a run read twice or out of place shows up.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + i / 256) & 0xff);
    return bytes;
}

TEST(ReadAssetBytes, ReadsTheWholeFileByteForByte) {
    TempDir assets;
    // An empty file is a success with no bytes, not an error. 200001 is no multiple of 65536, so
    // the last stretch is a partial one.
    for (size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
        SCOPED_TRACE(size);
        const std::vector<unsigned char> want = Pattern(size);
        Write(assets.path() + "/models/blob.bin", want);
        std::vector<unsigned char> got = {1, 2, 3};
        ASSERT_EQ(engine::ReadAssetBytes(assets.path(), "models/blob.bin", got), "");
        EXPECT_EQ(got, want) << "the old contents go, the file's come whole";
    }
}

TEST(ReadAssetBytes, SaysWhyAFileCannotBeRead) {
    TempDir assets;
    // A folder with a file's name exists but has no bytes to read, which gives a different message
    // from a path where nothing is.
    std::filesystem::create_directories(assets.path() + "/scenes/Folder.json");
    struct Case {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"scenes/Missing.json", "cannot open the file"},
                          Case{"scenes/Folder.json", "cannot read the file"}}) {
        SCOPED_TRACE(c.path);
        // Starts with a byte in it, so the check below proves that a failed read empties the
        // vector too.
        std::vector<unsigned char> bytes = {1};
        EXPECT_EQ(engine::ReadAssetBytes(assets.path(), c.path, bytes), c.error);
        EXPECT_TRUE(bytes.empty());
    }
    EXPECT_FALSE(engine::AssetExists(assets.path(), "scenes/Missing.json"));
    Write(assets.path() + "/ads.json", Pattern(3));
    EXPECT_TRUE(engine::AssetExists(assets.path(), "ads.json"));
}

TEST(ReadAssetBytes, ResolvesAgainstTheEnginesAssetFolder) {
    // The overload without a folder uses the running engine's, so the engine must exist before the
    // calls below.
    TestEngine engine(TestEngine::Fixture("engine-scenes"));
    std::ifstream in(TestEngine::Fixture("engine-scenes") + "/project.json", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> want((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // If the fixture could not be opened, `want` would be empty and the comparison would prove
    // nothing.
    ASSERT_FALSE(want.empty());
    std::vector<unsigned char> got;
    ASSERT_EQ(engine::ReadAssetBytes("project.json", got), "");
    EXPECT_EQ(got, want);
    EXPECT_EQ(engine::ReadAssetBytes("no/such.glb", got), "cannot open the file");
}

}  // namespace
