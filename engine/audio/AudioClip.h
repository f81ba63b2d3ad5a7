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
    static std::shared_ptr<AudioClip> LoadAsset(std::string_view path, std::string& error);
    /// Decodes a file's bytes, as an Ogg Vorbis or WAV file by `path`'s
    /// extension; nothing (and "path: what is wrong" in `error`) when it cannot.
    static std::shared_ptr<AudioClip> FromFileBytes(const std::vector<unsigned char>& bytes,
                                                    std::string_view path, std::string& error);
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name = "");
};

}  // namespace engine
