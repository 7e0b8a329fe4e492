"""Room1: the living room."""
from common import *


def backdrop():
    b = ""
    b += rect(0, 0, W, 1110, "url(#wall)")
    # wallpaper: soft vertical stripes with small flowers
    for x in range(0, W, 90):
        b += rect(x + 30, 0, 30, 1110, "#FFFFFF", opacity=0.22)
    for i, x in enumerate(range(45, W, 180)):
        for y in range(260 + (i % 2) * 90, 1050, 180):
            b += circle(x, y, 7, "#F2B6A0", opacity=0.55)
    b += rect(0, 0, W, 120, "#E9C9A8")
    b += rect(0, 110, W, 18, "#D9B08C")
    b += rect(0, 1090, W, 40, "#C98E62")
    b += rect(0, 1084, W, 10, "#E7B58A")
    b += rect(0, 1130, W, 570, "url(#floor)")
    for y in range(1130, H, 70):
        b += line(0, y, W, y, "#B27A52", 3, opacity=0.35)
    for i, y in enumerate(range(1130, H, 70)):
        for x in range(((i % 3) * 120) - 60, W, 360):
            b += line(x, y, x, y + 70, "#B27A52", 3, opacity=0.3)
    return g("Backdrop", b)


def window_messy(id):
    return g(id,
             g(id + "_frame", rect(130, 330, 340, 380, "#9A8F86", rx=10), rect(150, 350, 300, 340, "#8FA3B0"),
               path("M160 360 L260 470 L220 520 L300 600 L260 680", "none", "#EEF3F6", 5),
               path("M440 380 L380 450 L420 500", "none", "#EEF3F6", 4)),
             g(id + "_board", rect(110, 470, 380, 46, "#A9825E", rx=6), circle(130, 493, 6, "#6E5A4A"),
               circle(470, 493, 6, "#6E5A4A")),
             g(id + "_curtain", path("M130 330 L240 330 L220 520 L180 470 L150 560 Z", "#A99B8F")))


def window_repaired(id):
    sky = rect(150, 350, 300, 340, "url(#sky)")
    return g(id,
             g(id + "_glass", rect(128, 328, 344, 384, "#FFFFFF", rx=14), sky,
               circle(380, 430, 38, "#FFE58A"), ellipse(230, 470, 70, 26, "#FFFFFF", opacity=0.9),
               ellipse(280, 455, 50, 24, "#FFFFFF", opacity=0.9),
               path("M150 640 Q230 580 310 630 T450 610 L450 690 L150 690 Z", "#9ED98B"),
               rect(293, 350, 14, 340, "#FFFFFF"), rect(150, 513, 300, 14, "#FFFFFF")),
             g(id + "_left", path("M100 310 Q180 330 200 330 Q190 520 230 720 L100 720 Z", "#FF9F8A"),
               path("M120 330 Q150 520 130 710", "none", "#F07C66", 6)),
             g(id + "_right", path("M500 310 Q420 330 400 330 Q410 520 370 720 L500 720 Z", "#FF9F8A"),
               path("M480 330 Q450 520 470 710", "none", "#F07C66", 6)),
             g(id + "_rod", rect(90, 300, 420, 18, "#8A5A3C", rx=9), circle(90, 309, 14, "#FFC83D"),
               circle(510, 309, 14, "#FFC83D")))


def painting_messy(id):
    return g(id, g(id + "_frame", path("M650 380 L890 400 L875 580 L640 560 Z", "none", "#9B8C7E", 16),
                   path("M700 420 L760 500", "none", "#C4B8AC", 6)))


def painting_repaired(id):
    return g(id, g(id + "_art", rect(630, 370, 280, 210, "#C9894F", rx=10), rect(648, 388, 244, 174, "#BFE6F5"),
                   path("M648 530 L720 450 L780 510 L830 460 L892 530 L892 562 L648 562 Z", "#6CBF7A"),
                   circle(840, 420, 22, "#FFD36B"), rect(630, 370, 280, 210, "none", rx=10, stroke="#A86B38", sw=6)))


def clock_messy(id):
    return g(id, g(id + "_face", circle(555, 380, 62, "#B9AFA6"), circle(555, 380, 50, "#DDD6CF"),
                   line(555, 380, 590, 400, "#6E6259", 7), path("M520 350 L545 372", "none", "#8E8279", 4)))


def clock_repaired(id):
    return g(id,
             g(id + "_pendulum", rect(549, 430, 12, 120, "#C58A2E"), circle(555, 560, 24, "#FFC83D"),
               data_clip="swing"),
             g(id + "_face", circle(555, 380, 66, "#8A5A3C"), circle(555, 380, 54, PAPER),
               *[circle(555 + 42 * c, 380 + 42 * s, 5, INK) for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1))],
               line(555, 380, 555, 345, INK, 7), line(555, 380, 582, 392, INK, 6), circle(555, 380, 7, "#EF5B5B")))


