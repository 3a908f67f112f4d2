#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "platform/log.h"

namespace gw {

// The names of the LogType each game class with switchable logs declares beside its ShowDebugLog.
inline constexpr std::array<std::string_view, 3> kLogTypeNames{"Message", "Warning", "Error"};

// One switchable line: a message only while its component shows logs, a warning or an error always.
// The parts are joined only when the line is written.
template <class LogType>
void WriteSwitchableLog(Log& log, bool showLogs, std::string_view tag,
                        std::initializer_list<std::string_view> parts, LogType logType) {
    static_assert(int(LogType::Message) == int(LogLevel::Information) &&
                      int(LogType::Warning) == int(LogLevel::Warning) &&
                      int(LogType::Error) == int(LogLevel::Error),
                  "a LogType converts to the log's levels by number");
    if (logType == LogType::Message && !showLogs) return;
    log.Write(LogLevel(int(logType)), tag, parts);
}

}  // namespace gw
