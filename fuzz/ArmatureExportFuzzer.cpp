// Armature exports: the JSON read into plain armature data on the loader thread's path.

#include "FuzzSupport.h"
#include "stage/skeletal/ArmatureExportReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = stage::ArmatureExportReader::read(fuzz::text(data, size), "armature/fuzz.ExportJson");
    FUZZ_CHECK(result.data.has_value() || !result.error.empty());
    return 0;
}
