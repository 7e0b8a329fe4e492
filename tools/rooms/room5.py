"""Room5: the seaside terrace."""
from common import *


def backdrop():
    b = rect(0, 0, W, 700, "url(#sky)")
    b += circle(820, 260, 70, "#FFE58A") + circle(820, 260, 110, "#FFE58A", opacity=0.25)
    b += rect(0, 640, W, 260, "url(#sea)")
    for i in range(14):
        x, y = (i * 157) % W, 670 + (i * 41) % 200
        b += path(f"M{x} {y} q20 -10 40 0", "none", "#FFFFFF", 4, opacity=0.6)
    b += path("M0 880 Q300 840 540 870 T1080 860 L1080 960 L0 960 Z", "#F6E2B8")
    b += rect(0, 940, W, 760, "url(#deck)")
    for x in range(0, W, 90):
        b += line(x, 940, x, H, "#B27A52", 3, opacity=0.3)
    return g("Backdrop", b)


def sky_cloud():
    return g("SkyCloud", ellipse(250, 220, 100, 34, "#FFFFFF", opacity=0.9), ellipse(300, 200, 60, 34, "#FFFFFF", opacity=0.9),
             data_drift="cloud", data_force="10")


def railing_messy(id):
    posts = "".join(rect(x, 860, 20, 110, "#A89D92", rx=4, extra=f' transform="rotate({(-1) ** (x // 90) * 10} {x + 10} 970)"')
                    for x in range(30, W, 140))
    return g(id, g(id + "_posts", posts, path("M0 880 L400 900", "none", "#A89D92", 14)))


def railing_repaired(id):
    posts = "".join(rect(x, 860, 18, 110, "#FFFFFF", rx=6) for x in range(30, W, 80))
    return g(id, g(id + "_rail", posts, rect(0, 850, W, 20, "#FFFFFF", rx=8), rect(0, 910, W, 12, "#FFFFFF", rx=6)),
             data_anim="Fill", data_fill="To_Right")


def umbrella_messy(id):
    return g(id, g(id + "_pole", line(300, 1250, 330, 780, "#8E8680", 10)),
             g(id + "_canvas", path("M200 820 L400 760 L380 800 L260 850 Z", "#B5AAA0")))


def umbrella_repaired(id):
    return g(id, g(id + "_pole", line(320, 1260, 320, 760, "#FFF8EC", 12)),
             g(id + "_canvas", path("M120 850 Q320 620 520 850 Q470 820 420 850 Q370 820 320 850 Q270 820 220 850 Q170 820 120 850 Z",
                                    "#EF5B5B"),
               path("M220 850 Q260 700 320 660 Q280 740 270 850 Z", "#FFF8EC"),
               path("M420 850 Q380 700 320 660 Q360 740 370 850 Z", "#FFF8EC"), data_clip="pulse"),
             data_anim="Scale_Y_Axis")


def table_messy(id):
    return g(id, g(id + "_table", shadow(320, 1290, 140, 14), path("M200 1180 L440 1160 L430 1190 L210 1210 Z", "#9C8878"),
                   rect(300, 1200, 18, 90, "#7C6A5E", extra=' transform="rotate(14 309 1245)"')))


def table_repaired(id):
    return g(id, g(id + "_table", shadow(320, 1300, 160, 16), ellipse(320, 1180, 150, 36, "#FFFFFF"),
                   rect(308, 1190, 24, 100, "#3A3150", rx=8), ellipse(320, 1296, 60, 12, "#3A3150")),
             g(id + "_drinks", rect(260, 1120, 34, 56, "#FFB15C", rx=8), circle(277, 1114, 10, "#4CC36B"),
               rect(340, 1120, 34, 56, "#FF8A7A", rx=8), line(366, 1120, 380, 1090, "#FFFFFF", 4)), data_anim="Move_To_Down")


def loungers_messy(id):
    return g(id, g(id + "_left", path("M560 1260 L900 1210 L880 1250 L580 1300 Z", "#9C8878")),
             g(id + "_right", path("M600 1420 L980 1400", "none", "#8E7C70", 20)))


def loungers_repaired(id):
    def lounger(y, c):
        return (shadow(780, y + 90, 220, 14) + path(f"M560 {y + 30} L890 {y + 30} L980 {y - 70} L1010 {y - 50} L930 {y + 80} L560 {y + 80} Z", c, "#3A3150", 4)
                + rect(580, y + 80, 16, 30, "#B9794B") + rect(900, y + 80, 16, 30, "#B9794B") + rect(590, y + 40, 80, 26, "#FFF8EC", rx=12))
    return g(id, g(id + "_left", lounger(1180, "#4C9BEF")), g(id + "_right", lounger(1360, "#FFC83D")), data_anim="Move_To_Left")


def boat_messy(id):
    return g(id, g(id + "_wreck", path("M620 720 L760 720 L740 750 L640 750 Z", "#6E645C"), line(690, 720, 700, 660, "#6E645C", 5)))


