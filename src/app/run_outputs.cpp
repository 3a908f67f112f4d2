/*
 * Guards, opens and settles the output files of one run. Refusal compares the chosen paths with
 * the run's inputs and with each other before anything is created; Open then makes the trace and
 * the log, the run writes to their streams, and Finish closes them and has DrawMaps read the trace
 * back. Finish must come after the last write, because the maps are drawn from the closed file.
 * The options and the game are held by reference and must outlive the object.
 */
#include "app/run_outputs.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "app/scene_track_chain.h"
#include "report/map_drawing.h"
#include "report/run_trace.h"
#include "report/scene_maps.h"

namespace gw {

namespace {

// The text ends in its own newline, so callers print it as it is.
std::string CannotWrite(std::string_view what, const std::string& file, const std::string& reason) {
    return fmt::format("grimwalk: cannot write the {} '{}': {}\n", what, file, reason);
}

// The log is appended to, never replaced, so a device or a FIFO may take it.
std::unique_ptr<FileOutputBuffer> OpenLog(const std::string& file, std::string& error) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);  // else opening tells why
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FileOutputBuffer>(fd);
}

}  // namespace

RunOutputs::RunOutputs(const RunOptions& options, const GameConfig& game) : options_(options), game_(game) {}

std::vector<NamedFile> RunOutputs::Inputs() const {
    std::vector<NamedFile> inputs{{options_.game, "the game file"}};
    if (!options_.settings.empty()) inputs.push_back({options_.settings, "the settings file"});
    for (size_t i = 0; i < game_.scenes.size(); ++i)
        inputs.push_back({game_.SceneFile(int(i)), "a scene file of the game"});
    if (!options_.input.empty()) inputs.push_back({options_.input, "the input track"});
    // Without a tracks folder the loop runs over an empty list and no track is named.
    for (const std::string& scene : options_.tracks.empty() ? std::vector<std::string>{} : game_.scenes)
        inputs.push_back({SceneTrackFile(options_.tracks, scene), "an input track"});
    return inputs;
}

std::string RunOutputs::Refusal() const {
    std::vector<NamedFile> named = Inputs();
    const std::string mapFile =
        NamesMapFolder(options_.map) ? "" : options_.map;  // a folder's are told later
    const struct {
        // A reference: the map's entry needs mapFile to live as long as this table.
        const std::string& file;
        std::string_view what;
        bool devicesAllowed;
    } outputs[] = {{options_.trace, "trace file", false},
                   {mapFile, "map", false},
                   {options_.log, "log file", true},
                   {options_.screenshot, "screenshot", false}};
    for (const auto& output : outputs) {
        if (output.file.empty()) continue;
        if (const std::string refusal = OutputRefusal(output.file, named, output.devicesAllowed);
            !refusal.empty())
            return CannotWrite(output.what, output.file, refusal);
        // An accepted output joins the taken names: with one path given for both trace and log,
        // the trace passes and the log is then checked against "the trace file".
        named.push_back({output.file, fmt::format("the {}", output.what)});
    }
    return {};
}

std::string RunOutputs::Open() {
    std::string reason;
    if (!options_.trace.empty()) {
        trace_ = OutputFile::Beside(options_.trace, reason);
        if (!trace_) return CannotWrite("trace file", options_.trace, reason);
    } else if (!options_.map.empty()) {
        trace_ = OutputFile::Scratch(reason);
        if (!trace_)
            return fmt::format("grimwalk: cannot make a scratch file for the map's trace: {}\n", reason);
    }
    if (!options_.log.empty()) {
        logBuffer_ = OpenLog(options_.log, reason);
        if (!logBuffer_) return CannotWrite("log file", options_.log, reason);
        log_.emplace(logBuffer_.get());
    }
    return {};
}

int RunOutputs::Finish(int played, int status, std::ostream& err) {
    std::string reason;
    if (logBuffer_) {
        log_->flush();
        if (const int failed = logBuffer_->Close(); failed != 0) {
            err << CannotWrite("log file", options_.log, std::strerror(failed));
            // A log that fails to close raises 0 to 1 but leaves a 2 as it is.
            status = std::max(status, 1);
        }
    }
    // With played at 2 the trace is not committed; the OutputFile's destructor removes the
    // temporary file.
    if (trace_ && played != 2) {
        // Commit closes the file and renames it to its target. A scratch trace has no target, so
        // it is only closed, which flushes it for DrawMaps.
        const bool kept = options_.trace.empty() ? trace_->Close(reason) : trace_->Commit(reason);
        if (!kept) {
            err << (options_.trace.empty()
                        ? fmt::format("grimwalk: cannot write the map's trace: {}\n", reason)
                        : CannotWrite("trace file", options_.trace, reason));
            return 1;
        }
    }
    // This tests played, not status: a scene that played gets its maps even when the status is
    // already 1.
    if (played != 0 || options_.map.empty()) return status;
    // One that cannot be drawn fails the run after the fact: the trace is there all the same.
    return DrawMaps(err) ? status : 1;
}

bool RunOutputs::DrawMaps(std::ostream& err) {
    // Commit has renamed the temporary file by now, so a named trace is read from its target.
    const std::filesystem::path written =
        options_.trace.empty() ? trace_->Temporary() : std::filesystem::path(options_.trace);
    std::string reason;
    if (NamesMapFolder(options_.map)) {
        std::vector<RunTrace> parts;
        std::vector<std::filesystem::path> maps;
        // Refusal passed over a map folder, so the names its files must not take are gathered
        // here.
        std::vector<NamedFile> named = Inputs();
        named.push_back({written, "the trace file"});
        if (!options_.log.empty()) named.push_back({options_.log, "the log file"});
        if (ReadRunTraceParts(written, parts, reason) &&
            DrawSceneMaps(parts, options_.map, named, maps, reason))
            return true;
    } else {
        RunTrace run;
        if (ReadRunTrace(written, run, reason) && DrawMap(run, options_.map, reason)) return true;
    }
    // Whichever step failed has set the reason; a failed read skips the drawing.
    err << reason << '\n';
    return false;
}

}  // namespace gw
