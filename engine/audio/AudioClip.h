// Decoded sound: 16-bit PCM from an OGG Vorbis or WAV file, with its length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    std::string assetPath;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  ///< interleaved
    float length = 0.0f;           ///< seconds

    /// Loads "audio/hello.ogg" or ".wav".
    [[nodiscard]] static std::string LoadAsset(std::string_view path,
                                               std::shared_ptr<AudioClip>& asset);
    /// Decodes a file's bytes, as an Ogg Vorbis or WAV file by `path`'s
    /// extension, into `clip`; returns "" or "path: what is wrong" (with a
    /// null `clip`) when it cannot.
    [[nodiscard]] static std::string FromFileBytes(const std::vector<unsigned char>& bytes,
                                                   std::string_view path,
                                                   std::shared_ptr<AudioClip>& clip);
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name = "");
};

}  // namespace engine
