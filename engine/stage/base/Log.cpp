/*
 * Formats printf-style messages and passes each to one replaceable sink, at first a stderr writer.
 * The sink and its mutex share a slot made on first use. Logging copies the sink under that mutex
 * and calls the copy.
 */
#include "stage/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace stage {
namespace {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void writeToStderr(LogLevel level, const std::string& tag, const std::string& text) {
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag.c_str(), text.c_str());
}

struct SinkSlot {
    std::mutex mutex;
    LogSink sink = writeToStderr;
};

SinkSlot& slot() {
    static auto* s = new SinkSlot();  // outlives every static that might log at exit
    return *s;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring consumes a va_list, so it works on a copy and leaves `args` for the pass that
    // writes.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return {};
    // The extra char holds the terminator: "abc" measures 3 and needs 4.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

void logMessage(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt ? fmt : "", args);
    va_end(args);

    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(slot().mutex);
        sink = slot().sink;
    }
    // Called outside the lock so that a sink may log or replace itself.
    sink(level, tag ? tag : "", text);
}

// A thread that has already copied the old sink may still call it after this returns, so what that
// sink uses must outlive the swap.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(slot().mutex);
    LogSink previous = std::move(slot().sink);
    slot().sink = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

}  // namespace stage
