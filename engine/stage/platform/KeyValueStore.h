#pragma once
// The persistent key-value store that holds the player's progress between runs.
//
// The file is text a person can read: one `key=value` line per entry, sorted by
// key, with backslash escapes (\\ \n \r \t \xHH) for line breaks, control bytes
// and bytes that are not UTF-8, and \= for a separator inside a key (a value runs
// to the end of its line, so a Base64 value reads as it is). `flush` replaces the file
// atomically (temporary file, fsync, rename), so a crash leaves the old or the
// new file. A damaged file keeps its well-formed lines, the rest is logged, and
// the original is kept as "<file>.damaged" before anything overwrites it. A last
// line without its newline was cut short: it is damage too, and dropped.

#include <cstddef>
#include <map>
#include <string>

namespace stage {

class KeyValueStore {
public:
    static KeyValueStore& get();
    // Back to an empty in-memory store.
    static void reset();

    // Reads the file; a missing file is an empty store. Unflushed changes of the
    // previous store are dropped.
    void openFile(const std::string& path);
    // An empty store that never touches a file.
    void useMemory();
    bool isInMemory() const { return path_.empty(); }
    const std::string& filePath() const { return path_; }

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }

    // Writes the whole store when anything changed since the file was read or last
    // written; failures are logged, never reported to the caller.
    void flush();

    // For damage that only a reader of the values sees (a well-formed line whose
    // value the game never writes): the file as it was read is kept as
    // "<file>.damaged", like a file with broken lines, at most once per load
    // (a copy that could not be written is tried again). Returns what became of
    // the copy, for the caller's log line.
    std::string keepDamagedCopy();

private:
    std::string path_;
    std::map<std::string, std::string> entries_;
    bool unsaved_ = false;
    // The file as read, so a copy made after later flushes still holds the original.
    std::string readText_;
    // Whether this load already set the file aside: a copy written, or the
    // unreadable file moved. A failed attempt leaves it false, to be tried again.
    bool setAside_ = false;
};

}  // namespace stage
