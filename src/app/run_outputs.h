#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "engine/files/game_config.h"
#include "report/file_output_buffer.h"
#include "report/output_file.h"
#include "report/output_target.h"

namespace gw {

// The files a run writes. Each is looked at before the run, so that none replaces what the run reads or
// another output; the trace (or a scratch trace when only a map is wanted) is written beside its target
// and kept whole or not at all; the log is appended to; the maps are drawn from the trace after the run.
class RunOutputs {
  public:
    RunOutputs(const RunOptions& options, const GameConfig& game);

    // The line to print (status 2) for the first output that is refused; empty when all may be written.
    std::string Refusal() const;
    // Opens the trace and the log; the line to print (status 2) when one cannot be opened.
    std::string Open();

    std::ostream* Trace() { return trace_ ? &trace_->Stream() : nullptr; }
    std::ostream* Log() { return log_ ? &*log_ : nullptr; }

    // Once the world is gone, with the run's status so far (`played` is the scene's own: 2 when it did
    // not load, which leaves a trace that replaces nothing): closes the log, keeps the trace and draws
    // the maps. The run's status, its failures told on err.
    int Finish(int played, int status, std::ostream& err);

  private:
    std::vector<NamedFile> Inputs() const;  // the files the run reads, which no output may replace
    bool DrawMaps(std::ostream& err);

    const RunOptions& options_;
    const GameConfig& game_;
    std::unique_ptr<OutputFile> trace_;
    std::unique_ptr<FileOutputBuffer> logBuffer_;  // outlives the world: objects may log while it closes
    std::optional<std::ostream> log_;
};

}  // namespace gw
