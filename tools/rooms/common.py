"""Shared drawing helpers for the rooms' SVG art (assets/rooms/). Each room script prints one
document; `python3 tools/rooms/make.py` writes them all. The art is flat shapes with soft
shadows in the palette of the interface skin."""

W, H = 1080, 1700

INK = "#3A3150"
PAPER = "#FFF8EC"


def svg(body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'<defs>\n{defs}</defs>\n{body}</svg>\n')


def gradient(id, top, bottom, horizontal=False):
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    return (f'<linearGradient id="{id}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>\n')


def radial(id, inner, outer):
    return (f'<radialGradient id="{id}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>\n')


def g(id, *children, **data):
    attrs = "".join(f' data-{k.replace("_", "-")}="{v}"' for k, v in data.items())
    ident = f' id="{id}"' if id else ""
    return f'<g{ident}{attrs}>\n' + "".join(children) + "</g>\n"


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, opacity=1, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity != 1 else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}{o}{extra}/>\n'


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=1):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity != 1 else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}{o}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, opacity=1):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity != 1 else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{s}{o}/>\n'


def path(d, fill, stroke=None, sw=0, opacity=1, cap="round"):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" stroke-linejoin="round"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity != 1 else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}/>\n'


def line(x1, y1, x2, y2, stroke, sw, opacity=1):
    o = f' opacity="{opacity}"' if opacity != 1 else ""
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linecap="round"{o}/>\n')


def shadow(cx, cy, rx, ry, opacity=0.18):
    return ellipse(cx, cy, rx, ry, "#2A1E3C", opacity=opacity)


def point(id, x, y):
    """The anchor of an object's price marker: an unpainted point."""
    return f'<circle id="{id}" cx="{x}" cy="{y}" r="4" fill="none"/>\n'


def quest(qid, messy, repaired, mission, cloud=None, anim_term=None):
    """A quest object: its messy group, its repaired group, the marker's anchor (x, y), a cover."""
    key = f"Quest_{qid}"
    data = {"anim_term": anim_term} if anim_term is not None else {}
    parts = [messy(key + "_Messy"), repaired(key + "_Repaired"), point(key + "_MissionPoint", *mission)]
    if cloud:
        parts.append(cloud(key + "_Cloud"))
    return g(key, *parts, **data)


def dust(id, cx, cy, spread):
    """A grey cloud of dust, in puffs that part one by one."""
    puffs = [(-0.6, 0.1, 0.55), (-0.2, -0.25, 0.7), (0.25, -0.1, 0.65), (0.6, 0.15, 0.5), (0, 0.25, 0.6)]
    body = ""
    for i, (dx, dy, r) in enumerate(puffs):
        x, y, rr = cx + dx * spread, cy + dy * spread, r * spread * 0.7
        body += g(f"{id}_{i}", circle(x, y, rr, "#CFC8D6"), circle(x - rr * 0.25, y - rr * 0.3, rr * 0.55, "#E6E1EA"))
    return g(id, body)
