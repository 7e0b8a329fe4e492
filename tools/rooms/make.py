"""Writes the rooms' SVG art into assets/rooms/."""
import importlib
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
out = os.path.join(here, "..", "..", "assets", "rooms")
for n in range(1, 6):
    if not os.path.exists(os.path.join(here, f"room{n}.py")):
        continue
    module = importlib.import_module(f"room{n}")
    with open(os.path.join(out, f"room{n}.svg"), "w") as f:
        f.write(module.build())
