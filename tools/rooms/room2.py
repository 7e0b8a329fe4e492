"""Room2: the kitchen."""
from common import *


def backdrop():
    b = rect(0, 0, W, 1110, "url(#wall)")
    # tiles behind the counter
    for y in range(600, 1000, 60):
        for x in range(0, W, 60):
            b += rect(x + 3, y + 3, 54, 54, "#FFFFFF", rx=6, opacity=0.45)
    b += rect(0, 0, W, 120, "#BFE3D6") + rect(0, 110, W, 16, "#9FD0BF")
    b += rect(0, 1130, W, 570, "url(#floor)")
    for y in range(1130, H, 95):
        for i, x in enumerate(range(0, W, 95)):
            if (x // 95 + y // 95) % 2 == 0:
                b += rect(x, y, 95, 95, "#FFFFFF", opacity=0.35)
    return g("Backdrop", b)


def counter_messy(id):
    return g(id,
             g(id + "_doors", rect(40, 960, 560, 190, "#A79C92", rx=6),
               *[rect(60 + i * 180, 980, 160, 150, "#978C82", rx=6) for i in range(3)],
               path("M240 990 L300 1100", "none", "#6E645C", 5)),
             g(id + "_top", rect(20, 930, 600, 40, "#8F857C", rx=6), path("M80 930 L120 945 L90 960", "none", "#6E645C", 4)))


def counter_repaired(id):
    return g(id,
             g(id + "_doors", shadow(320, 1160, 320, 14), rect(40, 960, 560, 190, "#4CC36B", rx=8),
               *[rect(58 + i * 182, 978, 162, 152, "#5ED47C", rx=10) for i in range(3)],
               *[rect(125 + i * 182, 1000, 30, 10, "#FFF8EC", rx=5) for i in range(3)]),
             g(id + "_top", rect(20, 920, 600, 48, "#FFF3E0", rx=10), rect(20, 955, 600, 13, "#E9D9BF", rx=4)))


def stove_messy(id):
    return g(id, g(id + "_stove", rect(640, 900, 220, 250, "#9E958D", rx=8), rect(660, 980, 180, 140, "#6E645C", rx=6),
                   circle(700, 920, 16, "#5D544D"), circle(800, 920, 16, "#5D544D"),
                   path("M680 1000 L740 1060 L700 1100", "none", "#B9B0A6", 4)))


def stove_repaired(id):
    return g(id,
             g(id + "_stove", shadow(750, 1160, 130, 14), rect(636, 890, 228, 262, "#FFFFFF", rx=14),
               rect(656, 970, 188, 150, "#3A3150", rx=10), rect(672, 986, 156, 90, "#FFB15C", rx=8, opacity=0.85),
               rect(700, 960, 100, 12, "#C9C2D4", rx=6),
               circle(700, 915, 18, "#3A3150"), circle(800, 915, 18, "#3A3150")),
             g(id + "_pot", rect(670, 840, 80, 60, "#EF5B5B", rx=14), rect(660, 836, 100, 14, "#D94848", rx=7),
               path("M690 820 Q700 800 690 780 M720 820 Q730 800 720 780", "none", "#FFFFFF", 5, opacity=0.7)),
             data_particle="sparkle")


def fridge_messy(id):
    return g(id, g(id + "_fridge", rect(880, 560, 180, 590, "#B4ADA6", rx=14), line(880, 800, 1060, 800, "#8E8680", 6),
                   rect(900, 620, 12, 120, "#8E8680"), path("M960 860 L1000 920 L980 980", "none", "#8E8680", 4),
                   rect(1000, 1000, 40, 40, "#C9A56A", opacity=0.6)))


def fridge_repaired(id):
    return g(id,
             g(id + "_fridge", shadow(970, 1160, 110, 14), rect(876, 550, 188, 600, "#7FD6F5", rx=22),
               line(876, 800, 1064, 800, "#5AB8DC", 6), rect(896, 610, 14, 130, "#FFFFFF", rx=7),
               rect(896, 840, 14, 160, "#FFFFFF", rx=7)),
             g(id + "_magnets", circle(980, 650, 16, "#FFC83D"), rect(1000, 680, 40, 50, "#FFF8EC", rx=4),
               circle(960, 900, 14, "#EF5B5B"), circle(1010, 940, 14, "#4CC36B")))


def shelf_messy(id):
    return g(id, g(id + "_board", path("M80 420 L520 460", "none", "#9C8878", 18)),
             g(id + "_jar", rect(150, 470, 50, 60, "#CFC8D6", rx=8, extra=' transform="rotate(30 175 500)"')),
             g(id + "_cup", rect(380, 480, 44, 40, "#D8CFC4", rx=6, extra=' transform="rotate(-40 402 500)"')))


def shelf_repaired(id):
    jars = ""
    colors = ["#FF9F43", "#4CC36B", "#EF5B5B", "#FFC83D"]
    for i, x in enumerate(range(110, 500, 95)):
        jars += rect(x, 340, 64, 84, "#FFFFFF", rx=14, opacity=0.85) + rect(x + 6, 370, 52, 50, colors[i % 4], rx=10)
        jars += rect(x - 2, 332, 68, 16, "#B9794B", rx=6)
    return g(id, g(id + "_board", rect(70, 424, 460, 20, "#B9794B", rx=8), rect(110, 444, 14, 30, "#8E5633"),
                   rect(476, 444, 14, 30, "#8E5633")), g(id + "_jars", jars))


def window_messy(id):
    return g(id, g(id + "_window", rect(600, 300, 240, 260, "#9A8F86", rx=8), rect(616, 316, 208, 228, "#7F919C"),
                   path("M630 330 L700 420 L660 470", "none", "#DDE6EA", 4),
                   rect(590, 420, 260, 30, "#A9825E", rx=4, extra=' transform="rotate(-6 720 435)"')))


def window_repaired(id):
    return g(id,
             g(id + "_window", rect(596, 296, 248, 268, "#FFFFFF", rx=14), rect(616, 316, 208, 228, "url(#sky)"),
               circle(780, 360, 26, "#FFE58A"), path("M616 500 Q700 450 824 500 L824 544 L616 544 Z", "#9ED98B"),
               rect(713, 316, 14, 228, "#FFFFFF")),
             g(id + "_curtain", path("M590 290 L850 290 L850 350 Q720 390 590 350 Z", "#FF9F8A"),
               *[circle(620 + i * 40, 360 - (0 if i % 2 else 8), 8, "#FFF8EC") for i in range(7)]))


def clock_messy(id):
    return g(id, g(id + "_clock", circle(960, 380, 50, "#B9AFA6"), circle(960, 380, 38, "#DDD6CF"),
                   line(960, 380, 985, 400, "#6E6259", 6)))


def clock_repaired(id):
    return g(id, g(id + "_clock", circle(960, 380, 56, "#FF9F43"), circle(960, 380, 44, PAPER),
                   line(960, 380, 960, 350, INK, 6), line(960, 380, 985, 392, INK, 5), circle(960, 380, 6, "#EF5B5B")),
             data_anim="InPlace")


def table_messy(id):
    return g(id, g(id + "_table", shadow(520, 1460, 220, 18), path("M330 1330 L720 1300 L700 1340 L340 1370 Z", "#9C8878"),
                   rect(360, 1360, 16, 100, "#7C6A5E", extra=' transform="rotate(12 368 1410)"'),
                   rect(660, 1340, 16, 110, "#7C6A5E")),
             g(id + "_crumbs", *[circle(420 + i * 50, 1320 - (i % 2) * 10, 7, "#C8A27A") for i in range(6)]))


def table_repaired(id):
    return g(id,
             g(id + "_table", shadow(530, 1470, 240, 20), rect(320, 1300, 420, 50, "#D89A64", rx=14),
               rect(340, 1340, 22, 130, "#B9794B", rx=8), rect(698, 1340, 22, 130, "#B9794B", rx=8),
               path("M340 1300 L720 1300 L700 1330 L360 1330 Z", "#FFFFFF", opacity=0.5)),
             g(id + "_bowl", ellipse(530, 1290, 80, 26, "#4C9BEF"), circle(500, 1268, 20, "#EF5B5B"),
               circle(540, 1262, 22, "#FFC83D"), circle(570, 1272, 18, "#4CC36B")))


def chairs_messy(id):
    return g(id, g(id + "_left", path("M200 1300 L260 1420 L240 1480", "none", "#9C8878", 14),
                   rect(170, 1380, 100, 20, "#8E7C70", rx=4, extra=' transform="rotate(-30 220 1390)"')),
             g(id + "_right", path("M860 1280 L820 1460", "none", "#9C8878", 14), rect(800, 1390, 110, 20, "#8E7C70", rx=4)))


def chairs_repaired(id):
    def chair(x, flip):
        back = x - 50 if not flip else x + 40
        return (shadow(x, 1500, 70, 10) + rect(back, 1250, 14, 170, "#FF8A7A", rx=7) + rect(x - 55, 1380, 110, 24, "#FF8A7A", rx=10)
                + rect(x - 45, 1400, 12, 95, "#F4766A", rx=6) + rect(x + 33, 1400, 12, 95, "#F4766A", rx=6)
                + rect(x - 55, 1366, 110, 18, "#FFC83D", rx=8))
    return g(id, g(id + "_left", chair(230, False)), g(id + "_right", chair(840, True)), data_anim="Move_To_Right")


def plant_messy(id):
    return g(id, g(id + "_pot", rect(60, 860, 70, 70, "#A89D92", rx=8), path("M95 860 Q80 820 60 810", "none", "#A8905A", 6)))


def plant_repaired(id):
    return g(id, g(id + "_herbs", rect(50, 860, 90, 70, "#FF9F43", rx=12),
                   *[ellipse(70 + i * 25, 835 - (i % 2) * 12, 14, 30, "#4CC36B") for i in range(3)],
                   rect(160, 870, 70, 60, "#4C9BEF", rx=12), *[ellipse(175 + i * 20, 845, 12, 26, "#3FAE5C") for i in range(3)]),
             data_anim="Scale_Y_Axis")


def mat_messy(id):
    return g(id, *[g(f"{id}_{i}", path(f"M{x} {y} q20 -18 40 0 q-8 22 -40 0z", "#D8CFC4", "#A89D92", 3))
                   for i, (x, y) in enumerate([(220, 1560), (420, 1600), (640, 1570), (860, 1610)])])


def mat_repaired(id):
    return g(id, g(id + "_mat", rect(300, 1540, 480, 90, "#B79CFF", rx=40), rect(330, 1560, 420, 50, "#FFF8EC", rx=24),
                   *[circle(380 + i * 64, 1585, 9, "#FF9F8A") for i in range(6)]), data_anim="Fill", data_fill="To_Right")


def build():
    body = backdrop()
    body += quest(1010, counter_messy, counter_repaired, (320, 1040))
    body += quest(1011, window_messy, window_repaired, (720, 430))
    body += quest(1012, shelf_messy, shelf_repaired, (300, 400))
    body += quest(1013, stove_messy, stove_repaired, (750, 1020), anim_term=0.2)
    body += quest(1014, fridge_messy, fridge_repaired, (970, 760))
    body += quest(1015, clock_messy, clock_repaired, (960, 380))
    body += quest(1016, table_messy, table_repaired, (530, 1320))
    body += quest(1017, chairs_messy, chairs_repaired, (840, 1380))
    body += quest(1018, plant_messy, plant_repaired, (120, 860), cloud=lambda id: dust(id, 130, 880, 110))
    body += quest(1019, mat_messy, mat_repaired, (540, 1585))
    defs = gradient("wall", "#E8F7F1", "#D3EFE5") + gradient("floor", "#F2E1C9", "#E5CDAE") + gradient("sky", "#8ED8F8", "#D7F1FF")
    return svg(body, defs)
