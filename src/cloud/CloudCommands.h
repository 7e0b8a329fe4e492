#pragma once
#include <string>

#include "cloud/CloudClient.h"

// The cloud transfer for players without a window and for tests: each waits for the server (at
// most a few time-outs), prints one JSON line on success and returns the exit status: 0, or 1 with
// the reason on stderr.
int RunCloudLink(const CloudClient::Options& options);
// The flag itself is the player's confirmation: this device's progress is replaced.
int RunCloudClaim(const CloudClient::Options& options, const std::string& code);
