#pragma once
// Where assets live and how they are read. Every asset name the game or the
// engine uses is resolved here, so tests can point the root at a fixture folder
// or replace single files with in-memory ones.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils& get();
    // Forgets the asset root and every virtual file.
    static void reset();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // Absolute paths are kept; relative ones resolve under the asset root.
    std::string fullPathForFilename(const std::string& name) const;
    // The folder of `relativeTo` joined with `name`; an absolute `name` is kept.
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo) const;

    bool isFileExist(const std::string& name) const;
    // The whole file; "" (logged) when it is missing or cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    // The whole file; empty (logged) when it is missing or cannot be read.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // A virtual file shadows the disk file of the same name. Names are matched
    // as relative asset names, so "a/b.xml" and "<root>/a/b.xml" are the same file.
    void addVirtualFile(const std::string& name, std::string contents);
    void clearVirtualFiles() { virtualFiles_.clear(); }

private:
    std::string virtualKey(const std::string& name) const;
    const std::string* findVirtual(const std::string& name) const;
    bool readDiskFile(const std::string& name, std::string& contents) const;

    std::string assetRoot_;
    std::map<std::string, std::string> virtualFiles_;
};

}  // namespace stage
