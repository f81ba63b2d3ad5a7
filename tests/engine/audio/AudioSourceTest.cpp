// Audio sources on the loopback device with the fixed 1/60 s clock: a clip
// ends when its length has passed, loops keep going, Play restarts, Stop and
// volume behave, pausing holds time still (one source, or the whole output for
// a reason), and the `audio` command lists them.
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPath.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace audio_tests {
namespace {

using engine::AudioSource;
using testing_support::TempDir;
using testing_support::TestEngine;

constexpr float kFrame = 1.0f / 60.0f;

// The scene holds a silent one-shot Speaker, a Radio that loops from the start, and a Mute source
// with no clip. Tests act on the first two through pointers and step time by whole frames, so a
// position is the number of frames played divided by 60.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Half a second at a phone's usual rate: the loopback device mixes at a
        // lower one, so this clip is resampled as a real device's would be.
        WriteFile(assets.path() + "/audio/half.wav", WavBytes({1, 44100, 16, 22050}));
        WriteProject(assets.path(), R"([
            { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "audio/half.wav" } ] },
            { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "audio/half.wav",
                "loop": true, "playOnAwake": true, "volume": 0.25 } ] },
            { "name": "Mute", "components": [ { "type": "AudioSource" } ] } ])");
        te = std::make_unique<TestEngine>(assets.path());
        ASSERT_TRUE((*te)->Start()) << ::testing::PrintToString(te->Log());
        // Drops whatever starting up logged, so tests that look at the log see only their own
        // lines.
        te->Log();
        speaker = At("Speaker");
        radio = At("Radio");
    }
    // Gives null when either the object or its AudioSource is absent.
    static AudioSource* At(const char* path) {
        engine::GameObject* o = engine::FindByPath(path);
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }
    engine::AudioSystem& Audio() { return *(*te)->GetSubsystem<engine::AudioSystem>(); }

    // Members are destroyed in reverse order, so the engine goes before its asset folder. The two
    // source pointers belong to the engine's scene and must not be used once `te` is reset.
    TempDir assets;
    std::unique_ptr<TestEngine> te;
    AudioSource* speaker = nullptr;
    AudioSource* radio = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheLoopbackDevice) {
    EXPECT_TRUE(Audio().usingLoopback());
    EXPECT_TRUE(radio->isPlaying());  // played on awake
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, AClipEndsWhenItsLengthHasPassed) {
    speaker->Play();
    te->Frames(24);  // 0.4 s
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_NEAR(speaker->time(), 24 * kFrame, 1e-3);
    // 33 frames in all, 0.55 s, are past the half second. A clip that ran out reports time 0 and
    // not its length.
    te->Frames(9);  // 0.55 s
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_EQ(speaker->time(), 0.0f);
}

