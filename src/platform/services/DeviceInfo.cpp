/*
 * Asks the running kernel through uname and falls back to "Unknown" when that call fails.
 */
#include "platform/services/DeviceInfo.h"

#include <sys/utsname.h>

std::string DeviceInfo::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::Model() {
    utsname name{};
    return uname(&name) == 0 ? name.machine : "Unknown";
}
