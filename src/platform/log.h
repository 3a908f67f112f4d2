#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Debug comes last, so that the game's own log types (information, warning, error) convert by number.
// Debug lines explain what the engine did not do, for scene authors.
enum class LogLevel { Information, Warning, Error, Debug };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Information;
    std::string text;
};

// The engine log: every line goes to each sink in the order they were added.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = int;

    void Info(std::string_view text) { Write(LogLevel::Information, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Write(LogLevel level, std::string_view text);
    // The prefix and the parts joined: a line built only once it is known to be written, as switchable
    // logs want.
    void Write(LogLevel level, std::string_view prefix, std::initializer_list<std::string_view> parts);

    SinkId AddSink(Sink sink);
    void RemoveSink(SinkId id);

  private:
    struct Entry {
        SinkId id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    SinkId nextId_ = 1;
};

// Keeps every line written while it lives; tests read it.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

  private:
    Log& log_;
    Log::SinkId id_;
    std::vector<LogEntry> entries_;
};

}  // namespace gw
