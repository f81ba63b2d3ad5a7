// Audio clips: WAV and OGG Vorbis files decode to the right samples and
// length; a missing or broken file is refused with one line naming it.
//
// tests/fixtures/audio/tone.ogg is 0.6 s of mono sine at 22050 Hz, made with
//   python3 -c "import wave, math, struct
//   w = wave.open('tone.wav', 'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
//   w.writeframes(b''.join(struct.pack('<h', int(8000 * math.sin(i / 8))) for i in range(13230)))"
//   oggenc -Q -q 0 -o tone.ogg tone.wav
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
// The reference decoder for the comparison below; libstb.so carries it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#include "tests/engine/audio/AudioTestFiles.h"

namespace audio_tests {
namespace {

using engine::AudioClip;
using testing_support::TempDir;
using testing_support::TestEngine;

// The engine runs on a project with an empty scene, so clips reach the tests only through Load.
// Files are written into the asset folder by each test before it loads them.
class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteProject(assets.path(), "[]");
        te = std::make_unique<TestEngine>(assets.path());
    }
    // Returns null when the clip is refused and keeps the message in `error`, which is overwritten
    // by the next call. Tests print it when a load fails that should not.
    std::shared_ptr<AudioClip> Load(const std::string& path) {
        std::shared_ptr<AudioClip> clip;
        error = AudioClip::LoadAsset(path, clip);
        return clip;
    }

    // Declared before the engine so that it is destroyed after it, and the folder outlives
    // everything that may read from it.
    TempDir assets;
    std::unique_ptr<TestEngine> te;
    std::string error;
};

// The shape lists channels, sample rate, bits and frames. The length follows from the frames
// alone: 33075 frames at 22050 Hz last 1.5 s, in stereo as in mono.
struct WavCase {
    const char* name;
    WavShape shape;
    float length;
    // The first two values in file order: two moments in mono, but the left and right of the first
    // frame in stereo.
    int16_t firstSamples[2];
};

class WavLengthTest : public AudioClipTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavLengthTest, DecodesTheSamplesAndTheLength) {
    const WavCase& c = GetParam();
    WriteFile(assets.path() + "/audio/clip.wav", WavBytes(c.shape));
    auto clip = Load("audio/clip.wav");
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->assetPath, "audio/clip.wav");
    EXPECT_EQ(clip->channels, c.shape.channels);
    EXPECT_EQ(clip->sampleRate, c.shape.sampleRate);
    // Samples are counted over all channels, so the 33075 stereo frames give 66150 of them.
    EXPECT_EQ(clip->samples.size(), static_cast<size_t>(c.shape.frames * c.shape.channels));
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->samples[0], c.firstSamples[0]);
    EXPECT_EQ(clip->samples[1], c.firstSamples[1]);
}