def shelf_messy(id):
    return g(id,
             g(id + "_shelf", rect(810, 610, 200, 520, "#9C8878", rx=8), rect(826, 626, 168, 488, "#7C6A5E"),
               path("M826 760 L994 800", "none", "#9C8878", 14), path("M826 950 L930 930", "none", "#9C8878", 14)),
             g(id + "_books", rect(840, 1090, 90, 26, "#A48E80", rx=4, extra=' transform="rotate(-8 885 1103)"'),
               rect(900, 1060, 26, 70, "#8E7C70", rx=4, extra=' transform="rotate(25 913 1095)"')))


def shelf_repaired(id):
    colors = ["#EF5B5B", "#4C9BEF", "#FFC83D", "#4CC36B", "#B79CFF", "#FF9F43"]
    books = ""
    for row, y in enumerate((650, 800, 950)):
        x = 836
        for i in range(6):
            w = 20 + (i * 7 + row * 5) % 12
            h = 110 - (i * 13 + row * 7) % 30
            books += rect(x, y + 120 - h, w, h, colors[(i + row) % 6], rx=3)
            x += w + 4
    return g(id,
             g(id + "_case", rect(806, 600, 208, 540, "#B9794B", rx=10), rect(824, 620, 172, 500, "#8E5633"),
               rect(824, 770, 172, 14, "#B9794B"), rect(824, 920, 172, 14, "#B9794B"),
               rect(824, 1070, 172, 14, "#B9794B")),
             g(id + "_books", books, circle(960, 1040, 24, "#9ED98B"), rect(944, 1040, 32, 30, "#FF9F8A", rx=6)))


def lamp_messy(id):
    return g(id, g(id + "_lamp", shadow(130, 1150, 60, 12), rect(100, 1130, 60, 18, "#8E8279", rx=6),
                   path("M130 1130 L130 900 L200 820", "none", "#8E8279", 10),
                   path("M170 780 L250 800 L225 870 L160 850 Z", "#B5AAA0")))


def lamp_repaired(id):
    return g(id,
             g(id + "_stand", shadow(130, 1150, 70, 14), rect(90, 1128, 80, 22, "#3A3150", rx=10),
               rect(124, 760, 12, 370, "#3A3150")),
             g(id + "_shade", ellipse(130, 760, 120, 60, "#FFF3B0", opacity=0.35),
               path("M70 760 L190 760 L165 660 L95 660 Z", "#FFC83D"), rect(66, 752, 128, 16, "#FF9F43", rx=8)),
             data_particle="sparkle")


def sofa_messy(id):
    return g(id,
             g(id + "_back", rect(250, 830, 520, 170, "#9D958F", rx=40),
               path("M330 860 L360 900 L340 930", "none", "#6F6762", 5),
               ellipse(610, 900, 40, 24, "#F2EEE8")),
             g(id + "_seat", shadow(510, 1120, 300, 20), rect(230, 960, 560, 140, "#8D857F", rx=30),
               ellipse(420, 1010, 34, 16, "#F2EEE8"), rect(270, 1090, 24, 30, "#6F6762"),
               rect(730, 1090, 24, 30, "#6F6762", extra=' transform="rotate(18 742 1105)"')))


def sofa_repaired(id):
    return g(id,
             g(id + "_frame", shadow(510, 1125, 320, 22), rect(250, 810, 520, 200, "#FF8A7A", rx=50),
               rect(270, 830, 230, 150, "#FF9E8F", rx=36), rect(520, 830, 230, 150, "#FF9E8F", rx=36),
               rect(210, 930, 90, 170, "#F4766A", rx=40), rect(720, 930, 90, 170, "#F4766A", rx=40),
               rect(270, 970, 480, 120, "#FF8A7A", rx=30), rect(290, 1086, 22, 34, "#8A5A3C", rx=6),
               rect(708, 1086, 22, 34, "#8A5A3C", rx=6)),
             g(id + "_cushions", rect(300, 880, 110, 100, "#FFC83D", rx=26, extra=' transform="rotate(-10 355 930)"'),
               rect(610, 880, 110, 100, "#4C9BEF", rx=26, extra=' transform="rotate(10 665 930)"'),
               circle(355, 930, 12, "#FFF8EC"), circle(665, 930, 12, "#FFF8EC")))


def rug_messy(id):
    bits = ""
    spots = [(300, 1290), (420, 1370), (560, 1300), (700, 1380), (830, 1300), (250, 1420)]
    for i, (x, y) in enumerate(spots):
        bits += g(f"{id}_{i}", path(f"M{x-30} {y} Q{x-10} {y-30} {x+20} {y-12} Q{x+36} {y+14} {x+4} {y+22} "
                                      f"Q{x-26} {y+24} {x-30} {y} Z", "#EDE6DD" if i % 2 else "#D8CFC4",
                                      "#A89D92", 3))
    return g(id, bits)


def rug_repaired(id):
    return g(id, g(id + "_rug", ellipse(540, 1330, 420, 120, "#7FD6F5"), ellipse(540, 1330, 370, 96, "#B79CFF"),
                   ellipse(540, 1330, 300, 72, "#FFF8EC"), ellipse(540, 1330, 220, 50, "#FFC83D", opacity=0.8),
                   ellipse(540, 1330, 120, 26, "#FF9F8A")), data_anim="Fill", data_fill="To_Right")


