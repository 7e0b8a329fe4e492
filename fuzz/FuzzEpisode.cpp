// An episode text as the cache and the content server hold it, plain or compressed: read by the
// game (every level held to the rules) and checked by the level tool.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/FieldAssistant.h"
#include "tools/levels/Validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int version = -1;
    FieldAssistant::ReadStoredEpisode(text, version);
    std::vector<Finding> findings;
    ValidateEpisode(text, 1, 1, findings);
    for (const Finding& finding : findings) FindingText(finding);
    return 0;
}