// The low byte comes first, so (37, 38) reads as 0x2625. An 8-bit byte b becomes (b - 128) * 256:
// byte 0 gives -32768 and byte 1 gives -32512.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavLengthTest,
    ::testing::Values(
        // 16-bit little-endian bytes (0, 1) and (37, 38); 8-bit is unsigned around 128.
        WavCase{"Mono16", {1, 44100, 16, 22050}, 0.5f, {0x0100, 0x2625}},
        WavCase{"Stereo16", {2, 22050, 16, 33075}, 1.5f, {0x0100, 0x2625}},
        WavCase{"Mono8", {1, 8000, 8, 20000}, 2.5f, {-32768, -32512}},
        WavCase{"Stereo8", {2, 11025, 8, 2205}, 0.2f, {-32768, -32512}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, DecodesTheOggFixture) {
    std::filesystem::create_directories(assets.path() + "/audio");
    std::filesystem::copy_file(TestEngine::Fixture("audio/tone.ogg"),
                               assets.path() + "/audio/tone.ogg");
    auto clip = Load("audio/tone.ogg");
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    // 13230 samples at 22050 Hz are the 0.6 s checked below. The count has to be exact, with no
    // padding from the encoder left at the end.
    EXPECT_EQ(clip->samples.size(), 13230u);
    EXPECT_NEAR(clip->length, 0.6f, 1e-6);
    // A real decode, not silence.
    int16_t peak = 0;
    for (int16_t s : clip->samples)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // The tone was written with a peak of 8000. Half of that leaves room for what lossy encoding
    // changes.
    EXPECT_GT(peak, 4000);
}

TEST_F(AudioClipTest, LoadsEachFileOnce) {
    WriteFile(assets.path() + "/audio/clip.wav", WavBytes({}));
    auto first = Load("audio/clip.wav");
    // Comparing shared pointers compares addresses, so this asks for the same clip object and not
    // merely an equal one. `first` keeps the clip alive in between.
    EXPECT_EQ(Load("audio/clip.wav"), first);
}

// A marker of its own is needed because an empty string already stands for a file that exists but
// holds nothing.
const std::string kNoFile = "(no file)";

struct BrokenCase {
    const char* name;
    std::string bytes;  ///< kNoFile: no file at all
    const char* path;
    const char* what;
};

class BrokenClipTest : public AudioClipTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenClipTest, IsRefusedWithOneLineNamingTheFile) {
    const BrokenCase& c = GetParam();
    // The missing case writes nothing, so that the load finds no file under its path.
    if (c.bytes != kNoFile) WriteFile(assets.path() + "/" + c.path, c.bytes);
    EXPECT_FALSE(Load(c.path));
    // The whole message is compared, path included, so a change of wording in the loader or in the
    // WAV reader's own text has to be made in the cases as well.
    EXPECT_EQ(error, std::string(c.path) + ": " + c.what);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A data chunk cut short (a copy that stopped midway) plays the whole frames
// it holds and reads nothing past the file's end; so does a chunk whose size
// a writer streaming to a pipe left at the maximum.
TEST_F(AudioClipTest, ACutDataChunkPlaysTheFramesItHolds) {
    // The first file keeps 397 of its 400 bytes of samples. A stereo 16-bit frame takes 4 bytes,
    // so 99 whole frames or 198 samples remain and the odd byte is dropped. The second is
    // complete, but its header claims 0xFFFFFFFF bytes, and the 100 samples really there must come
    // out.
    struct {
        const char* name;
        std::string bytes;
        size_t samples;
    } cases[] = {
        {"cut.wav", WavBytes({2, 44100, 16, 100}).substr(0, 56 + 397), 198},
        {"stream.wav", WavBytes({1, 44100, 16, 100}, 0xFFFFFFFFu), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(assets.path() + "/audio/" + c.name, c.bytes);
        auto clip = Load(std::string("audio/") + c.name);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->samples.size(), c.samples);
        // The last sample must be the one written at that place, which shows that the count was
        // not reached by padding or by reading beyond the data.
        EXPECT_EQ(clip->samples.back(), WavSample(c.samples - 1));
    }
}

// Messages that start with "not a readable WAV file" are for files that cannot be parsed. Those
// without it are for well-formed files of a kind the game does not play. A fifth value of 3 in the
// shape marks the samples as floating point. The NotVorbis case begins with the OggS mark of a
// real Ogg page, so that mark alone must not be enough.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClipTest,
    ::testing::Values(
        BrokenCase{"Missing", kNoFile, "audio/missing.wav", "cannot open the file"},
        BrokenCase{"Empty", "", "audio/empty.wav", "not a readable WAV file: the file is empty"},
        BrokenCase{"NotRiff", "hello, this is text", "audio/text.wav",
                   "not a readable WAV file: Could not find RIFF or WAVE "
                   "identifiers (not a Waveform file)"},
        BrokenCase{"NoSamplesChunk", WavBytes({}).substr(0, 36), "audio/head.wav",
                   "not a readable WAV file: Missing data chunk in WAVE file"},
        BrokenCase{"HalfFloat", WavBytes({1, 44100, 16, 100, 3}), "audio/half.wav",
                   "not a readable WAV file: 16-bit IEEE floating-point format not "
                   "supported"},
        BrokenCase{"Float", WavBytes({1, 44100, 32, 100, 3}), "audio/float.wav",
                   "32-bit float samples (only 8- or 16-bit PCM plays)"},
        BrokenCase{"TwentyFourBit", WavBytes({1, 44100, 24, 100}), "audio/deep.wav",
                   "24- or 32-bit samples (only 8- or 16-bit PCM plays)"},
        BrokenCase{"SixChannels", WavBytes({6, 44100, 16, 100}), "audio/wide.wav",
                   "6 channels (only mono or stereo play)"},
        BrokenCase{"NoSamples", WavBytes({1, 44100, 16, 0}), "audio/none.wav", "no samples"},
        BrokenCase{"NotVorbis", "OggS and then nothing useful", "audio/bad.ogg",
                   "not a readable OGG Vorbis file"},
        BrokenCase{"OtherKind", "ID3", "audio/song.mp3", "not an .ogg or .wav file"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty `ext` takes files of every kind. A folder that does not exist gives an empty list and
// no error, which is why the callers assert that they found something.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, const char* ext) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(dir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (!*ext || e.path().extension() == ext))
                files.push_back(e.path());
    // Directory iteration has no fixed order, so sorting keeps the runs and their traces the same
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clips the game ships and the tests use decode as they did with the
// decoder the game used before (stb_vorbis, trusted here on known files):
// the same channels, rate and sample count, and the same sound.
TEST_F(AudioClipTest, OggFilesDecodeAsTheReferenceDecoderDoes) {
    std::vector<std::filesystem::path> files = FilesIn(ENCORE_ASSETS, ".ogg");
    // The fixtures are added to the shipped clips, so the comparison has files to work on even
    // when one of the two folders has none.
    for (const auto& f : FilesIn(ENCORE_TEST_FIXTURES, ".ogg"))
        files.push_back(f);
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::vector<unsigned char> bytes = Bytes(file);
        int channels = 0, rate = 0;
        short* reference = nullptr;
        // Returns the frames per channel, or a negative number on failure, and allocates the
        // samples itself, so they are released with free below.
        int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &rate, &reference);
        ASSERT_GT(frames, 0);
        std::shared_ptr<AudioClip> clip;
        // The bytes are decoded directly, so no file has to exist under this name, which only
        // serves as the clip's path.
        error = AudioClip::FromFileBytes(bytes, "audio/clip.ogg", clip);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, channels);
        EXPECT_EQ(clip->sampleRate, rate);
        // Stops the test on a mismatch, because the loop below indexes the reference by this
        // clip's size and could otherwise run past its end.
        ASSERT_EQ(clip->samples.size(), static_cast<size_t>(frames) * channels);
        double difference = 0, energy = 0;
        for (size_t i = 0; i < clip->samples.size(); ++i) {
            difference += std::pow(clip->samples[i] - reference[i], 2.0);
            energy += std::pow(static_cast<double>(reference[i]), 2.0);
        }
        std::free(reference);
        // The squared error may be a ten-thousandth of the squared signal, which is 1% in
        // amplitude: for a signal of strength 1000, an average error of about 10.
        EXPECT_LT(difference, energy * 1e-4) << "the decoders should agree to rounding";
    }
}