TEST_F(AudioSourceTest, ClipsOfEveryRateEndWhenTheirLengthHasPassed) {
    // 2.51 s: playing through frame 150 (2.5 s), over by frame 151 (2.517 s).
    struct Case {
        int channels;
        int sampleRate;
    };
    for (const Case& c : {Case{1, 22050}, Case{2, 44100}, Case{1, 48000}, Case{2, 8000},
                          Case{1, 11025}, Case{1, 96000}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.sampleRate));
        // Frames are per channel and the vector below holds all channels: 2.51 s at 44100 Hz are
        // 110691 frames, so 221382 samples in stereo.
        const auto frames = static_cast<size_t>(std::lround(2.51 * c.sampleRate));
        speaker->clip = engine::AudioClip::FromSamples(
            std::vector<int16_t>(frames * c.channels, 1000), c.channels, c.sampleRate);
        speaker->Play();
        // The steps add up to 150 frames, with a check after each that no rate makes the clip end
        // early.
        for (int step : {60, 60, 30}) {
            te->Frames(step);
            ASSERT_TRUE(speaker->isPlaying());
        }
        EXPECT_NEAR(speaker->time(), 150 * kFrame, 1e-3);
        te->Frames(1);
        EXPECT_FALSE(speaker->isPlaying());
    }
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingUntilItIsSwitchedOff) {
    te->Frames(42);  // 0.7 s into a 0.5 s loop
    EXPECT_TRUE(radio->isPlaying());
    // 0.7 s less one pass of 0.5 s leaves 0.2: the time is the position in the loop, not the total
    // played.
    EXPECT_NEAR(radio->time(), 0.2f, 1e-3);
    radio->loop = false;  // takes effect on the pass under way
    // 12 frames bring the pass from 0.2 to 0.4 s, still playing. The next 12 would reach 0.6 and
    // so cross the end at 0.5.
    te->Frames(12);
    EXPECT_TRUE(radio->isPlaying());
    te->Frames(12);
    EXPECT_FALSE(radio->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheStart) {
    speaker->Play();
    te->Frames(18);
    EXPECT_NEAR(speaker->time(), 0.3f, 1e-3);
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_LT(speaker->time(), 1e-3f);
    // 42 frames since the first Play are 0.7 s, beyond the clip's half second, but only 24 of them
    // count from the second.
    te->Frames(24);  // past the end of the first start
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_NEAR(speaker->time(), 0.4f, 1e-3);
}

TEST_F(AudioSourceTest, StopOnASilentSourceDoesNothing) {
    speaker->Stop();  // never played
    EXPECT_FALSE(speaker->isPlaying());
    speaker->Play();
    te->Frames(40);  // ran out by itself
    speaker->Stop();
    EXPECT_FALSE(speaker->isPlaying());
    // Neither Stop, before any Play or after the clip's own end, may log something.
    EXPECT_EQ(te->Log(), std::vector<std::string>{});
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, StopAndDisableEndPlayback) {
    radio->Stop();
    EXPECT_FALSE(radio->isPlaying());
    speaker->Play();
    // Disabling ends the sound at once, without a frame in between. A Play while disabled is
    // refused with a log line and does not wait for the source to be enabled.
    speaker->SetEnabled(false);
    EXPECT_FALSE(speaker->isPlaying());
    speaker->Play();
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_TRUE(testing_support::Contains(te->Log(), "cannot play while disabled"));
}

TEST_F(AudioSourceTest, PlayWithoutAClipStopsTheOldOne) {
    speaker->Play();
    speaker->clip.reset();
    // The sound from the first Play is still under way here, so a Play with nothing to start has
    // to end it as well.
    speaker->Play();
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOne) {
    EXPECT_EQ(radio->volume(), 0.25f);
    // NaN compares false with both limits, so an ordinary clamp would let it through. It has to
    // come out as silence.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {NAN, 0.0f}}) {
        speaker->SetVolume(in);
        EXPECT_EQ(speaker->volume(), out) << in;
    }
}

TEST_F(AudioSourceTest, PausingHoldsSourcesStill) {
    speaker->Play();
    te->Frames(12);
    Audio().SetPaused(true);
    te->Frames(60);
    // A pause of the whole output leaves isPlaying true and only freezes the time, unlike Pause on
    // a single source, after which isPlaying is false.
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_NEAR(speaker->time(), 0.2f, 1e-3);
    Audio().SetPaused(false);
    te->Frames(12);
    EXPECT_NEAR(speaker->time(), 0.4f, 1e-3);
    // Only frames outside the pause count: 12 + 12 + 8 are 32, or 0.533 s, just past the end.
    te->Frames(8);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, APausedSourcePlaysOnFromWhereItWasHeld) {
    speaker->Play();
    // The radio is already playing. Starting it again puts both sources at 0 on the same frame, so
    // their times can be compared.
    radio->Play();
    te->Frames(12);
    speaker->Pause();
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_TRUE(speaker->isPaused());
    te->Frames(60);  // longer than the clip: a paused one does not end
    EXPECT_TRUE(speaker->isPaused());
    EXPECT_NEAR(speaker->time(), 0.2f, 1e-3);
    EXPECT_TRUE(radio->isPlaying()) << "only the one source is held";
    EXPECT_NEAR(radio->time(), 0.2f, 1e-3);  // 1.2 s into its half-second loop
    speaker->UnPause();
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_FALSE(speaker->isPaused());
    te->Frames(12);
    EXPECT_NEAR(speaker->time(), 0.4f, 1e-3);
    te->Frames(8);
    EXPECT_FALSE(speaker->isPlaying()) << "it ends after its length of play";
}

