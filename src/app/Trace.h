#pragma once

// --trace: one JSON line on stdout for every page shown, {"frame":F,"page":"Name"}, and for every
// level start and end, {"frame":F,"level":N,"start":true} and {"frame":F,"level":N,"result":"win"},
// for every decoration quest bought, {"frame":F,"quest":N,"bought":true}, and for every room built
// on the Room page, {"frame":F,"room":"Room2"}.
// Called once the scene is built, before its first frame.
void TraceRun();
