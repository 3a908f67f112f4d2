"""Props that stand in the places, on a transparent background with their base on the bottom
edge: a flowerbed, a bush, the back street's dumpster, a garden lamp post, a wall lamp and a
ceiling lamp (the lamps lit)."""

import math
import random

import cairo

from lettering import draw_text
from pen import (
    INK,
    OUTLINE,
    blob,
    canvas,
    capsule,
    ellipse,
    ellipse_path,
    fill_and_outline,
    hexcolor,
    line,
    polygon,
    polygon_path,
    radial_glow,
    rounded_rect,
    save,
    set_color,
    shade,
)

LEAF = hexcolor("4f8a3c")
IRON = hexcolor("33393b")
FLAME = hexcolor("ffe9a3")


def _leaf(ctx, x, y, length, angle, color, width=4):
    """A pointed leaf from its stalk at (x, y)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.3, -length * 0.28, length * 0.75, -length * 0.22, length, 0)
    ctx.curve_to(length * 0.75, length * 0.22, length * 0.3, length * 0.28, 0, 0)
    ctx.restore()
    fill_and_outline(ctx, color, width)
    line(ctx, [(x, y), (x + length * 0.8 * math.cos(angle), y + length * 0.8 * math.sin(angle))], shade(color, 0.72), 2)


def _tulip(ctx, x, y, color):
    ctx.move_to(x - 14, y - 18)
    ctx.line_to(x - 7, y - 8)
    ctx.line_to(x, y - 20)
    ctx.line_to(x + 7, y - 8)
    ctx.line_to(x + 14, y - 18)
    ctx.curve_to(x + 16, y + 2, x + 8, y + 10, x, y + 10)
    ctx.curve_to(x - 8, y + 10, x - 16, y + 2, x - 14, y - 18)
    ctx.close_path()
    fill_and_outline(ctx, color, 4)
    line(ctx, [(x - 6, y - 2), (x - 4, y + 4)], shade(color, 1.4), 3)


def _daisy(ctx, x, y, petal, centre, count=8, size=13):
    for k in range(count):
        a = k * 2 * math.pi / count
        ellipse(ctx, x + size * 0.75 * math.cos(a), y + size * 0.75 * math.sin(a), size * 0.55, size * 0.3, petal, 3, a)
    ellipse(ctx, x, y, size * 0.42, size * 0.42, centre, 3)


def draw_flowerbed():
    surface, ctx = canvas(512, 192)
    rng = random.Random(300)
    blob(ctx, [(20, 170), (40, 132), (140, 118), (256, 114), (380, 118), (480, 130), (496, 170)], hexcolor("5b3d2a"), OUTLINE)
    for _ in range(18):
        ellipse(ctx, rng.uniform(40, 470), rng.uniform(130, 160), rng.uniform(4, 9), rng.uniform(2, 4), hexcolor("7a5238"), 0)
    for _ in range(16):
        _leaf(ctx, rng.uniform(40, 470), rng.uniform(130, 146), rng.uniform(30, 46), rng.uniform(-2.8, -0.3), shade(LEAF, rng.uniform(0.8, 1.0)))
    kinds = ["tulip", "daisy", "bloom", "tulip", "bloom", "daisy", "tulip", "daisy", "bloom", "tulip", "daisy", "bloom", "tulip"]
    colors = [hexcolor(c) for c in ("e8483e", "f07a8f", "f5cf45", "8a5cc4", "f08a3c", "e8483e", "f07a8f")]
    for k, kind in enumerate(kinds):
        x = 44 + k * 35 + rng.uniform(-6, 6)
        top = rng.uniform(36, 90)
        capsule(ctx, [(x, 140), (x + rng.uniform(-8, 8), (140 + top) / 2), (x, top)], hexcolor("5e9a45"), 4, 3)
        _leaf(ctx, x, (140 + top) / 2 + 10, 22, rng.choice((-0.6, -2.5)), LEAF, 3)
        color = colors[k % len(colors)]
        if kind == "tulip":
            _tulip(ctx, x, top, color)
        elif kind == "daisy":
            _daisy(ctx, x, top, hexcolor("f6f2e6"), hexcolor("f5c542"))
        else:
            _daisy(ctx, x, top, color, shade(color, 0.6), 6, 15)
    # Brick edging along the front.
    for k in range(11):
        x = 6 + k * 46
        color = shade(hexcolor("b0553c"), rng.uniform(0.88, 1.06))
        rounded_rect(ctx, x, 158, 46, 30, 5, color, 5)
        line(ctx, [(x + 8, 165), (x + 38, 165)], (1, 0.9, 0.8, 0.35), 3)
    # A snail making its way along the edging.
    ellipse(ctx, 392, 150, 20, 6, hexcolor("b9a98a"), 4)
    ellipse(ctx, 398, 142, 12, 12, hexcolor("c98a4a"), 4)
    ctx.arc(398, 142, 6, 0, 1.5 * math.pi)
    ctx.set_line_width(2.5)
    set_color(ctx, INK)
    ctx.stroke()
    for dx in (-2, 4):
        line(ctx, [(376 + dx, 148), (372 + dx * 1.5, 136)], INK, 2.5)
    save(surface, "flowerbed")


def _lumps(ctx, circles, fill, width):
    """The outline of a union of circles: all rims first, then all fills over them."""
    for x, y, r in circles:
        ellipse_path(ctx, x, y, r, r)
    ctx.set_line_width(2 * width)
    set_color(ctx, INK)
    ctx.stroke()
    for x, y, r in circles:
        ellipse_path(ctx, x, y, r, r)
    set_color(ctx, fill)
    ctx.fill()


def draw_bush():
    surface, ctx = canvas(256, 256)
    rng = random.Random(310)
    green = hexcolor("4d8a3f")
    circles = [(128, 150, 86), (70, 180, 56), (186, 180, 56), (92, 104, 50), (164, 100, 52), (128, 74, 44), (40, 214, 34), (216, 214, 34), (128, 206, 46)]
    _lumps(ctx, circles, green, OUTLINE)
    ctx.save()
    for x, y, r in circles:
        ellipse_path(ctx, x, y, r, r)
    ctx.clip()
    shadow = cairo.LinearGradient(0, 60, 0, 252)
    shadow.add_color_stop_rgba(0, 1, 1, 0.8, 0.12)
    shadow.add_color_stop_rgba(1, 0.05, 0.1, 0.05, 0.45)
    ctx.set_source(shadow)
    ctx.paint()
    for x, y, r in circles[1:]:
        ctx.arc(x - r * 0.1, y - r * 0.05, r * 0.8, math.pi * 1.1, math.pi * 1.7)
        ctx.set_line_width(4)
        set_color(ctx, shade(green, 1.25))
        ctx.stroke()
    for _ in range(40):
        x, y = rng.uniform(30, 226), rng.uniform(50, 220)
        _leaf(ctx, x, y, rng.uniform(10, 16), rng.uniform(0, 2 * math.pi), shade(green, rng.uniform(0.85, 1.2)), 2)
    ctx.restore()
    for _ in range(7):
        x, y = rng.uniform(60, 200), rng.uniform(70, 200)
        ellipse(ctx, x, y, 6, 6, hexcolor("d6403c"), 3)
        ellipse(ctx, x - 2, y - 2, 2, 2, (1, 1, 1, 0.8), 0)
    save(surface, "bush")


def _bag(ctx, x, y, rx, ry, tilt=0.0):
    """A tied black bin bag sitting at (x, y) on its bottom."""
    bag = hexcolor("3a3f4f")
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(tilt)
    blob(ctx, [(-rx, -ry * 0.35), (-rx * 0.55, -ry * 0.95), (0, -ry * 1.05), (rx * 0.55, -ry * 0.95), (rx, -ry * 0.35), (rx * 0.8, 0), (-rx * 0.8, 0)], bag, 5)
    polygon(ctx, [(-8, -ry * 1.0), (8, -ry * 1.0), (16, -ry * 1.3), (0, -ry * 1.18), (-16, -ry * 1.3)], bag, 4)
    line(ctx, [(-rx * 0.5, -ry * 0.7), (-rx * 0.2, -ry * 0.85)], (1, 1, 1, 0.35), 5)
    line(ctx, [(-rx * 0.2, -ry * 0.4), (rx * 0.1, -ry * 0.2)], shade(bag, 0.7), 3)
    ctx.restore()


def draw_dumpster():
    surface, ctx = canvas(512, 384)
    green = hexcolor("3f7d4a")
    # Casters first, under the body.
    for x in (110, 402):
        polygon(ctx, [(x - 14, 330), (x + 14, 330), (x + 10, 356), (x - 10, 356)], IRON, 4)
        ellipse(ctx, x, 362, 16, 16, hexcolor("2a2a2e"), 5)
        ellipse(ctx, x, 362, 5, 5, hexcolor("8a8a92"), 0)
    polygon(ctx, [(44, 150), (468, 150), (450, 344), (62, 344)], green, OUTLINE + 1)
    for k in range(6):
        x = 88 + k * 67
        rounded_rect(ctx, x - 10, 176, 20, 150, 8, shade(green, 0.82), 4)
        line(ctx, [(x - 4, 184), (x - 4, 316)], shade(green, 1.2), 3)
    rounded_rect(ctx, 150, 222, 212, 56, 8, shade(green, 0.9), 4)
    draw_text(ctx, "TRASH", 256, 234, 32, hexcolor("d8e8c8"), weight=6, rim=3, align="center")
    for x, y, length in ((120, 300, 36), (330, 190, 30), (420, 280, 24)):
        line(ctx, [(x, y), (x + 2, y + length)], hexcolor("8a4a28", 0.6), 5)
    for side in (-1, 1):
        x = 256 + side * 230
        rounded_rect(ctx, x - 18, 182, 36, 22, 4, shade(green, 0.7), 4)
    # The lid, propped open by a bag that did not fit: it bulges out of the dark gap.
    polygon(ctx, [(40, 140), (472, 140), (468, 96), (44, 112)], hexcolor("1c1f22"), OUTLINE)
    _bag(ctx, 290, 146, 84, 44, 0.05)
    rounded_rect(ctx, 36, 136, 440, 24, 8, shade(green, 0.75), OUTLINE)
    polygon(ctx, [(40, 112), (468, 96), (462, 58), (62, 40)], shade(green, 0.9), OUTLINE)
    line(ctx, [(74, 52), (446, 70)], shade(green, 1.25), 4)
    for x in (140, 380):
        rounded_rect(ctx, x - 20, 100 - (x - 140) * 0.04, 40, 10, 5, IRON, 3)
    # More bags on the ground.
    _bag(ctx, 70, 382, 64, 80, -0.08)
    _bag(ctx, 452, 382, 56, 66, 0.1)
    save(surface, "dumpster")


def _lantern(ctx, cx, top, half_top, half_bottom, height):
    """An iron lantern with a glowing glass body, its cap's peak at (cx, top)."""
    radial_glow(ctx, cx, top + 26 + height / 2, 64, hexcolor("ffd27a"), ((0.0, 0.75), (0.45, 0.3), (1.0, 0.0)))
    glass_top = top + 26
    glass_bottom = glass_top + height
    polygon(ctx, [(cx - half_top, glass_top), (cx + half_top, glass_top), (cx + half_bottom, glass_bottom), (cx - half_bottom, glass_bottom)], FLAME, 4)
    radial_glow(ctx, cx, glass_top + height * 0.55, height * 0.45, hexcolor("fffbe8"), ((0.0, 1.0), (1.0, 0.0)))
    ellipse(ctx, cx, glass_top + height * 0.55, 4, 7, hexcolor("ffb347"), 2)
    line(ctx, [(cx, glass_top), (cx, glass_bottom)], IRON, 4)
    polygon(ctx, [(cx - half_top - 8, glass_top + 2), (cx + half_top + 8, glass_top + 2), (cx, top)], IRON, 4)
    ellipse(ctx, cx, top - 4, 5, 5, IRON, 3)
    polygon(ctx, [(cx - half_bottom - 4, glass_bottom), (cx + half_bottom + 4, glass_bottom), (cx + 8, glass_bottom + 12), (cx - 8, glass_bottom + 12)], IRON, 4)
    return glass_bottom + 12


