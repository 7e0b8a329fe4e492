#pragma once
#include <memory>

class SandboxAdNetwork;

// The desktop's test advertisement: a full-screen page over everything, clearly labelled as a
// sandbox, that shows while the sandbox ad network plays an ad, counts down and can be closed early.
void BuildSandboxAdScreen(std::shared_ptr<SandboxAdNetwork> network);