// Each case brings the speaker into some state and then goes through the same Pause, UnPause,
// UnPause. The one flag serves all the checks: a source that can be paused here is also the one
// that plays on afterwards.
TEST_F(AudioSourceTest, PauseAndUnPauseOnlyActOnAClipUnderWay) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> arrange;
        bool playingAfterUnPause;
    };
    const Case cases[] = {
        {"never played", [](AudioSource&) {}, false},
        {"over",
         [&](AudioSource& s) {
             s.Play();
             // 40 frames are 0.67 s, so the half-second clip has ended by itself.
             te->Frames(40);
         },
         false},
        {"paused, then stopped",
         [](AudioSource& s) {
             s.Play();
             s.Pause();
             s.Stop();
         },
         false},
        {"paused, then played from the start",
         [](AudioSource& s) {
             s.Play();
             s.Pause();
             s.Play();
         },
         true},
        {"paused twice",
         [](AudioSource& s) {
             s.Play();
             s.Pause();
             s.Pause();
         },
         true},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind, since all of them share one source.
        speaker->Stop();
        c.arrange(*speaker);
        speaker->Pause();
        EXPECT_EQ(speaker->isPaused(), c.playingAfterUnPause) << c.name;
        speaker->UnPause();
        EXPECT_EQ(speaker->isPlaying(), c.playingAfterUnPause) << c.name;
        EXPECT_FALSE(speaker->isPaused()) << c.name;
        speaker->UnPause();  // again: nothing more
        EXPECT_EQ(speaker->isPlaying(), c.playingAfterUnPause) << c.name;
    }
    // UnPause on a source that is playing must neither stop it nor report it as paused.
    radio->UnPause();  // playing, never paused: plays on
    EXPECT_TRUE(radio->isPlaying());
}

TEST_F(AudioSourceTest, APausedSourceStaysPausedWhenAHoldOfTheOutputLetsGo) {
    speaker->Play();
    te->Frames(6);
    (*te)->app.SetFocused(false);
    te->Frames(6);
    // Two reasons now keep the speaker still, and the focus coming back removes only one of them.
    // Its time stays at 0.1 s, the 6 frames played before the focus was lost.
    speaker->Pause();  // the game pauses itself while away
    (*te)->app.SetFocused(true);
    te->Frames(30);
    EXPECT_TRUE(speaker->isPaused()) << "coming back does not play it on";
    EXPECT_NEAR(speaker->time(), 0.1f, 1e-3);
    speaker->UnPause();
    te->Frames(6);
    EXPECT_NEAR(speaker->time(), 0.2f, 1e-3);
}

TEST_F(AudioSourceTest, LosingFocusHoldsTheSoundUntilItComesBack) {
    speaker->Play();
    te->Frames(12);
    (*te)->app.SetFocused(false);
    // Checked before any frame runs, so the hold must be taken during SetFocused itself. Its
    // release is checked the same way below.
    EXPECT_TRUE(Audio().held(engine::AudioHold::Background));
    te->Frames(60);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_NEAR(speaker->time(), 0.2f, 1e-3);
    (*te)->app.SetFocused(true);
    EXPECT_FALSE(Audio().paused());
    te->Frames(12);
    EXPECT_NEAR(speaker->time(), 0.4f, 1e-3);
}

TEST_F(AudioSourceTest, TheSoundPlaysOnlyOnceEveryHoldHasLetGo) {
    using engine::AudioHold;
    speaker->Play();
    te->Frames(6);
    // Each step lets one hold go or takes one: the sound stays off while any holds.
    struct Step {
        AudioHold why;
        bool held;
        bool pausedAfter;
    };
    // Background goes while Advert still holds, and Advert goes while Code holds, so the output
    // stays paused until the last step.
    const Step steps[] = {{AudioHold::Background, true, true},  {AudioHold::Advert, true, true},
                          {AudioHold::Background, false, true}, {AudioHold::Code, true, true},
                          {AudioHold::Advert, false, true},     {AudioHold::Code, false, false}};
    float expected = 0.1f;
    for (const Step& step : steps) {
        Audio().Hold(step.why, step.held);
        te->Frames(6);
        // Only the final step lets 6 frames be heard, taking the time from 0.1 to 0.2 s. In every
        // other step it must stand still.
        if (!step.pausedAfter) expected += 0.1f;
        EXPECT_EQ(Audio().paused(), step.pausedAfter) << static_cast<unsigned>(step.why);
        EXPECT_NEAR(speaker->time(), expected, 1e-3) << static_cast<unsigned>(step.why);
    }
}