def table_messy(id):
    return g(id,
             g(id + "_box", shadow(540, 1320, 130, 16), rect(430, 1200, 220, 120, "#C8A27A", rx=4),
               path("M430 1200 L470 1160 L610 1160 L650 1200 Z", "#D9B68E"), line(540, 1200, 540, 1320, "#A88560", 4)),
             g(id + "_cup", rect(470, 1150, 40, 50, "#EDE6DD", rx=6, extra=' transform="rotate(-12 490 1175)"')),
             g(id + "_paper", path("M600 1140 Q630 1120 650 1150 Q640 1175 610 1170 Z", "#F6F1EA", "#B9B0A6", 3)))


def table_repaired(id):
    return g(id,
             g(id + "_table", shadow(540, 1322, 170, 18), ellipse(540, 1230, 170, 44, "#B9794B"),
               ellipse(540, 1222, 170, 40, "#D89A64"), rect(440, 1240, 18, 80, "#8E5633", rx=6),
               rect(622, 1240, 18, 80, "#8E5633", rx=6)),
             g(id + "_vase", rect(515, 1140, 50, 80, "#4C9BEF", rx=20), circle(520, 1120, 20, "#FF8A7A"),
               circle(555, 1110, 22, "#FFC83D"), circle(540, 1095, 18, "#EF5B5B"),
               line(540, 1140, 540, 1110, "#4CC36B", 5)))


def plant_messy(id):
    return g(id, g(id + "_pot", shadow(950, 1450, 70, 12), path("M900 1360 L1000 1360 L985 1450 L915 1450 Z", "#A89D92")),
             g(id + "_leaves", path("M950 1360 Q930 1300 900 1290", "none", "#A8905A", 8),
               path("M950 1360 Q980 1310 1010 1320", "none", "#9C8450", 8),
               path("M950 1360 L955 1280", "none", "#A8905A", 8)))


def plant_repaired(id):
    leaves = ""
    for i, (dx, dy, rot) in enumerate([(-50, -60, -35), (40, -70, 30), (-10, -120, 0), (-70, -20, -60), (70, -20, 60)]):
        leaves += ellipse(950 + dx, 1340 + dy, 26, 62, "#4CC36B" if i % 2 else "#3FAE5C").replace(
            "/>", f' transform="rotate({rot} {950 + dx} {1340 + dy})"/>')
    return g(id,
             g(id + "_leaves", leaves, data_clip="swing"),
             g(id + "_pot", shadow(950, 1452, 74, 12), path("M895 1350 L1005 1350 L988 1450 L912 1450 Z", "#FF9F43"),
               rect(888, 1340, 124, 24, "#F08A2C", rx=8)))


def basket_messy(id):
    return g(id, g(id + "_box", shadow(180, 1560, 110, 14), path("M80 1440 L280 1440 L270 1555 L90 1555 Z", "#B89672"),
                   path("M80 1440 L60 1400 L150 1420 Z", "#C8A27A"), path("M280 1440 L300 1395 L220 1418 Z", "#C8A27A"),
                   path("M140 1470 L200 1520", "none", "#8E7050", 4)))


def basket_repaired(id):
    return g(id,
             g(id + "_basket", shadow(180, 1565, 130, 16), ellipse(180, 1500, 130, 60, "#D89A64"),
               ellipse(180, 1488, 112, 44, "#FFF3E0"),
               *[line(70 + i * 22, 1490, 80 + i * 22, 1555, "#B9794B", 4, opacity=0.7) for i in range(11)]),
             g(id + "_cat", ellipse(180, 1478, 80, 36, "#FFB15C"), circle(240, 1462, 30, "#FFB15C"),
               path("M222 1440 L230 1418 L242 1438 Z", "#FFB15C"), path("M246 1438 L258 1418 L262 1444 Z", "#FFB15C"),
               path("M232 1462 Q238 1468 244 1462", "none", INK, 3), path("M250 1462 Q256 1468 262 1462", "none", INK, 3),
               path("M110 1485 Q90 1470 100 1450", "none", "#E8903A", 12), data_clip="pulse"))


def build():
    body = backdrop()
    body += quest(1000, rug_messy, rug_repaired, (540, 1250))
    body += quest(1001, window_messy, window_repaired, (300, 520), anim_term=0.2)
    body += quest(1002, painting_messy, painting_repaired, (770, 470))
    body += quest(1003, lamp_messy, lamp_repaired, (130, 760))
    body += quest(1004, shelf_messy, shelf_repaired, (910, 850))
    body += quest(1005, sofa_messy, sofa_repaired, (510, 900), anim_term=0.2)
    body += quest(1006, clock_messy, clock_repaired, (555, 380))
    body += quest(1007, table_messy, table_repaired, (540, 1190))
    body += quest(1008, plant_messy, plant_repaired, (950, 1330))
    body += quest(1009, basket_messy, basket_repaired, (180, 1470), cloud=lambda id: dust(id, 180, 1490, 150))
    defs = gradient("wall", "#FFE9D6", "#FBD9C0") + gradient("floor", "#D9A273", "#C48A5C") + gradient("sky", "#8ED8F8", "#D7F1FF")
    return svg(body, defs)