def draw_lamp_post():
    surface, ctx = canvas(128, 512)
    bottom = _lantern(ctx, 64, 18, 24, 18, 62)
    capsule(ctx, [(64, bottom), (64, 480)], IRON, 10, 4)
    capsule(ctx, [(40, 150), (88, 150)], IRON, 6, 4)
    for y in (bottom + 8, 300, 430):
        rounded_rect(ctx, 54, y, 20, 10, 4, IRON, 3)
    polygon(ctx, [(46, 500), (82, 500), (74, 462), (54, 462)], IRON, 4)
    rounded_rect(ctx, 36, 496, 56, 14, 4, shade(IRON, 1.2), 4)
    line(ctx, [(60, 200), (60, 440)], (1, 1, 1, 0.18), 3)
    save(surface, "lamp_post")


def draw_wall_lamp():
    surface, ctx = canvas(128, 128)
    rounded_rect(ctx, 50, 4, 28, 20, 5, IRON, 4)
    capsule(ctx, [(64, 22), (64, 34)], IRON, 6, 3)
    bottom = _lantern(ctx, 64, 38, 16, 12, 50)
    ellipse(ctx, 64, bottom + 4, 4, 4, IRON, 3)
    save(surface, "wall_lamp")


def draw_ceiling_lamp():
    surface, ctx = canvas(128, 192)
    cone = cairo.LinearGradient(0, 130, 0, 192)
    cone.add_color_stop_rgba(0, 1, 0.9, 0.6, 0.35)
    cone.add_color_stop_rgba(1, 1, 0.9, 0.6, 0.0)
    polygon_path(ctx, [(24, 128), (104, 128), (124, 192), (4, 192)])
    ctx.set_source(cone)
    ctx.fill()
    radial_glow(ctx, 64, 136, 60, hexcolor("ffd27a"), ((0.0, 0.8), (0.5, 0.25), (1.0, 0.0)))
    rounded_rect(ctx, 44, -6, 40, 14, 5, hexcolor("d8d0bc"), 4)
    line(ctx, [(64, 8), (64, 66)], INK, 4)
    rounded_rect(ctx, 56, 60, 16, 14, 4, hexcolor("c9a24a"), 3)
    ellipse(ctx, 64, 136, 15, 15, hexcolor("fffbe8"), 4)
    ellipse(ctx, 60, 132, 4, 5, (1, 1, 1, 1), 0)
    shade_color = hexcolor("5f9e8f")
    ctx.move_to(54, 72)
    ctx.line_to(74, 72)
    ctx.curve_to(96, 90, 108, 110, 112, 128)
    ctx.curve_to(90, 136, 38, 136, 16, 128)
    ctx.curve_to(20, 110, 32, 90, 54, 72)
    ctx.close_path()
    fill_and_outline(ctx, shade_color, 5)
    line(ctx, [(46, 86), (28, 122)], shade(shade_color, 1.35), 4)
    ellipse_path(ctx, 64, 129, 46, 6)
    set_color(ctx, hexcolor("fff0b8"))
    ctx.fill()
    save(surface, "ceiling_lamp")


def draw():
    draw_flowerbed()
    draw_bush()
    draw_dumpster()
    draw_lamp_post()
    draw_wall_lamp()
    draw_ceiling_lamp()
