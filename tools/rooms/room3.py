"""Room3: the garden."""
from common import *


def backdrop():
    b = rect(0, 0, W, 820, "url(#sky)")
    b += g("", ellipse(200, 760, 420, 160, "#A8E29A"), ellipse(850, 780, 480, 190, "#95D889"))
    b += rect(0, 800, W, 900, "url(#grass)")
    for i in range(60):
        x, y = (i * 173) % W, 860 + (i * 97) % 820
        b += path(f"M{x} {y} l6 -18 l6 18", "none", "#5FB35A", 3, opacity=0.5)
    return g("Backdrop", b)


def cloud_a():
    return g("SkyCloud", ellipse(260, 300, 110, 40, "#FFFFFF", opacity=0.9), ellipse(320, 280, 70, 40, "#FFFFFF", opacity=0.9),
             data_drift="cloud", data_force="14")


def fence_messy(id):
    planks = ""
    for i, x in enumerate(range(20, W, 80)):
        rot = [-12, 8, 0, 15, -6, 10, -15, 4, 0, 9, -8, 12, 5, 0][i % 14]
        if i % 4 == 2:
            continue
        planks += rect(x, 640, 44, 200, "#A89D92", rx=6, extra=f' transform="rotate({rot} {x + 22} 840)"')
    return g(id, g(id + "_planks", planks))


def fence_repaired(id):
    planks = "".join(path(f"M{x} 860 L{x} 660 L{x + 22} 636 L{x + 44} 660 L{x + 44} 860 Z", "#FFF8EC") for x in range(20, W, 80))
    return g(id, g(id + "_planks", rect(0, 700, W, 20, "#E9D9BF"), rect(0, 800, W, 20, "#E9D9BF"), planks),
             data_anim="Fill", data_fill="To_Right")


def shed_messy(id):
    return g(id, g(id + "_shed", rect(700, 420, 300, 330, "#9E958D"), path("M680 430 L850 320 L1020 430 Z", "#857C75"),
                   rect(790, 560, 110, 190, "#6E645C"), path("M720 460 L780 520", "none", "#6E645C", 5),
                   path("M900 330 L950 380", "none", "#B9B0A6", 8)))


def shed_repaired(id):
    return g(id,
             g(id + "_shed", shadow(850, 760, 180, 18), rect(700, 420, 300, 340, "#FF9F8A"),
               *[line(700, y, 1000, y, "#F07C66", 3, opacity=0.5) for y in range(450, 760, 40)],
               path("M672 436 L850 310 L1028 436 Z", "#EF5B5B"), rect(790, 560, 110, 200, "#B9794B", rx=8),
               circle(880, 665, 8, "#FFC83D"), rect(720, 480, 56, 56, "#BFE6F5", rx=6), rect(924, 480, 56, 56, "#BFE6F5", rx=6)),
             g(id + "_flowers", *[circle(720 + i * 40, 770, 14, ["#FFC83D", "#B79CFF", "#FF8A7A"][i % 3]) for i in range(8)]))


def tree_messy(id):
    return g(id, g(id + "_trunk", rect(120, 440, 50, 360, "#8E7C70", rx=10), path("M145 520 L80 440", "none", "#8E7C70", 16)),
             g(id + "_leaves", ellipse(150, 420, 90, 60, "#B5A26A")))


def tree_repaired(id):
    return g(id,
             g(id + "_trunk", shadow(150, 810, 100, 16), rect(122, 460, 56, 350, "#A86B38", rx=14)),
             g(id + "_crown", circle(150, 400, 150, "#4CC36B"), circle(80, 460, 90, "#3FAE5C"), circle(230, 450, 100, "#5ED47C"),
               *[circle(100 + (i * 53) % 120, 350 + (i * 37) % 140, 16, "#EF5B5B") for i in range(6)], data_clip="swing"),
             data_anim="Scale_Y_Axis")


def fountain_messy(id):
    return g(id, g(id + "_basin", shadow(540, 1170, 220, 20), ellipse(540, 1110, 200, 60, "#9E958D"),
                   ellipse(540, 1100, 170, 44, "#857C75"), rect(520, 960, 40, 140, "#9E958D"),
                   path("M600 1100 L640 1130 L610 1150", "none", "#6E645C", 5)),
             g(id + "_rubble", circle(420, 1160, 20, "#A89D92"), circle(680, 1170, 16, "#A89D92")))


def fountain_repaired(id):
    return g(id,
             g(id + "_basin", shadow(540, 1180, 240, 22), ellipse(540, 1110, 210, 64, "#C9C2D4"),
               ellipse(540, 1098, 180, 46, "#7FD6F5"), rect(516, 940, 48, 160, "#E4E0EA", rx=10),
               ellipse(540, 940, 80, 22, "#C9C2D4"), ellipse(540, 934, 64, 14, "#7FD6F5")),
             g(id + "_water", path("M540 930 Q500 880 470 1000 M540 930 Q580 880 610 1000", "none", "#BFEFFF", 8),
               circle(540, 900, 14, "#BFEFFF"), data_clip="pulse"),
             data_particle="sparkle")


def beds_messy(id):
    weeds = "".join(path(f"M{x} 1420 q-10 -40 6 -70 M{x + 10} 1420 q16 -30 4 -60", "none", "#8E9A58", 6) for x in range(90, 460, 60))
    return g(id, g(id + "_soil", rect(60, 1400, 420, 90, "#8E7050", rx=20)), g(id + "_weeds", weeds))