TEST_F(AudioSourceTest, ALongFrameMovesClipsOnWithoutMixingAllOfIt) {
    struct Case {
        const char* name;
        double extra;  // seconds the frame lasts beyond the usual 1/60
    };
    const Case cases[] = {
        {"under a second", 0.9},
        {"an hour", 3600.0},
        // Mixed in full, this frame would take days.
        {"thirty years", 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speaker->Play();
        // Worked out before the frame, while the radio still shows its old position. From 0, an
        // extra 0.9 s plus one frame is 0.917 s, which lies 0.417 s into the half-second loop.
        const double loopAt = std::fmod(radio->time() + c.extra + kFrame, 0.5);
        // One frame that lasts extra + 1/60 s, as the loopback device sees it.
        (*te)->time.unscaledTime += c.extra;
        te->Frames(1);
        EXPECT_FALSE(speaker->isPlaying()) << "the half-second clip is over";
        EXPECT_EQ(speaker->time(), 0.0f);
        EXPECT_TRUE(radio->isPlaying());
        EXPECT_NEAR(radio->time(), loopAt, 2e-3);

        // Frames of the usual length mix as before.
        speaker->Play();
        te->Frames(24);
        EXPECT_TRUE(speaker->isPlaying());
        EXPECT_NEAR(speaker->time(), 24 * kFrame, 1e-3);
        EXPECT_NEAR(radio->time(), std::fmod(loopAt + 24 * kFrame, 0.5), 2e-3);
    }
}

TEST_F(AudioSourceTest, ASourceMayOutliveTheSystem) {
    // This object belongs to the test and not to the scene, so resetting the engine does not
    // destroy it. Its source is left without an audio system and must still answer as one that has
    // stopped.
    engine::GameObject loose("Loose");
    auto* source = loose.AddComponent<AudioSource>();
    // Shares the speaker's clip, so its samples stay alive after the scene that loaded them is
    // gone.
    source->clip = speaker->clip;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    te.reset();  // scenes, then the audio system, go; `loose` stays
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, TheAudioCommandListsEverySourceInSceneOrder) {
    // Six frames put the looping radio at 0.1 s, which is checked in the list.
    te->Frames(6);
    std::ostringstream out;
    engine::AutomationCommands commands;
    engine::RegisterAutomationCommands(**te, commands);
    engine::ScriptRunner runner(**te, commands, out);
    EXPECT_TRUE(runner.RunLine("audio"));
    auto list = engine::Json::parse(out.str());
    ASSERT_EQ(list.size(), 3u) << out.str();
    // The whole object is compared, so adding, renaming or dropping a field of the command's
    // output fails here.
    EXPECT_EQ(list[0], (engine::Json{{"path", "Speaker"},
                                     {"clip", "audio/half.wav"},
                                     {"isPlaying", false},
                                     {"isPaused", false},
                                     {"time", 0.0},
                                     {"volume", 1.0},
                                     {"loop", false}}));
    EXPECT_EQ(list[1]["path"], "Radio");
    EXPECT_EQ(list[1]["isPlaying"], true);
    EXPECT_NEAR(list[1]["time"].get<double>(), 0.1, 1e-3);
    EXPECT_EQ(list[1]["volume"], 0.25);
    EXPECT_EQ(list[1]["loop"], true);
    EXPECT_EQ(list[2]["path"], "Mute");
    // A source without a clip is still listed, with null in place of the path.
    EXPECT_EQ(list[2]["clip"], nullptr);

    // Empties the stream so that the search below sees only the answer to the second command. That
    // one carries an argument the command does not take, and it must fail with an error.
    out.str("");
    EXPECT_FALSE(runner.RunLine("audio now"));
    EXPECT_NE(out.str().find("error"), std::string::npos);
}

}  // namespace
}  // namespace audio_tests
