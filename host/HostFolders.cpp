/*
 * Answers for each folder with a message ready to print, or "" when nothing is wrong. The asset
 * check only reads; the data check creates the folder, looks at what stands at the store's path,
 * then writes and removes a probe file.
 */
#include "HostFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

namespace {

namespace fs = std::filesystem;

// The store writes a temporary file beside its file and renames it over; a probe
// of our own name tries the same folder without touching the store's files.
std::string probeWrite(const fs::path& folder) {
    const fs::path probe = folder / (".game-host-write-check-" + std::to_string(::getpid()));
    // O_EXCL refuses a name that already exists, so the probe never opens or empties someone
    // else's file.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    // One real byte, since a full disk can still let an empty file be created.
    const bool written = ::write(fd, "x", 1) == 1;
    // Kept now because close and unlink may overwrite errno.
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return std::strerror(writeErrno);
    return "";
}

}  // namespace

std::string assetFolderProblem(const std::string& dir) {
    std::error_code error;
    const fs::file_status status = fs::status(dir, error);
    // Tested before `error`, which may be set for a missing path too and would give the vaguer
    // message.
    if (status.type() == fs::file_type::not_found) return "asset folder " + dir + " does not exist";
    if (error) return "asset folder " + dir + " cannot be read: " + error.message();
    if (status.type() != fs::file_type::directory) return "asset folder " + dir + " is not a folder";
    fs::directory_iterator entries(dir, error);
    if (error) return "asset folder " + dir + " cannot be read: " + error.message();
    if (entries == fs::directory_iterator()) return "asset folder " + dir + " is empty";
    return "";
}

std::string dataFolderProblem(const std::string& dir, const std::string& storeName) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return "data folder " + dir + " cannot be created: " + error.message();
    if (!fs::is_directory(dir, error)) return "data folder " + dir + " is not a folder";
    const fs::path store = fs::path(dir) / storeName;
    // A missing store is fine, as on a first run; a folder of that name would block the rename.
    const fs::file_status status = fs::status(store, error);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        return "data folder " + dir + " cannot be written: " + storeName + " there is not a file";
    if (std::string problem = probeWrite(dir); !problem.empty())
        return "data folder " + dir + " cannot be written: " + problem;
    return "";
}

}  // namespace host
