// Hostile .glb files: views, accessors, skins and images that reach past what
// is there, counts that wrap, trees and JSON deeper than any model, buffers
// that name outside files and chunks longer than the file are refused with
// one line naming the file and the fault, before their data is read, and a
// placeholder box stands in.
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/TestGlb.h"

namespace engine_tests {
namespace {

using engine::Model;
using GltfValidationTest = CastTest;

/// A hostile change to the test character, and what the refusal names.
struct HostileCase {
    const char* name;
    // Edits the glTF JSON before packing, so the file's chunk lengths still fit its contents.
    // Empty when a case only patches bytes.
    std::function<void(GlbBuilder&)> change;
    std::function<void(std::vector<uint8_t>&)> patch;  ///< on the packed bytes; may be empty
    // A part of the expected message, specific enough to show that the file was refused for this
    // fault and not for another.
    const char* error;
};

// Bytes are widened to int before shifting. Only the top one needs the cast, because a byte of 128
// or more shifted by 24 does not fit a signed int. All four bytes from at must lie inside b.
uint32_t ReadLe32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Overwrites four bytes in place, lowest first, and leaves the size of the vector alone.
void WriteLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The view is looked up through the image, so the cases need no fixed index for it.
int ImageView(GlbBuilder& b) {
    return b.gltf["images"][0]["bufferView"].get<int>();
}

TEST_F(GltfValidationTest, HostileFilesAreRefusedBeforeTheirDataIsRead) {
    // Each case breaks one thing in an otherwise good file. The count of 2^62 is there for the
    // multiplication: times an element size of 4 bytes or a multiple of 4, it is 0 in 64 bits, so
    // a check that multiplies first would find that it fits.
    const std::vector<HostileCase> cases = {
        {"image view longer than the buffer",
         [](GlbBuilder& b) { b.gltf["bufferViews"][ImageView(b)]["byteLength"] = 1000000; },
         nullptr, "(1000000 bytes from"},
        {"image view starting past the buffer",
         [](GlbBuilder& b) { b.gltf["bufferViews"][ImageView(b)]["byteOffset"] = 1ull << 40; },
         nullptr, "reaches past the end of buffer 0"},
        {"view stride past the largest glTF allows",
         [](GlbBuilder& b) { b.gltf["bufferViews"][0]["byteStride"] = 256; }, nullptr,
         "byteStride"},
        {"accessor longer than its view",
         [](GlbBuilder& b) { b.gltf["accessors"][0]["count"] = 1000; }, nullptr,
         "accessor 0 reaches past the end of its buffer"},
        {"accessor count that wraps",
         [](GlbBuilder& b) { b.gltf["accessors"][0]["count"] = 1ull << 62; }, nullptr,
         "accessor 0 reaches past the end of its buffer"},
        {"accessor offset past its view",
         [](GlbBuilder& b) { b.gltf["accessors"][1]["byteOffset"] = 1ull << 40; }, nullptr,
         "accessor 1 reaches past the end of its buffer"},
        {"zeros accessor of a huge count",
         [](GlbBuilder& b) {
             // An accessor without a view stands for zeros, so there is no buffer to measure it
             // against and only a cap on the count can refuse it. The number in the message is
             // 2^40.
             b.gltf["accessors"][0].erase("bufferView");
             b.gltf["accessors"][0]["count"] = 1ull << 40;
         },
         nullptr, "accessor 0 has 1099511627776 elements"},
        {"attribute accessor that does not exist",
         [](GlbBuilder& b) { b.gltf["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 999; },
         nullptr, "NORMAL uses accessor 999 that does not exist"},
        {"skin joint that does not exist",
         [](GlbBuilder& b) {
             // Joint 2 exists and the count stays at two, so the matrices still match and only
             // node 99 is at fault.
             b.gltf["skins"][0]["joints"] = {2, 99};
         },
         nullptr, "skin 0: joint node 99 does not exist"},
        {"fewer inverse bind matrices than joints",
         [](GlbBuilder& b) {
             // All three nodes exist; only the count disagrees with the two matrices in the file.
             b.gltf["skins"][0]["joints"] = {2, 0, 3};
         },
         nullptr, "skin 0: 2 inverse bind matrices for 3 joints"},
        {"vertex joint past the skin's joints",
         [](GlbBuilder& b) { b.gltf["skins"][0]["joints"] = {2}; }, nullptr,
         "mesh 'BodyMesh' uses joint 1 of skin 0, which has 1"},
        {"node tree deeper than any model",
         [](GlbBuilder& b) {
             // Each link names the node that will be added after it. With 4 nodes present, the new
             // one gets index 4 and lists child 5.
             for (int i = 0; i < 300; ++i)
                 b.Add("nodes", {{"name", "Link"}, {"children", {b.gltf["nodes"].size() + 1}}});
             // The last link needs a real child, or the file would be refused for a missing node
             // instead of its depth.
             b.Add("nodes", {{"name", "End"}});
         },
         nullptr, "levels deep"},
        {"JSON nested deeper than any reader walks",
         [](GlbBuilder& b) {
             json deep = json::array();
             // Each turn wraps the array so far in another one, which gives 101 nested arrays,
             // well past 64.
             for (int i = 0; i < 100; ++i)
                 deep = json::array({deep});
             b.gltf["extras"] = deep;
         },
         nullptr, "the JSON nests deeper than 64 levels"},
        {"buffer that names a file outside the model",
         [](GlbBuilder& b) {
             // The buffer is added after the good one, so the existing views keep their data.
             b.gltf["buffers"].push_back({{"uri", "../../../../etc/hostname"}, {"byteLength", 4}});
         },
         nullptr, "a buffer names the outside file '../../../../etc/hostname'"},
        {"BIN chunk longer than the file", nullptr,
         [](std::vector<uint8_t>& bytes) {
             // A .glb starts with a 12-byte header and the JSON chunk's 8-byte header, whose
             // length field is at 12. Past those 20 bytes and the JSON lies the BIN chunk's length
             // field.
             size_t at = 20 + ReadLe32(bytes, 12);
             WriteLe32(bytes, at, ReadLe32(bytes, at) + 8);
         },
         "the BIN chunk reaches past the end of the file"},
        {"header longer than the file", nullptr,
         [](std::vector<uint8_t>& bytes) { WriteLe32(bytes, 8, ReadLe32(bytes, 8) + 4); },
         "the header claims"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const HostileCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // A fresh builder for each case keeps one change from leaking into the next.
        GlbBuilder b = TestCastBuilder();
        // Calling an empty std::function throws, so both steps are tested first.
        if (c.change) c.change(b);
        std::vector<uint8_t> bytes = b.Bytes();
        if (c.patch) c.patch(bytes);
        std::string path = "models/hostile" + std::to_string(i) + ".glb";
        WriteFile(AssetFile(path), bytes);

        std::shared_ptr<Model> model;
        std::string error = Model::LoadAsset(path, model);
        EXPECT_FALSE(model);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        // The message has to name the fault as well as the file, which shows that the intended
        // check refused it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        te->Log();

        engine::GameObject* actor = Spawn("Hostile", path);
        auto lines = te->Log();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_TRUE(Descendant(*actor, "Placeholder"));
    }
    // The placeholders of all cases are still in the scene, and running them must log nothing
    // more.
    te->Frames(2);
    EXPECT_EQ(te->Log(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine_tests
