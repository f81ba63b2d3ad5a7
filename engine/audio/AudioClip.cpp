/*
 * Decodes WAV and Ogg Vorbis bytes into interleaved 16-bit samples, and also wraps samples made in
 * memory. The path's extension picks the decoder; each one checks channels and sample rate before
 * filling the clip, keeps whole frames only and refuses a file without samples. The length in
 * seconds is then worked out from the sample count, which relies on those checks having ruled out
 * zero channels or a zero rate. Files loaded by path are kept in the asset cache, and errors are
 * prefixed with the path.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/assets/AssetCache.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

/// Reads a WAV file with SDL's reader, which walks the chunks, checks the
/// header against the data and decodes ADPCM, mu-law and A-law to 16 bits. A
/// data chunk cut short plays the whole frames it holds. Returns "" or what is
/// wrong.
[[nodiscard]] std::string DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& clip) {
    if (bytes.empty()) return "not a readable WAV file: the file is empty";
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return "too large a WAV file (2 GiB or more)";
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file) return "not a readable WAV file: " + std::string(SDL_GetError());
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 dataSize = 0;
    SDL_ClearError();
    // The 1 makes SDL close file itself, on failure too, so it must not be closed again here.
    if (!SDL_LoadWAV_RW(file, 1, &wav, &data, &dataSize))
        return "not a readable WAV file: " + std::string(SDL_GetError());
    // Frees SDL's buffer on every return below, including the refusals.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(data, SDL_FreeWAV);
    int bits = SDL_AUDIO_BITSIZE(wav.format);
    if (wav.channels != 1 && wav.channels != 2)
        return std::to_string(wav.channels) + " channels (only mono or stereo play)";
    if (SDL_AUDIO_ISFLOAT(wav.format))
        return std::to_string(bits) + "-bit float samples (only 8- or 16-bit PCM plays)";
    // SDL widens 24-bit samples to 32 bits.
    if (bits != 8 && bits != 16) return "24- or 32-bit samples (only 8- or 16-bit PCM plays)";
    if (wav.freq <= 0 || wav.freq > 384000) return "sample rate " + std::to_string(wav.freq);
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    size_t frames = dataSize / (static_cast<size_t>(wav.channels) * static_cast<size_t>(bits / 8));
    if (frames == 0) return "no samples";
    clip.channels = wav.channels;
    clip.sampleRate = wav.freq;
    clip.samples.resize(frames * wav.channels);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        // Subtracting 128 centres the sample and 256 scales it up: 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512. 16-bit samples are joined from two bytes, the low one first.
        if (bits == 8)  // 8-bit PCM is unsigned around 128
            clip.samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
        else
            clip.samples[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    return {};
}

/// The encoded bytes, read through libvorbisfile's callbacks.
struct MemoryFile {
    // A reference, so the vector must outlive this object and stay unchanged while decoding.
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
};

// Works like fread: it copies whole items and returns their count, not bytes. With 10 bytes left,
// a size of 4 and a count of 5, it copies 8 bytes and returns 2. Zero means the end.
size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
    auto& f = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    size_t n = std::min(count, (f.bytes.size() - f.at) / size);
    if (n) std::memcpy(to, f.bytes.data() + f.at, n * size);
    f.at += n * size;
    return n;
}

// An unknown whence gives a base of -1 and is refused. The offset is checked against both ends
// before it is added, so at stays between 0 and the size, the end itself included: at 40 of 100
// bytes, SEEK_CUR accepts -40 to 60.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f.at)
                       : whence == SEEK_END ? static_cast<ogg_int64_t>(f.bytes.size())
                                            : -1;
    if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(f.bytes.size()) - base)
        return -1;
    f.at = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

/// Reads an Ogg Vorbis stream with libvorbisfile, which checks what it reads:
/// a hostile file ends the decode, not the game.
[[nodiscard]] std::string DecodeOgg(const std::vector<unsigned char>& bytes, AudioClip& clip) {
    MemoryFile file{bytes};
    OggVorbis_File vf;
    // No close callback is given, because the bytes belong to the caller.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return "not a readable OGG Vorbis file";
    // From here on errors are stored rather than returned, so that the single ov_clear below
    // releases the decoder's state in either case.
    std::string error;
    const vorbis_info* info = ov_info(&vf, -1);
    int channels = info ? info->channels : 0;
    long rate = info ? info->rate : 0;
    if (channels != 1 && channels != 2)
        error = std::to_string(channels) + " channels (only mono or stereo play)";
    else if (rate <= 0 || rate > 384000)
        error = "sample rate " + std::to_string(rate);
    std::vector<int16_t> samples;
    char buffer[8192];
    int section = 0;
    while (error.empty()) {
        // Asks for little-endian, 2-byte, signed samples. The result is a byte count and may be
        // less than the buffer holds, so the loop runs until it is 0.
        long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: the decoder picks up after it
        if (got < 0) {
            error = "the audio data is damaged";
            break;
        }
        // Chained streams that change their shape midway are not played.
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels || now->rate != rate) {
            error = "the stream changes its channels or rate midway";
            break;
        }
        size_t count = static_cast<size_t>(got) / 2;
        size_t old = samples.size();
        samples.resize(old + count);
        std::memcpy(samples.data() + old, buffer, count * 2);
    }
    ov_clear(&vf);
    if (!error.empty()) return error;
    // Trims to whole frames: 7 stereo samples become 6. The early return above ensures that
    // channels is 1 or 2 here.
    samples.resize(samples.size() / channels * channels);
    if (samples.empty()) return "no samples";
    clip.channels = channels;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples = std::move(samples);
    return {};
}

// Ignores ASCII case in s only, so suffix must be given in lower case: "A.OGG" matches ".ogg".
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

std::string AudioClip::LoadAsset(std::string_view path, std::shared_ptr<AudioClip>& asset) {
    return AssetCache::Get<AudioClip>(
        path, asset, [&](std::shared_ptr<AudioClip>& out) -> std::string {
            // The extension is checked before any reading, since the decoding step treats whatever
            // is not .ogg as WAV.
            if (!EndsWith(path, ".ogg") && !EndsWith(path, ".wav"))
                return std::string(path) + ": not an .ogg or .wav file";
            std::vector<unsigned char> bytes;
            if (std::string e = ReadAssetBytes(path, bytes); !e.empty())
                return std::string(path) + ": " + e;
            return FromFileBytes(bytes, path, out);
        });
}

std::string AudioClip::FromFileBytes(const std::vector<unsigned char>& bytes, std::string_view path,
                                     std::shared_ptr<AudioClip>& clip) {
    clip.reset();
    auto decoded = std::make_shared<AudioClip>();
    std::string what =
        EndsWith(path, ".ogg") ? DecodeOgg(bytes, *decoded) : DecodeWav(bytes, *decoded);
    if (!what.empty()) return std::string(path) + ": " + what;
    decoded->assetPath = std::string(path);
    // Samples are divided by channels, then by rate: 88200 stereo samples at 44100 last 1 second.
    // The division is done in double because a float cannot hold every large sample count exactly.
    decoded->length = static_cast<float>(static_cast<double>(decoded->samples.size()) /
                                         decoded->channels / decoded->sampleRate);
    clip = std::move(decoded);
    return {};
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->assetPath = std::move(name);
    // Unusable values are replaced, not refused: a channel count other than 2 becomes mono, and a
    // rate of 0 or less becomes 44100. Empty samples give a clip of length 0.
    clip->channels = channels == 2 ? 2 : 1;
    clip->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    clip->samples = std::move(samples);
    // A stereo clip keeps whole frames only.
    clip->samples.resize(clip->samples.size() / clip->channels * clip->channels);
    clip->length = static_cast<float>(static_cast<double>(clip->samples.size()) / clip->channels /
                                      clip->sampleRate);
    return clip;
}

}  // namespace engine