def beds_repaired(id):
    flowers = ""
    for i, x in enumerate(range(100, 460, 56)):
        c = ["#FF8A7A", "#FFC83D", "#B79CFF", "#EF5B5B"][i % 4]
        flowers += line(x, 1410, x, 1350, "#3FAE5C", 6) + circle(x, 1340, 22, c) + circle(x, 1340, 8, "#FFF8EC")
    return g(id, g(id + "_box", shadow(270, 1500, 230, 16), rect(50, 1400, 440, 100, "#B9794B", rx=18),
                   rect(50, 1400, 440, 22, "#D89A64", rx=10)), g(id + "_flowers", flowers), data_anim="Move_To_Up")


def bench_messy(id):
    return g(id, g(id + "_bench", path("M620 1420 L960 1380", "none", "#9C8878", 26), rect(650, 1420, 20, 90, "#7C6A5E"),
                   path("M640 1340 L940 1320", "none", "#9C8878", 18)))


def bench_repaired(id):
    return g(id, g(id + "_bench", shadow(790, 1520, 190, 16), rect(620, 1310, 340, 30, "#4C9BEF", rx=12),
                   rect(620, 1350, 340, 30, "#4C9BEF", rx=12), rect(610, 1400, 360, 36, "#3A86D8", rx=12),
                   rect(640, 1430, 22, 80, "#3A3150", rx=8), rect(918, 1430, 22, 80, "#3A3150", rx=8)),
             g(id + "_pillow", rect(820, 1350, 90, 56, "#FFC83D", rx=18)), data_anim="Move_To_Left")


def path_messy(id):
    return g(id, *[g(f"{id}_{i}", ellipse(540 + dx, 1600 - i * 60, 40, 16, "#A89D92", opacity=0.8))
                   for i, dx in enumerate([-60, 40, -30, 70])])


def path_repaired(id):
    stones = "".join(ellipse(540 + ((-1) ** i) * 40, 1650 - i * 70, 60, 22, "#E9D9BF") for i in range(6))
    return g(id, g(id + "_stones", stones), data_anim="InPlace")


def birdhouse_messy(id):
    return g(id, g(id + "_house", rect(370, 420, 90, 100, "#9E958D", rx=6, extra=' transform="rotate(-20 415 470)"'),
                   line(415, 520, 430, 800, "#8E7C70", 12)))


def birdhouse_repaired(id):
    return g(id,
             g(id + "_pole", line(415, 520, 415, 800, "#A86B38", 12)),
             g(id + "_house", rect(365, 420, 100, 110, "#FFC83D", rx=8), path("M350 430 L415 370 L480 430 Z", "#4C9BEF"),
               circle(415, 470, 16, "#3A3150")),
             g(id + "_bird", ellipse(470, 520, 24, 16, "#EF5B5B"), circle(488, 510, 10, "#EF5B5B"),
               path("M496 510 l10 3 l-10 3z", "#FF9F43"), data_clip="bob"))


def pond_messy(id):
    return g(id, g(id + "_puddle", ellipse(880, 1190, 150, 50, "#8E8A6A")), g(id + "_can", rect(820, 1150, 40, 50, "#B4ADA6", rx=4)))


def pond_repaired(id):
    return g(id, g(id + "_pond", ellipse(880, 1200, 170, 60, "#7FD6F5"), ellipse(880, 1190, 140, 44, "#A9E8FF")),
             g(id + "_lily", ellipse(840, 1190, 30, 12, "#4CC36B"), circle(850, 1182, 10, "#FF8A7A"),
               ellipse(920, 1205, 26, 10, "#4CC36B")), data_anim="Fade")


def build():
    body = backdrop() + cloud_a()
    body += quest(1020, fence_messy, fence_repaired, (540, 740))
    body += quest(1021, tree_messy, tree_repaired, (150, 420))
    body += quest(1022, shed_messy, shed_repaired, (850, 560), anim_term=0.2)
    body += quest(1023, birdhouse_messy, birdhouse_repaired, (415, 460))
    body += quest(1024, fountain_messy, fountain_repaired, (540, 1040), cloud=lambda id: dust(id, 540, 1080, 170))
    body += quest(1025, pond_messy, pond_repaired, (880, 1180))
    body += quest(1026, beds_messy, beds_repaired, (270, 1420))
    body += quest(1027, bench_messy, bench_repaired, (790, 1380))
    body += quest(1028, path_messy, path_repaired, (540, 1500))
    body += quest(1029, lambda id: g(id, g(id + "_lamp", line(990, 1700, 990, 1480, "#8E8680", 10),
                                           circle(990, 1470, 26, "#B4ADA6"))),
                  lambda id: g(id, g(id + "_lamp", line(990, 1700, 990, 1470, "#3A3150", 12),
                                     circle(990, 1450, 60, "#FFF3B0", opacity=0.4), circle(990, 1450, 30, "#FFC83D")),
                               data_particle="sparkle"), (990, 1440))
    defs = gradient("sky", "#9FDFFB", "#E6F7FF") + gradient("grass", "#8FD47E", "#6CBF5E")
    return svg(body, defs)
