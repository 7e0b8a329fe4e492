#!/usr/bin/env bash
# scripts/check-layers on small trees: a layered one passes; an include up the layers (a cycle has
# one), a folder in no layer and the board's rules including more than themselves each fail with
# their own message.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

make_tree() {
    rm -rf "$tree"/src
    mkdir -p "$tree"/src/{platform/engine,utils,board,screens,app}
    echo '#include "platform/engine/Engine.h"' >"$tree"/src/utils/Utils.h
    echo '#include "utils/Utils.h"' >"$tree"/src/board/Slot.h
    echo '#include "board/Slot.h"' >"$tree"/src/screens/Ui.h
    echo '#include "screens/Ui.h"' >"$tree"/src/app/main.cpp
}

failures=0
expect() {  # expect PASS|FAIL MESSAGE-PATTERN NAME
    local output status
    output=$("$check" --root "$tree" 2>&1)
    status=$?
    if { [ "$1" = PASS ] && [ $status -ne 0 ]; } || { [ "$1" = FAIL ] && [ $status -eq 0 ]; } ||
        ! grep -q -- "$2" <<<"$output"; then
        echo "FAILED: $3 (status $status): $output"
        failures=$((failures + 1))
    fi
}

make_tree
expect PASS "keeps its layers" "a layered tree"

make_tree
echo '#include "screens/Ui.h"' >>"$tree"/src/board/Slot.h
expect FAIL "board may not include screens" "a board include of the pages"

make_tree
mkdir -p "$tree"/src/store
echo '#include "screens/Ui.h"' >"$tree"/src/store/Shop.h
expect PASS "keeps its layers" "a folder including one below it"
echo '#include "store/Shop.h"' >>"$tree"/src/screens/Ui.h
expect FAIL "screens may not include store" "a cycle between two game folders"

make_tree
echo '#include "app/Scene.h"' >>"$tree"/src/screens/Ui.h
expect FAIL "screens may not include app" "an include of the composition root"

make_tree
echo '#include "board/Slot.h"' >>"$tree"/src/platform/engine/Engine.h
expect FAIL "platform may not include board" "the platform reaching into the game"

make_tree
mkdir -p "$tree"/src/extras
echo '#include "utils/Utils.h"' >"$tree"/src/extras/Extra.h
expect FAIL "src/extras is in no layer" "a new folder not yet placed"

make_tree
mkdir -p "$tree"/src/board/rules
printf '#include "board/rules/Deal.h"\n#include "board/BoardCoordinates.h"\n' >"$tree"/src/board/rules/Tray.h
expect PASS "keeps its layers" "the rules including themselves and the places"
echo '#include "utils/Utils.h"' >>"$tree"/src/board/rules/Tray.h
expect FAIL "the board's rules include only" "the rules reaching for the engine through utils"

exit $((failures > 0))
