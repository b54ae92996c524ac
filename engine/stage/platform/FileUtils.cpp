/*
 * Resolves asset names against one root and reads them from memory or disk. Both readers ask
 * `findVirtual` first and fall back to `readDiskFile`, so a virtual file wins even when no such
 * file exists on disk. Virtual files are stored and looked up through the same `virtualKey`, which
 * is what makes different spellings of a name meet. Paths handed to the disk are joined but not
 * normalized.
 */
#include "stage/platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr const char* kTag = "files";

bool isAbsolute(const std::string& name) {
    return !name.empty() && name.front() == '/';
}

// Stops at one character so that the root "/" survives.
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string normalized(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileUtils& FileUtils::get() {
    return LazySingleton<FileUtils>::get();
}

void FileUtils::reset() {
    get() = FileUtils();  // in place, so references taken before stay valid
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = withoutTrailingSlashes(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolute(name) || assetRoot_.empty()) return name;
    // Joining in the general way would give two leading slashes here.
    if (assetRoot_ == "/") return "/" + name;
    return assetRoot_ + "/" + name;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name,
                                                const std::string& relativeTo) const {
    if (isAbsolute(name)) return name;
    // Only the text up to the last slash counts: "bg.png" relative to "ui/menu.xml" gives
    // "ui/bg.png". Without a slash there is no folder to add, and the name is returned alone.
    const std::size_t slash = relativeTo.rfind('/');
    if (slash == std::string::npos) return name;
    return relativeTo.substr(0, slash + 1) + name;
}

// With the root "/game/assets", "a/../b.xml" becomes "/game/assets/b.xml" and then the key
// "b.xml". A path outside the root keeps its full normalized form as its key.
std::string FileUtils::virtualKey(const std::string& name) const {
    std::string key = normalized(fullPathForFilename(name));
    if (assetRoot_.empty()) return key;
    // The root is normalized like the key; otherwise a root such as "./data" would not match a key
    // starting with "data/".
    const std::string root = withoutTrailingSlashes(normalized(assetRoot_));
    const std::string prefix = root == "/" ? root : root + "/";
    // The prefix ends in a slash, so "/game/assets2/x" is not taken for a file under
    // "/game/assets". The size test keeps the key from becoming empty.
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
        return key.substr(prefix.size());
    return key;
}

// The result points into the map, so it is valid only until that entry is removed.
const std::string* FileUtils::findVirtual(const std::string& name) const {
    if (virtualFiles_.empty() || name.empty()) return nullptr;
    auto it = virtualFiles_.find(virtualKey(name));
    return it == virtualFiles_.end() ? nullptr : &it->second;
}

void FileUtils::addVirtualFile(const std::string& name, std::string contents) {
    if (name.empty()) {
        STAGE_LOG_WARN(kTag, "a virtual file needs a name; ignored");
        return;
    }
    // Replaces an earlier file with the same key. An absolute name is cut by the root in force
    // now, so set the root before adding files by absolute path.
    virtualFiles_[virtualKey(name)] = std::move(contents);
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    if (findVirtual(name)) return true;
    // With an error code, a failing lookup returns false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(fullPathForFilename(name), error);
}

bool FileUtils::readDiskFile(const std::string& name, std::string& contents) const {
    contents.clear();
    if (name.empty()) {
        STAGE_LOG_WARN(kTag, "cannot read a file with an empty name");
        return false;
    }
    const std::string path = fullPathForFilename(name);
    std::error_code error;
    // Checked before opening, because on POSIX systems `fopen` can succeed on a folder and fail
    // only when reading.
    if (!std::filesystem::is_regular_file(path, error)) {
        STAGE_LOG_WARN(kTag, "cannot read '%s': missing or not a file", path.c_str());
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        STAGE_LOG_WARN(kTag, "cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[16 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents.append(buffer, got);
    // `fread` returns 0 both at the end and on an error; only `ferror` tells them apart. The part
    // already read is dropped, so callers never get half a file.
    if (std::ferror(file.get())) {
        STAGE_LOG_WARN(kTag, "cannot read '%s': %s", path.c_str(), std::strerror(errno));
        contents.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    if (const std::string* contents = findVirtual(name)) return *contents;
    std::string contents;
    readDiskFile(name, contents);
    return contents;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    if (const std::string* contents = findVirtual(name)) return {contents->begin(), contents->end()};
    std::string contents;
    if (!readDiskFile(name, contents)) return {};
    return {contents.begin(), contents.end()};
}

}  // namespace stage
