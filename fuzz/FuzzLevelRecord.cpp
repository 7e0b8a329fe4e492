// A level record as a level file, an episode or a download carries it: read, then judged by the
// rules of every level. Whatever the text, the reader and the rules end with an answer.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "board/FieldAssistant.h"
#include "board/LevelRules.h"
#include "tools/levels/LevelRecord.h"
#include "tools/levels/Validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded()) return 0;
    LevelRecordRead game = FieldAssistant::JsonToLevelProfile(record);
    if (game.profile) {
        LevelRules::Check(*game.profile);
        LevelRules::FirstBreachText(*game.profile);
    }
    LevelReading tool = ReadLevelRecord(record);
    if (tool.level) ValidateLevel(*tool.level, 1);
    return 0;
}
