#include "stage/platform/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr const char* kTag = "store";

// Whether a damaged or unreadable file was set aside, and what became of it for the log line.
struct AsideOutcome {
    bool done;
    std::string said;
};

// ---- text format -------------------------------------------------------------

// Length of the well-formed UTF-8 sequence starting at text[i], 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

bool isRawControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void appendHexEscape(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

// Everything that could break a line, the separator (in keys; a value runs to the
// end of its line, so its '=' stay as they are), or a reader's terminal is escaped;
// readable UTF-8 text stays as it is.
std::string escaped(std::string_view text, bool isKey) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                appendHexEscape(out, c);
                ++i;
                continue;
            }
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += isKey ? "\\=" : "=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (isRawControl(c)) {
                    appendHexEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// False for anything the writer never produces: a raw control byte, broken UTF-8,
// an unknown or cut escape.
bool unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isRawControl(c)) return false;
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) return false;
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        if (c != '\\') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) return false;
        const char code = text[i + 1];
        i += 2;
        switch (code) {
            case '\\':
                out += '\\';
                break;
            case '=':
                out += '=';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                if (i + 2 > text.size()) return false;
                const int high = hexValue(text[i]);
                const int low = hexValue(text[i + 1]);
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// The first '=' that is not escaped; npos when the line has none.
std::size_t separatorOf(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '=') return i;
    }
    return std::string_view::npos;
}

bool parseLine(std::string_view line, std::string& key, std::string& value) {
    const std::size_t separator = separatorOf(line);
    if (separator == std::string_view::npos) return false;
    return unescaped(line.substr(0, separator), key) && unescaped(line.substr(separator + 1), value);
}

struct ParsedStore {
    std::map<std::string, std::string> entries;
    std::size_t lines = 0;
    std::size_t damagedLines = 0;
    std::size_t firstDamagedLine = 0;  // 1-based
    bool lastLineCut = false;
};

ParsedStore parseStore(std::string_view text) {
    ParsedStore parsed;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // The writer ends every line with a newline, so a last line without one was
        // cut short (a full disk, a copy stopped half-way): what it holds may be a
        // prefix of the value ("MTAw" of "MTAwMA=="), so it is dropped, not read.
        if (end == std::string_view::npos) {
            ++parsed.lines;
            parsed.lastLineCut = true;
            if (parsed.damagedLines++ == 0) parsed.firstDamagedLine = lineNumber;
            break;
        }
        // A hand edit may leave CRLF endings; the writer escapes every '\r' it stores.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        ++parsed.lines;
        std::string key, value;
        if (parseLine(line, key, value)) {
            parsed.entries[std::move(key)] = std::move(value);
            continue;
        }
        if (parsed.damagedLines++ == 0) parsed.firstDamagedLine = lineNumber;
    }
    return parsed;
}

std::string serializeStore(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        text += escaped(key, true);
        text += '=';
        text += escaped(value, false);
        text += '\n';
    }
    return text;
}

// ---- files -------------------------------------------------------------------

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome readWholeFile(const std::string& path, std::string& contents, std::string& problem) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return ReadOutcome::Missing;
    if (error) {
        problem = error.message();
        return ReadOutcome::Failed;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        problem = "not a regular file";
        return ReadOutcome::Failed;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        problem = std::strerror(errno);
        return ReadOutcome::Failed;
    }
    char buffer[16 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents.append(buffer, got);
    if (std::ferror(file.get())) {
        problem = std::strerror(errno);
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a failure here still leaves a whole file, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary file in the same folder, flushed to the disk, then renamed over the
// old file: a crash at any moment leaves either the old or the new file.
bool replaceFileAtomically(const std::string& path, std::string_view contents, std::string& problem) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            problem = "cannot create folder '" + folder.string() + "': " + error.message();
            return false;
        }
    }
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create '" + temporary + "': " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        problem = "cannot write '" + temporary + "': " + std::strerror(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = "cannot replace '" + path + "': " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

