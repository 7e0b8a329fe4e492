#pragma once
#include <string>

// What analytics says about the machine.
namespace DeviceInfo {
std::string OperatingSystem();  // "Linux 6.1.0-18-amd64"
std::string Model();            // the machine's hardware name, "x86_64"
}  // namespace DeviceInfo
