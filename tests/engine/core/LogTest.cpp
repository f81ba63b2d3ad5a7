// The log's echo goes through SDL's log, which puts it where the platform keeps
// logs (standard error here, the console in a browser, logcat on a phone):
// each line whole, as written, with its level.
#include <SDL_log.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Log;

struct SdlLine {
    int category;
    SDL_LogPriority priority;
    std::string text;

    bool operator==(const SdlLine&) const = default;
};

// Takes SDL's log output for the test's length, then hands it back.
class SdlLogCapture {
  public:
    SdlLogCapture() {
        SDL_LogGetOutputFunction(&previous, &previousData);
        SDL_LogSetOutputFunction(&SdlLogCapture::Take, this);
    }
    ~SdlLogCapture() {
        SDL_LogSetOutputFunction(previous, previousData);
        Log::SetEcho(false);
        Log::TakeLines();
    }
    std::vector<SdlLine> lines;

  private:
    static void Take(void* self, int category, SDL_LogPriority priority, const char* text) {
        static_cast<SdlLogCapture*>(self)->lines.push_back({category, priority, text});
    }
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
};

TEST(DebugLogToSdl, EveryLineGoesOutWholeWithItsLevel) {
    SdlLogCapture sdl;
    Log::SetEcho(true);
    const std::string longLine = "Scene: " + std::string(6000, 'x') + " is refused";
    Log::Info("DataManager: saved the settings to /data/GameData.xml");
    Log::Warning("Animator on 'Bear': no controller at 50% volume");  // no printf codes
    Log::Error(longLine);
    const int app = SDL_LOG_CATEGORY_APPLICATION;
    EXPECT_EQ(
        sdl.lines,
        (std::vector<SdlLine>{
            {app, SDL_LOG_PRIORITY_INFO, "DataManager: saved the settings to /data/GameData.xml"},
            {app, SDL_LOG_PRIORITY_WARN, "Animator on 'Bear': no controller at 50% volume"},
            {app, SDL_LOG_PRIORITY_ERROR, longLine}}));
}

TEST(DebugLogToSdl, NoEchoSendsNothingAndTheCaptureKeepsAll) {
    SdlLogCapture sdl;
    Log::SetEcho(false);
    Log::TakeLines();
    Log::Warning("quiet");
    EXPECT_TRUE(sdl.lines.empty());
    EXPECT_EQ(Log::TakeLines(),
              (std::vector<engine::LogLine>{{engine::LogLevel::Warning, "quiet"}}));
}

}  // namespace
