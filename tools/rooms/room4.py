"""Room4: the bedroom."""
from common import *


def backdrop():
    b = rect(0, 0, W, 1110, "url(#wall)")
    for y in range(200, 1100, 120):
        for i, x in enumerate(range(60, W, 120)):
            b += circle(x + (60 if (y // 120) % 2 else 0), y, 5, "#FFFFFF", opacity=0.5)
    b += rect(0, 0, W, 120, "#C9B8F0") + rect(0, 110, W, 16, "#B4A0E6")
    b += rect(0, 1090, W, 40, "#8E78C8") + rect(0, 1130, W, 570, "url(#floor)")
    for y in range(1130, H, 60):
        b += line(0, y, W, y, "#C29A74", 3, opacity=0.35)
    return g("Backdrop", b)


def bed_messy(id):
    return g(id,
             g(id + "_frame", shadow(520, 1300, 330, 22), rect(220, 1060, 600, 200, "#9C8878", rx=10),
               rect(200, 900, 60, 380, "#8E7C70", rx=8), path("M260 1080 L820 1120", "none", "#7C6A5E", 6)),
             g(id + "_sheets", path("M260 1040 Q400 990 520 1050 T800 1030 L800 1110 L260 1110 Z", "#D8CFC4", "#A89D92", 3)))


def bed_repaired(id):
    return g(id,
             g(id + "_frame", shadow(520, 1310, 350, 24), rect(190, 880, 80, 420, "#8E5633", rx=20),
               rect(220, 1150, 620, 140, "#B9794B", rx=14), rect(240, 1280, 22, 30, "#8E5633"), rect(800, 1280, 22, 30, "#8E5633")),
             g(id + "_blanket", rect(250, 1040, 580, 140, "#B79CFF", rx=30), rect(250, 1100, 580, 24, "#9F84F0"),
               *[circle(320 + i * 80, 1150, 10, "#FFF8EC") for i in range(7)]),
             g(id + "_pillows", rect(280, 990, 150, 80, "#FFF8EC", rx=30), rect(450, 995, 140, 76, "#FFE3F0", rx=30)))


def lamp_messy(id):
    return g(id, g(id + "_stand", rect(880, 1060, 150, 200, "#9C8878", rx=6), rect(900, 1080, 110, 60, "#7C6A5E")),
             g(id + "_lamp", path("M930 1000 L990 1010 L975 1060 L945 1060 Z", "#B5AAA0")))


def lamp_repaired(id):
    return g(id, g(id + "_stand", shadow(955, 1270, 90, 12), rect(875, 1050, 160, 220, "#FFF8EC", rx=14),
                   rect(895, 1080, 120, 70, "#F2E6D4", rx=8), circle(955, 1115, 8, "#B9794B"),
                   rect(895, 1170, 120, 70, "#F2E6D4", rx=8), circle(955, 1205, 8, "#B9794B")),
             g(id + "_lamp", ellipse(955, 950, 110, 70, "#FFF3B0", opacity=0.35), rect(945, 960, 20, 90, "#3A3150"),
               path("M905 970 L1005 970 L985 900 L925 900 Z", "#FF9F8A")), data_particle="sparkle")


def wardrobe_messy(id):
    return g(id, g(id + "_doors", rect(40, 420, 220, 620, "#A79C92", rx=8), line(150, 430, 150, 1030, "#8E8680", 6),
                   rect(170, 700, 100, 330, "#978C82", rx=6, extra=' transform="rotate(8 220 865)"')))


def wardrobe_repaired(id):
    return g(id, g(id + "_doors", shadow(150, 1100, 130, 14), rect(36, 410, 228, 690, "#FFC83D", rx=16),
                   rect(52, 430, 94, 650, "#FFD36B", rx=12), rect(154, 430, 94, 650, "#FFD36B", rx=12),
                   circle(132, 760, 10, "#B9794B"), circle(168, 760, 10, "#B9794B"), rect(36, 1090, 228, 14, "#E0A82E")),
             data_anim="Scale_Y_Axis")


def window_messy(id):
    return g(id, g(id + "_window", rect(380, 300, 320, 380, "#9A8F86", rx=8), rect(396, 316, 288, 348, "#4A5066"),
                   path("M410 330 L500 440 L470 500", "none", "#C9CDD6", 4)))


def window_repaired(id):
    stars = "".join(circle(420 + (i * 71) % 250, 340 + (i * 53) % 200, 4, "#FFFFFF") for i in range(12))
    return g(id,
             g(id + "_night", rect(376, 296, 328, 388, "#FFFFFF", rx=14), rect(396, 316, 288, 348, "#3B3A78"), stars,
               circle(620, 380, 36, "#FFE58A"), circle(634, 370, 30, "#3B3A78"), rect(533, 316, 14, 348, "#FFFFFF")),
             g(id + "_curtains", path("M350 280 L460 290 Q440 500 470 700 L350 700 Z", "#7FD6F5"),
               path("M730 280 L620 290 Q640 500 610 700 L730 700 Z", "#7FD6F5"), rect(340, 270, 400, 20, "#5AB8DC", rx=10)))


def rug_messy(id):
    return g(id, *[g(f"{id}_{i}", rect(x, y, 70, 20, "#D8CFC4", rx=6, extra=f' transform="rotate({r} {x + 35} {y + 10})"'))
                   for i, (x, y, r) in enumerate([(300, 1420, 20), (520, 1460, -15), (700, 1400, 40), (420, 1560, -30)])])


def rug_repaired(id):
    return g(id, g(id + "_rug", rect(260, 1380, 560, 220, "#FF9F8A", rx=100), rect(300, 1410, 480, 160, "#FFE3D8", rx=80),
                   *[circle(360 + i * 60, 1490, 12, "#FF8A7A") for i in range(7)]), data_anim="Fill", data_fill="To_Left")


def mobile_messy(id):
    return g(id, g(id + "_tangle", line(800, 120, 800, 300, "#8E8680", 4), circle(800, 320, 30, "#B4ADA6")))


def mobile_repaired(id):
    return g(id, g(id + "_mobile", line(840, 120, 840, 240, "#3A3150", 4), line(760, 240, 920, 240, "#3A3150", 4),
                   line(760, 240, 760, 300, "#3A3150", 3), line(920, 240, 920, 320, "#3A3150", 3),
                   path("M760 300 l12 24 l26 4 l-19 18 l5 26 l-24 -12 l-24 12 l5 -26 l-19 -18 l26 -4z", "#FFC83D"),
                   circle(920, 340, 22, "#FFF3B0"), circle(930, 334, 18, "#C9B8F0"), data_clip="swing"))


def desk_messy(id):
    return g(id, g(id + "_desk", path("M40 1180 L280 1200 L270 1230 L50 1210 Z", "#9C8878"), rect(60, 1210, 16, 150, "#7C6A5E"),
                   rect(240, 1230, 16, 120, "#7C6A5E", extra=' transform="rotate(10 248 1290)"')),
             g(id + "_papers", rect(90, 1150, 60, 40, "#F6F1EA", extra=' transform="rotate(-20 120 1170)"')))


def desk_repaired(id):
    return g(id, g(id + "_desk", shadow(160, 1370, 130, 12), rect(30, 1170, 260, 30, "#4CC36B", rx=8),
                   rect(50, 1200, 20, 160, "#3FAE5C", rx=6), rect(250, 1200, 20, 160, "#3FAE5C", rx=6)),
             g(id + "_books", rect(60, 1110, 30, 60, "#EF5B5B", rx=4), rect(94, 1120, 26, 50, "#4C9BEF", rx=4),
               rect(200, 1120, 60, 50, "#FFF8EC", rx=8), circle(230, 1110, 18, "#FFC83D")), data_anim="Move_To_Right")


def frame_messy(id):
    return g(id, g(id + "_frame", path("M780 440 L990 470 L970 640 L760 610 Z", "none", "#9B8C7E", 14)))


def frame_repaired(id):
    return g(id, g(id + "_frames", rect(770, 430, 110, 140, "#FFF8EC", rx=8), rect(782, 442, 86, 116, "#FFB15C", rx=4),
                   circle(825, 490, 22, "#FFF3B0"), rect(900, 460, 110, 110, "#FFF8EC", rx=8), rect(912, 472, 86, 86, "#9ED98B", rx=4),
                   path("M912 558 L950 510 L998 558 Z", "#4CC36B")), data_anim="Move_To_Down")


def teddy_messy(id):
    return g(id, g(id + "_box", rect(880, 1400, 150, 110, "#B89672", rx=4), path("M880 1400 L860 1370 L940 1390 Z", "#C8A27A")))


def teddy_repaired(id):
    return g(id, g(id + "_teddy", shadow(955, 1530, 80, 12), circle(955, 1470, 56, "#D89A64"), circle(955, 1390, 44, "#D89A64"),
                   circle(920, 1356, 16, "#D89A64"), circle(990, 1356, 16, "#D89A64"), circle(955, 1400, 16, "#FFE3D0"),
                   circle(940, 1385, 5, INK), circle(970, 1385, 5, INK), ellipse(955, 1480, 30, 26, "#FFE3D0"),
                   path("M930 1430 L980 1430 L955 1446 Z", "#EF5B5B"), data_clip="pulse"))


def build():
    body = backdrop()
    body += quest(1034, wardrobe_messy, wardrobe_repaired, (150, 720))
    body += quest(1030, bed_messy, bed_repaired, (530, 1080), anim_term=0.2)
    body += quest(1031, window_messy, window_repaired, (540, 480))
    body += quest(1032, rug_messy, rug_repaired, (540, 1480))
    body += quest(1033, lamp_messy, lamp_repaired, (955, 1000))
    body += quest(1035, frame_messy, frame_repaired, (890, 520))
    body += quest(1036, mobile_messy, mobile_repaired, (840, 280))
    body += quest(1037, desk_messy, desk_repaired, (160, 1200))
    body += quest(1038, teddy_messy, teddy_repaired, (955, 1420), cloud=lambda id: dust(id, 955, 1450, 120))
    body += quest(1039, lambda id: g(id, g(id + "_bare", rect(560, 760, 200, 30, "#9C8878", rx=4,
                                                            extra=' transform="rotate(-8 660 775)"'))),
                  lambda id: g(id, g(id + "_shelf", rect(560, 770, 220, 24, "#B9794B", rx=8),
                                     rect(580, 700, 40, 70, "#FF8A7A", rx=10), circle(660, 740, 28, "#4CC36B"),
                                     rect(700, 720, 60, 50, "#7FD6F5", rx=8)), data_anim="To_Left_Right"), (670, 740))
    defs = gradient("wall", "#EDE6FF", "#DCD1FA") + gradient("floor", "#E3BC93", "#D2A679")
    return svg(body, defs)