def boat_repaired(id):
    return g(id, g(id + "_boat", path("M600 740 L800 740 L770 780 L630 780 Z", "#FFFFFF"), line(700, 740, 700, 610, "#3A3150", 5),
                   path("M705 615 L780 730 L705 730 Z", "#FF9F43"), path("M695 630 L640 730 L695 730 Z", "#FFF8EC"),
                   data_clip="bob"), data_anim="Fade")


def plants_messy(id):
    return g(id, g(id + "_pots", rect(40, 1480, 90, 80, "#A89D92", rx=8), rect(140, 1520, 70, 60, "#A89D92", rx=8,
                                                                                  extra=' transform="rotate(70 175 1550)"')))


def plants_repaired(id):
    palm = "".join(ellipse(100 + dx, 1400 + dy, 20, 60, "#3FAE5C").replace("/>", f' transform="rotate({r} {100 + dx} {1400 + dy})"/>')
                   for dx, dy, r in [(-30, -10, -40), (30, -20, 40), (0, -50, 0), (-50, 20, -70), (50, 20, 70)])
    return g(id, g(id + "_palm", palm, data_clip="swing"),
             g(id + "_pots", shadow(130, 1590, 110, 12), rect(50, 1460, 110, 120, "#4C9BEF", rx=16),
               rect(170, 1500, 80, 80, "#FF9F8A", rx=14), circle(210, 1480, 30, "#FFC83D")))


def lanterns_messy(id):
    return g(id, g(id + "_wire", path("M0 1000 Q540 1120 1080 980", "none", "#8E8680", 4)))


def lanterns_repaired(id):
    bulbs = "".join(circle(x, 1000 + 110 * (1 - ((x - 540) / 540) ** 2) * 0.9, 16, ["#FFC83D", "#FF8A7A", "#7FD6F5", "#B79CFF"][i % 4])
                    for i, x in enumerate(range(60, W, 120)))
    return g(id, g(id + "_lights", path("M0 1000 Q540 1200 1080 990", "none", "#3A3150", 4), bulbs), data_anim="InPlace",
             data_particle="sparkle")


def crate_messy(id):
    return g(id, g(id + "_crate", rect(860, 1520, 160, 130, "#B89672", rx=4), line(860, 1520, 1020, 1650, "#8E7050", 5)))


def crate_repaired(id):
    return g(id, g(id + "_cooler", shadow(940, 1660, 100, 12), rect(860, 1520, 170, 130, "#7FD6F5", rx=18),
                   rect(860, 1510, 170, 34, "#FFFFFF", rx=14), rect(920, 1490, 50, 24, "#3A3150", rx=10)),
             g(id + "_shell", path("M700 1600 q30 -50 60 0 z", "#FFB15C"), path("M560 1640 l14 -30 l14 30 z", "#FF8A7A")))


def sandcastle_messy(id):
    return g(id, g(id + "_heap", ellipse(540, 1560, 90, 30, "#E5CDA0")))


def sandcastle_repaired(id):
    return g(id, g(id + "_castle", rect(470, 1480, 140, 80, "#F2D9A6", rx=6), rect(450, 1450, 50, 110, "#F2D9A6", rx=4),
                   rect(580, 1450, 50, 110, "#F2D9A6", rx=4), rect(520, 1420, 40, 60, "#F2D9A6", rx=4),
                   line(540, 1420, 540, 1380, "#3A3150", 3), path("M542 1380 l24 8 l-24 8 z", "#EF5B5B")),
             data_anim="To_Left_Right")


def build():
    body = backdrop() + sky_cloud()
    body += quest(1040, railing_messy, railing_repaired, (540, 900))
    body += quest(1041, boat_messy, boat_repaired, (700, 680))
    body += quest(1042, lanterns_messy, lanterns_repaired, (540, 1060))
    body += quest(1043, umbrella_messy, umbrella_repaired, (320, 800), anim_term=0.2)
    body += quest(1044, table_messy, table_repaired, (320, 1160))
    body += quest(1045, loungers_messy, loungers_repaired, (780, 1300))
    body += quest(1046, plants_messy, plants_repaired, (130, 1450))
    body += quest(1047, crate_messy, crate_repaired, (940, 1520), cloud=lambda id: dust(id, 940, 1580, 120))
    body += quest(1048, sandcastle_messy, sandcastle_repaired, (540, 1480))
    body += quest(1049, lambda id: g(id, g(id + "_bare", rect(380, 1000, 320, 20, "#9C8878", rx=4))),
                  lambda id: g(id, g(id + "_sign", rect(420, 960, 240, 70, "#FFF8EC", rx=20), rect(430, 970, 220, 50, "#4CC36B", rx=16),
                                     circle(470, 995, 12, "#FFC83D"), circle(610, 995, 12, "#FFC83D"))), (540, 980))
    defs = (gradient("sky", "#7FD3F7", "#FFE7C8") + gradient("sea", "#3FA9E0", "#7FD6F5")
            + gradient("deck", "#D9A273", "#C48A5C"))
    return svg(body, defs)
