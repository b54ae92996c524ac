#pragma once
// Shared by the fuzz targets: a quiet log, a scratch folder on a fast file
// system, and a check that turns a broken promise of a parser into a finding.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "stage/base/Log.h"

// A finding like a crash: libFuzzer keeps the input that broke the promise.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Counts the problems the code under test logs, and prints nothing: formatting
// the lines still runs, so a bad format argument is still found.
class QuietLog {
public:
    QuietLog() {
        stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string&) {
            if (level >= stage::LogLevel::Warning) ++problems_;
        });
    }
    int problems() const { return problems_; }
    void clear() { problems_ = 0; }

private:
    int problems_ = 0;
};

// A folder of this process, in memory where the machine offers one, since some
// targets write and flush a file for every input.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::filesystem::path shm("/dev/shm");
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        path_ = base / ("runner-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_, error);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, std::string_view contents) const {
        std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << contents;
    }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
