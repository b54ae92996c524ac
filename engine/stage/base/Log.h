#pragma once
// The log: one line per message with a level and a tag. The desktop host prints
// warnings and errors on its timeline; on Android the lines go to the system log.

#include <functional>
#include <string>

namespace stage {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& text)>;

// printf-style; the line is passed to the sink without a trailing newline.
void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces the sink (null restores the default, which writes to stderr). Returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace stage

#define STAGE_LOG_DEBUG(tag, ...) ::stage::logMessage(::stage::LogLevel::Debug, tag, __VA_ARGS__)
#define STAGE_LOG_INFO(tag, ...) ::stage::logMessage(::stage::LogLevel::Info, tag, __VA_ARGS__)
#define STAGE_LOG_WARN(tag, ...) ::stage::logMessage(::stage::LogLevel::Warning, tag, __VA_ARGS__)
#define STAGE_LOG_ERROR(tag, ...) ::stage::logMessage(::stage::LogLevel::Error, tag, __VA_ARGS__)