// The writer never produces a damaged file, so one is a person's edit or a failing
// disk; keeping a copy of what was read before the next flush replaces the file
// leaves the progress recoverable.
AsideOutcome writeDamagedCopy(const std::string& path, std::string_view contents) {
    const std::string copy = path + ".damaged";
    std::string problem;
    if (!replaceFileAtomically(copy, contents, problem)) return {false, "no copy kept (" + problem + ")"};
    return {true, "the original is kept as '" + copy + "'"};
}

// A file that cannot even be read cannot be copied; moving it aside keeps the next
// flush from replacing it. Anything but a regular file is left alone (flush then fails, logged).
AsideOutcome setUnreadableAside(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {false, "left in place"};
    const std::string aside = path + ".damaged";
    std::filesystem::rename(path, aside, error);
    if (error) return {false, "not moved aside (" + error.message() + ")"};
    return {true, "moved aside to '" + aside + "'"};
}

}  // namespace

KeyValueStore& KeyValueStore::get() {
    return LazySingleton<KeyValueStore>::get();
}

void KeyValueStore::reset() {
    get().useMemory();
}

void KeyValueStore::useMemory() {
    path_.clear();
    entries_.clear();
    unsaved_ = false;
    readText_.clear();
    setAside_ = false;
}

void KeyValueStore::openFile(const std::string& path) {
    useMemory();
    if (path.empty()) {
        STAGE_LOG_WARN(kTag, "no store file given; progress stays in memory");
        return;
    }
    path_ = path;
    // Until a clean file is known to be on disk, the next flush must write one.
    unsaved_ = true;
    std::string contents, problem;
    switch (readWholeFile(path, contents, problem)) {
        case ReadOutcome::Missing:
            STAGE_LOG_INFO(kTag, "store '%s' does not exist yet; starting empty", path.c_str());
            return;
        case ReadOutcome::Failed: {
            const AsideOutcome aside = setUnreadableAside(path);
            setAside_ = aside.done;
            STAGE_LOG_ERROR(kTag, "store '%s' cannot be read (%s); read as empty, %s", path.c_str(),
                            problem.c_str(), aside.said.c_str());
            return;
        }
        case ReadOutcome::Read:
            break;
    }
    ParsedStore parsed = parseStore(contents);
    entries_ = std::move(parsed.entries);
    readText_ = std::move(contents);
    if (parsed.damagedLines == 0) {
        unsaved_ = false;
        return;
    }
    const AsideOutcome copy = writeDamagedCopy(path, readText_);
    setAside_ = copy.done;
    STAGE_LOG_ERROR(kTag,
                    "store '%s' is damaged: %zu of %zu lines unreadable (first at line %zu%s); kept %zu "
                    "entries, %s",
                    path.c_str(), parsed.damagedLines, parsed.lines, parsed.firstDamagedLine,
                    parsed.lastLineCut ? ", the last line cut short" : "", entries_.size(),
                    copy.said.c_str());
}

std::string KeyValueStore::keepDamagedCopy() {
    if (path_.empty()) return "the store is in memory, no copy kept";
    if (setAside_) return "the original is already set aside as '" + path_ + ".damaged'";
    if (readText_.empty()) return "no file was read, no copy kept";
    // A copy that could not be written is tried again at the next call.
    AsideOutcome copy = writeDamagedCopy(path_, readText_);
    setAside_ = copy.done;
    return std::move(copy.said);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? fallback : it->second;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    auto [it, added] = entries_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    unsaved_ = true;
}

void KeyValueStore::flush() {
    // The game flushes once per saved value, often with nothing new; each write costs an fsync.
    if (path_.empty() || !unsaved_) return;
    std::string problem;
    if (!replaceFileAtomically(path_, serializeStore(entries_), problem)) {
        STAGE_LOG_ERROR(kTag, "store not saved: %s", problem.c_str());
        return;
    }
    unsaved_ = false;
}

}  // namespace stage
