#include "FuzzScratch.h"
#include "game/save/PersistentData.h"

#include <cstddef>
#include <cstdint>

using namespace clawline;

// Whatever the save file holds, the reader gives a record or an error; a record it gives is
// sound, so writing it and reading it back yields the same record with no problem at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::filesystem::path path = FuzzScratch::Write(PersistentData::FILE_NAME, data, size);
    Result<PlayerData> record = PersistentData::ReadFile(path.string());
    if (!record) return 0;
    std::string text = PersistentData::ToJsonText(record.Value());
    std::filesystem::path again = FuzzScratch::Write(
        "again.Data", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    Result<PlayerData> reread = PersistentData::ReadFile(again.string());
    FuzzScratch::Check(reread.IsOk(), "a record the reader gave does not read back cleanly");
    FuzzScratch::Check(PersistentData::ToJsonText(reread.Value()) == text,
                       "a record the reader gave changes when read back");
    return 0;
}
