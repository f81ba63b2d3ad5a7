// The checks on an untrusted .glb, before the importer reads any of it: the
// binary container, buffers that name files outside it, every buffer view,
// accessor, image, skin and mesh reference against what is really there,
// images no larger than a phone draws, and a node tree with one parent a
// node, no cycle and no deeper than a model goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Images are decoded by Debian's compiled stb_image; we never write glTF
// files and never read images or buffers from outside the .glb (its file
// callbacks refuse every path).
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine::gltf {

/// Refuses what is not a glTF binary file, or one whose header, JSON chunk
/// or BIN chunk reach past its end, or whose JSON nests deeper than any
/// reader should walk. Returns "" or what is wrong, on one line.
[[nodiscard]] std::string CheckContainer(const std::vector<unsigned char>& bytes);

/// Reads a .glb whose container passed CheckContainer into `out`, refusing
/// a buffer that names an outside file and checking every entry before any
/// of its data is read; then decodes its images. Returns "" or what is
/// wrong, on one line. tinygltf throws on some malformed files.
[[nodiscard]] std::string LoadChecked(const std::vector<unsigned char>& bytes,
                                      tinygltf::Model& out);

/// Where one accessor's elements lie in the file.
struct AccessorData {
    const unsigned char* data = nullptr;  ///< nullptr: every element is zero
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

/// The bytes of one component of `type` (0: not a glTF component type).
size_t ComponentSize(int type);

/// Where accessor `index` lies, checked against its view and buffer.
[[nodiscard]] std::string Locate(const tinygltf::Model& m, int index, AccessorData& out);

/// Node order with every parent before its children; `order[new] = old`.
/// Refuses a child that does not exist, a node with two parents, a cycle and
/// a tree deeper than any model goes.
[[nodiscard]] std::string OrderNodes(const tinygltf::Model& m, std::vector<int>& order,
                                     std::vector<int>& parent);

/// tinygltf's message (or ours) on one line.
std::string OneLine(std::string text);

}  // namespace engine::gltf
