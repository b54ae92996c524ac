#pragma once
// Reads an armature export (JSON, docs/asset-formats.md "Armature exports") into
// plain data. It touches no engine state, so the loader thread runs it; the
// caller logs what it reports on the game thread.

#include <optional>
#include <string>
#include <vector>

#include "stage/skeletal/ArmatureData.h"

namespace stage {

class ArmatureExportReader {
public:
    struct Result {
        // Empty when the file is unusable; `error` then says why.
        std::optional<ArmatureFileData> data;
        std::string error;
        // Parts that were skipped or defaulted; the rest of the file is still used.
        std::vector<std::string> warnings;
    };

    // `exportPath` is the export's asset name; its sheet lists resolve against its folder.
    static Result read(const std::string& json, const std::string& exportPath);
};

}  // namespace stage
