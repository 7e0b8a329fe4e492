#pragma once

// --trace: one JSON line on stdout for every page shown, {"frame":F,"page":"Name"}, and for every
// level start and end, {"frame":F,"level":N,"start":true} and {"frame":F,"level":N,"result":"win"}.
// Called once the scene is built, before its first frame.
void TraceRun();
