// Audio tests write their own clips: a project folder in a temporary directory
// with WAV files made byte by byte, and the committed OGG fixture copied in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

namespace audio_tests {

struct WavShape {
    int channels = 1;
    int sampleRate = 44100;
    int bits = 16;
    int frames = 22050;
    int formatTag = 1;  ///< 1 is PCM
};

inline void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

inline void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

/// The 16-bit sample WavBytes writes at `index` (interleaved).
inline int16_t WavSample(size_t index) {
    return static_cast<int16_t>((index * 37) % 251 | ((index * 37 + 1) % 251) << 8);
}

/// The bytes of a WAV file. An odd-sized chunk sits before the samples, as
/// editors that add tags write them, so the reader has to walk the chunks.
/// `declaredDataSize` is what the data chunk's header claims, when not its size.
inline std::string WavBytes(const WavShape& s, std::optional<uint32_t> declaredDataSize = {}) {
    int bytesPerSample = s.bits / 8;
    uint32_t dataSize = static_cast<uint32_t>(s.frames * s.channels * bytesPerSample);
    std::string data;
    for (int i = 0; i < s.frames * s.channels; ++i) {
        if (bytesPerSample == 1)
            data.push_back(static_cast<char>(i % 256));
        else
            for (int b = 0; b < bytesPerSample; ++b)
                data.push_back(static_cast<char>((i * 37 + b) % 251));
    }
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(4 + 24 + 12 + 8 + dataSize));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, static_cast<uint16_t>(s.formatTag));
    Put16(out, static_cast<uint16_t>(s.channels));
    Put32(out, static_cast<uint32_t>(s.sampleRate));
    Put32(out, static_cast<uint32_t>(s.sampleRate * s.channels * bytesPerSample));
    Put16(out, static_cast<uint16_t>(s.channels * bytesPerSample));
    Put16(out, static_cast<uint16_t>(s.bits));
    out += "LIST";
    Put32(out, 3);
    out += std::string("abc\0", 4);  // three bytes and the pad byte
    out += "data";
    Put32(out, declaredDataSize.value_or(dataSize));
    return out + data;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A project folder: project.json with one scene in the build, and audio/.
/// `scene` is the scene file's object list.
inline void WriteProject(const std::string& root, const std::string& sceneObjects) {
    WriteFile(root + "/project.json", R"({ "build": ["Stage"] })");
    WriteFile(root + "/scenes/Stage.json", R"({ "objects": )" + sceneObjects + " }");
}

}  // namespace audio_tests