// Damaged clips that once crashed the game's decoder (tests/fuzz/regressions/ogg):
// each is refused in one line naming the file, or plays what it holds.
TEST_F(AudioClipTest, DamagedOggFilesAreRefusedInOneLineOrPlayWhatTheyHold) {
    auto files = FilesIn(std::string(ENCORE_TEST_FIXTURES) + "/../fuzz/regressions/ogg", "");
    ASSERT_FALSE(files.empty());
    std::vector<unsigned char> good = Bytes(TestEngine::Fixture("audio/tone.ogg"));
    std::vector<std::vector<unsigned char>> damaged;
    for (const auto& f : files)
        damaged.push_back(Bytes(f));
    damaged.emplace_back(good.begin(), good.begin() + good.size() / 2);  // cut short
    std::vector<unsigned char> flipped = good;
    // Bytes are changed from 200 on, one in every 97, so the start of the file stays intact and
    // the damage is spread over the rest.
    for (size_t i = 200; i < flipped.size(); i += 97)
        flipped[i] ^= 0x5A;
    damaged.push_back(flipped);
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The stored files come first in `damaged`. The two made above follow them and have no
        // name of their own to show.
        SCOPED_TRACE(i < files.size() ? files[i].filename().string() : "made from tone.ogg");
        // Each file gets its own path, because a path that is loaded already would give back the
        // earlier clip.
        std::string path = "audio/damaged" + std::to_string(i) + ".ogg";
        WriteFile(assets.path() + "/" + path, std::string(damaged[i].begin(), damaged[i].end()));
        auto clip = Load(path);
        // Both outcomes are accepted. What counts is that the load returns, and that it gives
        // either a clip fit to play or one clean line.
        if (clip) {
            EXPECT_TRUE(clip->channels == 1 || clip->channels == 2);
            EXPECT_FALSE(clip->samples.empty());
        } else {
            // With a start of 0, rfind can match only at the beginning, so this checks that the
            // line opens with the path.
            EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

TEST(AudioClipSceneTest, ASceneWithABrokenClipIsRefusedInOneLine) {
    TempDir assets;
    WriteProject(assets.path(),
                 R"([{ "name": "Speaker", "components": [
                      { "type": "AudioSource", "clip": "audio/text.wav" } ] }])");
    // Written before Start, which is where the scene and its clips are loaded.
    WriteFile(assets.path() + "/audio/text.wav", "plain text");
    TestEngine te(assets.path());
    EXPECT_FALSE(te->Start());
    auto lines = te.Log();
    // Exactly one line: the refused clip must not bring further messages from the scene or the
    // engine after it.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("audio/text.wav: not a readable WAV file"), std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace audio_tests
