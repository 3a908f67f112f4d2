/*
 * Hands each log line to the registered sinks and offers a capture that records lines for later
 * queries. A LogCapture adds itself as a sink when built and removes itself when destroyed, so the
 * log must outlive it.
 */
#include "platform/log.h"

#include <algorithm>

namespace gw {

// Joins the pieces first, so that a sink gets one call with the whole line.
void Log::Write(LogLevel level, std::string_view prefix, std::initializer_list<std::string_view> parts) {
    std::string line(prefix);
    for (const std::string_view part : parts)
        line += part;
    Write(level, line);
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "information";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Debug:
            return "debug";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    for (size_t i = 0; i < sinks_.size(); ++i)
        sinks_[i].sink(level, text);
}

Log::SinkId Log::AddSink(Sink sink) {
    // Removal goes by id and not by position, because erasing one entry shifts those behind it.
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::RemoveSink(SinkId id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

// The sink keeps this object's address, so the capture must stay where it was built.
LogCapture::LogCapture(Log& log)
    : log_(log), id_(log.AddSink([this](LogLevel level, std::string_view text) {
          // The text is copied because the view may point into a string that lives only as long as
          // the Write call.
          entries_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    log_.RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    for (const LogEntry& e : entries_)
        lines.push_back(e.text);
    return lines;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogEntry& e : entries_) {
        if (e.level == level) lines.push_back(e.text);
    }
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    // Compares whole lines; a part of a line does not count as a match.
    return std::any_of(entries_.begin(), entries_.end(),
                       [text](const LogEntry& e) { return e.text == text; });
}

}  // namespace gw
