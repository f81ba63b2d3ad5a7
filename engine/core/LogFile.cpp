#include "engine/core/LogFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>

namespace engine {

// Passes lines on to the file, holding back copies of the last one and noting
// how many there were when the run ends: at another line or at the close. The
// note is the file's own line; standard error and the capture keep every copy.
class LogFolding final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit LogFolding(std::shared_ptr<spdlog::sinks::sink> target) : file(std::move(target)) {}

    void EndRun() {
        if (repeats == 0) return;
        std::string note =
            fmt::format("... repeated {} {}", repeats, repeats == 1 ? "time" : "times");
        repeats = 0;
        Pass(spdlog::details::log_msg({}, spdlog::level::info, note));
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string_view line(msg.payload.data(), msg.payload.size());
        if (hasLastLine && line == lastLine) {
            ++repeats;
            return;
        }
        EndRun();
        Pass(msg);
        lastLine.assign(line);
        hasLastLine = true;
    }
    void flush_() override { file->flush(); }

  private:
    // Flushed per line: the file is what is left to read after a crash.
    void Pass(const spdlog::details::log_msg& msg) {
        file->log(msg);
        file->flush();
    }

    std::shared_ptr<spdlog::sinks::sink> file;
    std::string lastLine;
    bool hasLastLine = false;
    size_t repeats = 0;  ///< copies of lastLine held back since it was written
};

LogFile::LogFile(std::string path, size_t rotateBytes) : filePath(std::move(path)) {
    // spdlog would make the missing folders; a data folder that is not there
    // is the caller's fault to report, not a tree to grow.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return;
    try {
        // One previous file; the size counts what earlier runs left, and a
        // line that would take the file past it starts a fresh one (a single
        // line longer than that gets a file of its own).
        auto file =
            std::make_shared<spdlog::sinks::rotating_file_sink_st>(filePath, rotateBytes, 1);
        file->set_formatter(std::make_unique<spdlog::pattern_formatter>(
            "%v", spdlog::pattern_time_type::local, "\n"));
        sink = std::make_shared<LogFolding>(std::move(file));
    } catch (const spdlog::spdlog_ex&) {
        sink.reset();
    }
}

LogFile::~LogFile() {
    Close();
}

std::string LogFile::PreviousPath(const std::string& path) {
    return spdlog::sinks::rotating_file_sink_st::calc_filename(path, 1);
}

void LogFile::Write(std::string_view line) {
    if (!sink) return;
    try {
        sink->log(spdlog::details::log_msg({}, spdlog::level::info, line));
    } catch (const spdlog::spdlog_ex&) {
        // The old file could not be kept: spdlog has started the file afresh
        // anyway, as losing old lines beats a file that grows without end.
    }
}

void LogFile::Close() {
    if (!sink) return;
    try {
        sink->EndRun();
    } catch (const spdlog::spdlog_ex&) {
    }
    sink.reset();
}

}  // namespace engine
