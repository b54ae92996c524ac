/*
 * Both helpers change something outside the test in their constructor and undo it in their
 * destructor, so the clean-up also happens when an ASSERT leaves a test early. Captures have to
 * end in the reverse order of their start, because each puts back the sink it found.
 */
#pragma once
// Shared by the platform tests: a temporary folder removed afterwards, and a log
// capture that keeps the lines a test provokes off stderr.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stage/base/Log.h"

namespace stage::testing {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs this writable string; the
        // finished name is then read from the same buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken permissions away from the folder, which would stop its removal.
        // Errors go into ignored, since a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& contents) const {
        const std::filesystem::path target = path_ / name;
        std::filesystem::create_directories(target.parent_path());
        // Binary mode keeps "\r\n" and NUL bytes exactly as given, and trunc replaces an earlier
        // file of that name.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, so use exists() to tell it from
        // an empty one.
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        // The sink holds this, so the object has to stay at its address while it is installed;
        // deleting the copy operations also rules out moves.
        previous_ = setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
            lines_.push_back({level, tag, text});
        });
    }
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines at warning level or above.
    std::vector<LogLine> problems() const {
        // Builds a new list on each call, so a result that was stored stays as it was after
        // clear().
        std::vector<LogLine> found;
        for (const LogLine& line : lines_)
            if (line.level >= LogLevel::Warning) found.push_back(line);
        return found;
    }
    // Searches lines of every level, unlike problems().
    bool anyContains(const std::string& part) const {
        for (const LogLine& line : lines_)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    void clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<LogLine> lines_;
};

}  // namespace stage::testing
