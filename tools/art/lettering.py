"""Our own stroke lettering: chunky capitals and digits drawn as round-capped strokes with an ink
rim, so that every word in the pictures comes from these shapes and not from a system font.

A glyph is a list of strokes on a grid 4 wide and 6 high (y down). A stroke is a list of points and
arcs; an arc is ("arc", cx, cy, rx, ry, from_degrees, to_degrees), angles counter-clockwise as seen,
0 pointing right."""

import math
import random

from pen import INK, set_color


def _arc(cx, cy, rx, ry, a0, a1):
    return ("arc", cx, cy, rx, ry, a0, a1)


_O = [[_arc(2, 3, 2, 3, 0, 360)]]
_P = [[(0, 6), (0, 0), (2.6, 0), (3.8, 0.9), (3.8, 2.4), (2.6, 3.3), (0, 3.3)]]

GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [
        [(0, 3), (2.5, 3), (3.5, 2.3), (3.5, 0.7), (2.5, 0), (0, 0), (0, 6), (2.8, 6), (3.9, 5.2), (3.9, 3.8), (2.5, 3)]
    ],
    "C": [[_arc(2, 3, 2, 3, 45, 315)]],
    "D": [[(0, 0), (1.8, 0), (3.4, 1), (4, 3), (3.4, 5), (1.8, 6), (0, 6), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[_arc(2, 3, 2, 3, 45, 360), (2.2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(0.8, 0), (3.2, 0)], [(0.8, 6), (3.2, 6)]],
    "J": [[(4, 0), (4, 4.2), _arc(2, 4.2, 2, 1.8, 0, -180)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.5), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": _O,
    "P": _P,
    "Q": _O + [[(2.6, 4.4), (4.2, 6.4)]],
    "R": _P + [[(1.8, 3.3), (4, 6)]],
    "S": [[_arc(2, 1.5, 1.9, 1.5, 20, 270), _arc(2, 4.5, 2, 1.5, 90, -160)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 4), _arc(2, 4, 2, 2, 180, 360), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [[_arc(2, 3, 1.8, 3, 0, 360)]],
    "1": [[(0.8, 1.2), (2.2, 0), (2.2, 6)], [(0.8, 6), (3.6, 6)]],
    "2": [[_arc(2, 1.8, 1.9, 1.8, 160, -30), (0, 6), (4, 6)]],
    "3": [[_arc(2, 1.5, 1.8, 1.5, 150, -90), _arc(2, 4.5, 2, 1.5, 90, -150)]],
    "4": [[(3, 6), (3, 0), (0, 4.2), (4, 4.2)]],
    "5": [[(3.8, 0), (0.5, 0), (0.3, 2.8), _arc(2, 4.1, 2, 1.9, 140, -165)]],
    "6": [[_arc(4, 4.2, 3.9, 4.2, 100, 180)], [_arc(2, 4.2, 1.9, 1.8, 0, 360)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[_arc(2, 1.5, 1.6, 1.5, 0, 360)], [_arc(2, 4.4, 2, 1.6, 0, 360)]],
    "9": [[_arc(2, 1.8, 1.9, 1.8, 0, 360)], [_arc(0, 1.8, 3.9, 4.2, 0, -80)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.9), (2, 5.91)]],
    "?": [[_arc(2, 1.6, 1.9, 1.6, 160, -60), (2, 4)], [(2, 5.9), (2, 5.91)]],
    ".": [[(2, 5.9), (2, 5.91)]],
    ":": [[(2, 1.6), (2, 1.61)], [(2, 5.9), (2, 5.91)]],
    "-": [[(0.6, 3.2), (3.4, 3.2)]],
    "_": [[(0, 6), (4, 6)]],
    "#": [[(1.3, 0.5), (1, 5.5)], [(3, 0.5), (2.7, 5.5)], [(0, 2), (4, 2)], [(0, 4), (4, 4)]],
    " ": [],
}


def _stroke_points(stroke):
    points = []
    for item in stroke:
        if isinstance(item, tuple) and item and item[0] == "arc":
            _, cx, cy, rx, ry, a0, a1 = item
            steps = max(4, int(abs(a1 - a0) / 10))
            for i in range(steps + 1):
                t = math.radians(a0 + (a1 - a0) * i / steps)
                points.append((cx + rx * math.cos(t), cy - ry * math.sin(t)))
        else:
            points.append(item)
    return points


ADVANCE = 5.6  # grid units from one letter to the next


def text_width(text, height, spacing=1.0):
    scale = height / 6
    return (len(text) * ADVANCE * spacing - (ADVANCE * spacing - 4)) * scale


def _text_path(ctx, text, x, y, height, spacing, wobble):
    scale = height / 6
    for i, char in enumerate(text.upper()):
        left = x + i * ADVANCE * spacing * scale
        angle, lift = wobble(i) if wobble else (0.0, 0.0)
        ctx.save()
        ctx.translate(left + 2 * scale, y + 3 * scale + lift)
        ctx.rotate(angle)
        for stroke in GLYPHS.get(char, GLYPHS["?"]):
            points = _stroke_points(stroke)
            ctx.move_to((points[0][0] - 2) * scale, (points[0][1] - 3) * scale)
            for px, py in points[1:]:
                ctx.line_to((px - 2) * scale, (py - 3) * scale)
        ctx.restore()


def draw_text(ctx, text, x, y, height, fill, weight=None, rim=None, ink=INK, spacing=1.0, align="left", wobble=None):
    """Letters with their top-left at (x, y), `height` pixels tall; align "center" centres on x.
    `wobble(i)` gives letter i an extra (angle, lift) for a hand-made look."""
    weight = weight if weight is not None else height * 0.2
    rim = rim if rim is not None else max(2.0, weight * 0.35)
    if align == "center":
        x -= text_width(text, height, spacing) / 2
    for color, width in ((ink, weight + 2 * rim), (fill, weight)):
        if width <= 0 or color is None:
            continue
        _text_path(ctx, text, x, y, height, spacing, wobble)
        ctx.set_line_width(width)
        set_color(ctx, color)
        ctx.stroke()


def wobble_for(seed, angle=0.08, lift=6):
    """A seeded wobble for draw_text: each letter tilted and lifted a little, the same every run."""
    rng = random.Random(seed)
    moves = [(rng.uniform(-angle, angle), rng.uniform(-lift, lift)) for _ in range(32)]
    return lambda i: moves[i]
