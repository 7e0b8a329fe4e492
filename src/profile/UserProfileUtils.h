#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "profile/UserProfile.h"

// Moves the profile between memory and the preference store.
class UserProfileUtils {
public:
    // A profile built from the stored keys. Absent keys keep the new-profile values; so does a
    // field whose stored text does not parse, and the other fields are still read.
    static UserProfile ReadProfileFromDevice();
    // Stores every field and flushes the store. lastSave becomes now; its earlier value is what
    // this save stores.
    static void WriteProfileOnDevice(UserProfile& profile);
    // A stored JSON number as a 32-bit int: integers in range as they are, floating values rounded
    // to the nearest (ties to even); none for anything else.
    static std::optional<int> ToInt(const nlohmann::json& value);
};
