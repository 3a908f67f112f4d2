"""Pictures mapped once onto a box face, each filling its canvas edge to edge: the house's
front_door, house_window (lit) and house_window_dark, the shed_door, the garden gate, the diner's
counter_front and its glass diner_door with the OPEN sign."""

import math
import random

import cairo

from lettering import draw_text
from pen import (
    INK,
    canvas,
    capsule,
    crescent_path,
    ellipse,
    fill_and_outline,
    hexcolor,
    line,
    polygon,
    radial_glow,
    rounded_rect,
    rounded_rect_path,
    save,
    set_color,
    shade,
    star_points,
)
from tiling import grain, knot

EDGE = 4.0  # ink on these faces: lighter than a character's, heavier than a texture's


def _frame_edge(ctx, width, height):
    ctx.rectangle(0, 0, width, height)
    ctx.set_line_width(2 * EDGE)
    set_color(ctx, INK)
    ctx.stroke()


def _raised_panel(ctx, x, y, w, h, paint):
    """A raised-and-fielded door panel: light bevels up and left, dark down and right."""
    ctx.rectangle(x, y, w, h)
    fill_and_outline(ctx, shade(paint, 0.78), EDGE)
    b = 12
    polygon(ctx, [(x, y), (x + w, y), (x + w - b, y + b), (x + b, y + b)], shade(paint, 1.12), 2)
    polygon(ctx, [(x, y), (x + b, y + b), (x + b, y + h - b), (x, y + h)], shade(paint, 1.05), 2)
    polygon(ctx, [(x + w, y), (x + w, y + h), (x + w - b, y + h - b), (x + w - b, y + b)], shade(paint, 0.82), 2)
    polygon(ctx, [(x, y + h), (x + w, y + h), (x + w - b, y + h - b), (x + b, y + h - b)], shade(paint, 0.7), 2)
    ctx.rectangle(x + b, y + b, w - 2 * b, h - 2 * b)
    fill_and_outline(ctx, paint, 2.5)


def _brass(ctx, x, y, radius):
    ellipse(ctx, x, y, radius, radius, hexcolor("d9a93e"), EDGE)
    ellipse(ctx, x - radius * 0.3, y - radius * 0.3, radius * 0.35, radius * 0.3, hexcolor("fbe9a6"), 0)


def _paint_chips(ctx, rng, count, width, height, under):
    for _ in range(count):
        x, y = rng.uniform(6, width - 6), rng.uniform(height * 0.55, height - 6)
        r = rng.uniform(3, 7)
        ellipse(ctx, x, y, r, r * rng.uniform(0.5, 0.9), under, 1.5, rng.uniform(0, 3))


def _warm_glass(ctx, x, y, w, h):
    glow = cairo.RadialGradient(x + w / 2, y + h * 0.55, 4, x + w / 2, y + h * 0.55, max(w, h) * 0.7)
    glow.add_color_stop_rgb(0, 1.0, 0.93, 0.66)
    glow.add_color_stop_rgb(1, 0.91, 0.6, 0.28)
    ctx.set_source(glow)


def draw_front_door():
    surface, ctx = canvas(256, 512)
    paint = hexcolor("3f7d59")
    set_color(ctx, paint)
    ctx.paint()
    rng = random.Random(200)
    grain(ctx, rng, 14, 0, 256, shade(paint, 0.85)[:3] + (0.35,), amplitude=(0.5, 1.5))
    _fanlight(ctx, paint)
    draw_text(ctx, "13", 128, 139, 18, hexcolor("e8bb4a"), weight=4, rim=2, align="center")
    for x in (34, 138):
        _raised_panel(ctx, x, 166, 84, 122, paint)
        _raised_panel(ctx, x, 366, 84, 114, paint)
    _lock_rail(ctx)
    # A kick plate and a few chips of paint worn down to the wood.
    ctx.rectangle(0, 488, 256, 24)
    fill_and_outline(ctx, hexcolor("b98f3c"), EDGE)
    line(ctx, [(8, 494), (248, 494)], (1, 0.95, 0.7, 0.5), 3)
    _paint_chips(ctx, rng, 6, 256, 480, hexcolor("b08a5a"))
    _frame_edge(ctx, 256, 512)
    save(surface, "front_door")


def _fanlight(ctx, paint):
    """The door's little arched window: warm hall light behind four panes."""
    ctx.move_to(44, 132)
    ctx.line_to(44, 70)
    ctx.arc(128, 70, 84, math.pi, 2 * math.pi)
    ctx.line_to(212, 132)
    ctx.close_path()
    fill_and_outline(ctx, shade(paint, 0.8), EDGE)
    ctx.move_to(56, 124)
    ctx.line_to(56, 74)
    ctx.arc(128, 74, 72, math.pi, 2 * math.pi)
    ctx.line_to(200, 124)
    ctx.close_path()
    path = ctx.copy_path()
    _warm_glass(ctx, 56, 20, 144, 104)
    ctx.fill()
    line(ctx, [(128, 0), (128, 124)], paint, 8)
    line(ctx, [(56, 84), (200, 84)], paint, 8)
    line(ctx, [(70, 40), (96, 20)], (1, 1, 1, 0.4), 5)
    ctx.append_path(path)
    ctx.set_line_width(EDGE)
    set_color(ctx, INK)
    ctx.stroke()


def _lock_rail(ctx):
    """Letterbox, keyhole and knob."""
    rounded_rect(ctx, 82, 310, 92, 28, 6, hexcolor("d9a93e"), EDGE)
    rounded_rect(ctx, 92, 320, 72, 8, 3, INK, 0)
    rounded_rect(ctx, 204, 294, 20, 30, 8, hexcolor("d9a93e"), 3)
    ellipse(ctx, 214, 304, 3, 3, INK, 0)
    polygon(ctx, [(212, 306), (216, 306), (217, 316), (211, 316)], INK, 0)
    _brass(ctx, 214, 342, 13)
    for k in range(4):
        line(ctx, [(196 + k * 6, 356 + k), (204 + k * 6, 352 + k)], (1, 1, 1, 0.3), 1.5)


def _curtain(ctx, side, color, tie_y):
    """A curtain drawn back to one side of a window 256 wide, gathered by a tie-back."""
    x0 = 24 if side < 0 else 232
    inner = 128 + side * 56
    ctx.move_to(x0, 24)
    ctx.line_to(inner, 24)
    ctx.curve_to(inner + side * 8, tie_y - 60, x0 - side * 52, tie_y - 10, x0 - side * 34, tie_y)
    ctx.curve_to(x0 - side * 46, tie_y + 30, x0 - side * 30, 200, x0 - side * 40, 212)
    ctx.line_to(x0, 212)
    ctx.close_path()
    fill_and_outline(ctx, color, EDGE)
    for k in (1, 2):
        fx = x0 - side * 12 * k
        line(ctx, [(fx, 30), (fx - side * (10 + 6 * k), tie_y - 4), (fx - side * 4, 208)], shade(color, 0.72), 3)
    rounded_rect(ctx, x0 - side * 44 - 8, tie_y - 6, 28, 12, 5, hexcolor("e2b84a"), 3)


def _window(name, glass, room, curtain, reflection):
    """A sash window filling 256 x 256: cream frame and sill, the view behind, curtains, bars."""
    surface, ctx = canvas(256, 256)
    frame = hexcolor("e6dcc4")
    set_color(ctx, frame)
    ctx.paint()
    ctx.rectangle(24, 24, 208, 188)
    glass(ctx)
    ctx.fill()
    room(ctx)
    _curtain(ctx, -1, curtain, 150)
    _curtain(ctx, 1, curtain, 150)
    rounded_rect(ctx, 18, 14, 220, 22, 6, shade(curtain, 0.85), EDGE)
    for x in range(30, 232, 20):
        line(ctx, [(x, 36), (x + 6, 40)], shade(curtain, 0.6), 3)
    reflection(ctx)
    for bar in ([(128, 36), (128, 212)], [(24, 120), (232, 120)]):
        capsule(ctx, bar, frame, 9, EDGE / 2 + 0.5)
    ctx.rectangle(24, 24, 208, 188)
    ctx.set_line_width(EDGE)
    set_color(ctx, INK)
    ctx.stroke()
    # The sill sticks out a little and throws a shadow down the wall below.
    ctx.rectangle(0, 212, 256, 16)
    fill_and_outline(ctx, shade(frame, 1.08), EDGE)
    ctx.rectangle(0, 228, 256, 28)
    fill_and_outline(ctx, shade(frame, 0.85), EDGE)
    line(ctx, [(4, 233), (252, 233)], (0, 0, 0, 0.18), 6)
    _frame_edge(ctx, 256, 256)
    save(surface, name)


def draw_house_windows():
    def lit_glass(ctx):
        _warm_glass(ctx, 24, 24, 208, 188)

    def lit_room(ctx):
        # A picture on the back wall and a lamp, as warm shapes behind the glass.
        rounded_rect(ctx, 96, 64, 44, 34, 3, hexcolor("c47a3a", 0.7), 0)
        rounded_rect(ctx, 102, 70, 32, 22, 2, hexcolor("f6d58c", 0.8), 0)
        radial_glow(ctx, 164, 150, 46, hexcolor("fff6cc"), ((0.0, 0.9), (1.0, 0.0)))
        polygon(ctx, [(150, 136), (178, 136), (186, 156), (142, 156)], hexcolor("b5612e", 0.85), 0)
        line(ctx, [(164, 156), (164, 212)], hexcolor("8a4a26", 0.8), 4)
        rounded_rect(ctx, 24, 180, 208, 32, 0, hexcolor("a55a2e", 0.45), 0)

    def lit_reflection(ctx):
        line(ctx, [(60, 100), (92, 60)], (1, 1, 1, 0.35), 6)
        line(ctx, [(176, 200), (200, 170)], (1, 1, 1, 0.3), 4)

    def dark_glass(ctx):
        night = cairo.LinearGradient(0, 24, 256, 212)
        night.add_color_stop_rgb(0, 0.28, 0.34, 0.48)
        night.add_color_stop_rgb(1, 0.17, 0.2, 0.3)
        ctx.set_source(night)

    def dark_room(ctx):
        rounded_rect(ctx, 24, 180, 208, 32, 0, (0.08, 0.08, 0.14, 0.35), 0)

    def moon_reflection(ctx):
        radial_glow(ctx, 172, 78, 42, hexcolor("e8ecff"), ((0.0, 0.45), (1.0, 0.0)))
        ellipse(ctx, 172, 78, 16, 16, hexcolor("eef0ff", 0.9), 0)
        crescent_path(ctx, 172, 78, 16, 14, (7, -5))
        set_color(ctx, hexcolor("c9cde8", 0.7))
        ctx.fill()
        for y0 in (150, 170):
            line(ctx, [(60, y0), (96, y0 - 40)], (0.85, 0.9, 1, 0.22), 6)
        line(ctx, [(146, 104), (200, 100)], (0.7, 0.75, 0.9, 0.35), 3)

    _window("house_window", lit_glass, lit_room, hexcolor("b9434d"), lit_reflection)
    _window("house_window_dark", dark_glass, dark_room, hexcolor("6e4a66"), moon_reflection)


def _planks(ctx, rng, count, width, height, wood):
    size = width / count
    for i in range(count):
        color = shade(wood, rng.uniform(0.88, 1.06))
        ctx.rectangle(i * size, 0, size, height)
        set_color(ctx, color)
        ctx.fill()
        ctx.save()
        ctx.rectangle(i * size, 0, size, height)
        ctx.clip()
        grain(ctx, rng, 6, i * size, size, shade(color, 0.72)[:3] + (0.55,))
        ctx.restore()
        line(ctx, [(i * size, 0), (i * size, height)], INK, 3)
    knot(ctx, size * 1.5, height * 0.62, 5, 10, wood)
    knot(ctx, size * 3.4, height * 0.35, 4, 8, wood)


def _nails(ctx, points):
    for x, y in points:
        ellipse(ctx, x, y, 3, 3, hexcolor("4a4448"), 1.5)


def draw_shed_door():
    surface, ctx = canvas(256, 384)
    rng = random.Random(210)
    wood = hexcolor("9a7650")
    _planks(ctx, rng, 5, 256, 384, wood)
    # The Z: two ledges and a brace rising from the hinge side to the latch side.
    ledge = shade(wood, 1.1)
    polygon(ctx, [(8, 292), (64, 292), (248, 92), (192, 92)], shade(wood, 1.04), EDGE)
    line(ctx, [(24, 288), (200, 96)], (1, 0.95, 0.85, 0.3), 3)
    for y in (52, 292):
        ctx.rectangle(-4, y, 264, 40)
        fill_and_outline(ctx, ledge, EDGE)
        line(ctx, [(0, y + 6), (256, y + 6)], (1, 0.95, 0.85, 0.3), 3)
        _nails(ctx, [(25 + k * 51.2, y + 12) for k in range(5)] + [(25 + k * 51.2, y + 28) for k in range(5)])
    _nails(ctx, [(74, 256), (128, 196), (184, 136)])
    _strap_hinges(ctx)
    _padlock(ctx)
    _frame_edge(ctx, 256, 384)
    save(surface, "shed_door")


def _strap_hinges(ctx):
    iron = hexcolor("3a3838")
    for y in (72, 312):
        polygon(ctx, [(-4, y - 12), (118, y - 5), (118, y + 5), (-4, y + 12)], iron, 3)
        ellipse(ctx, 122, y, 9, 9, iron, 3)
        for x in (20, 60, 100):
            ellipse(ctx, x, y, 2.5, 2.5, hexcolor("8a8688"), 0)


def _padlock(ctx):
    """The hasp (a hinged strap over a staple) and a fat padlock."""
    polygon(ctx, [(160, 186), (232, 182), (232, 204), (160, 200)], hexcolor("5e5b5a"), 3)
    ellipse(ctx, 166, 193, 3, 3, hexcolor("9a9698"), 0)
    rounded_rect(ctx, 214, 180, 18, 26, 4, hexcolor("6f6c6a"), 3)
    ctx.arc(222, 212, 13, math.pi, 2 * math.pi)
    ctx.set_line_width(13)
    set_color(ctx, INK)
    ctx.stroke()
    ctx.arc(222, 212, 13, math.pi, 2 * math.pi)
    ctx.set_line_width(6)
    set_color(ctx, hexcolor("c9ccd2"))
    ctx.stroke()
    rounded_rect(ctx, 200, 210, 44, 40, 8, hexcolor("d9a93e"), EDGE)
    ellipse(ctx, 222, 226, 4, 4, INK, 0)
    polygon(ctx, [(220, 228), (224, 228), (225, 240), (219, 240)], INK, 0)
    line(ctx, [(206, 216), (206, 242)], (1, 0.95, 0.7, 0.6), 3)


def draw_gate():
    """A white picket gate; the gaps show the dusky garden beyond, so the face stays opaque."""
    surface, ctx = canvas(512, 256)
    beyond = cairo.LinearGradient(0, 0, 0, 256)
    beyond.add_color_stop_rgb(0, 0.3, 0.36, 0.33)
    beyond.add_color_stop_rgb(1, 0.2, 0.27, 0.2)
    ctx.set_source(beyond)
    ctx.paint()
    rng = random.Random(220)
    for _ in range(26):
        x, y, r = rng.uniform(0, 512), rng.uniform(90, 256), rng.uniform(16, 34)
        ellipse(ctx, x, y, r, r * 0.8, (0.16, 0.24, 0.17, 0.6), 0)
    _pickets(ctx, rng, hexcolor("dcd5c3"))
    _gate_ironwork(ctx)
    _frame_edge(ctx, 512, 256)
    save(surface, "gate")


def _pickets(ctx, rng, paint):
    """Rails and a brace behind nine pointed pickets whose tops dip toward the middle."""
    for y in (64, 180):
        ctx.rectangle(-4, y, 520, 26)
        fill_and_outline(ctx, shade(paint, 0.82), EDGE)
    polygon(ctx, [(20, 180), (60, 180), (500, 90), (460, 90)], shade(paint, 0.78), EDGE)
    pitch = 512 / 9
    for k in range(9):
        cx = pitch * (k + 0.5)
        top = 14 + 30 * (1 - ((cx - 256) / 256) ** 2)
        color = shade(paint, rng.uniform(0.94, 1.04))
        polygon(ctx, [(cx - 20, 262), (cx - 20, top + 20), (cx, top), (cx + 20, top + 20), (cx + 20, 262)], color, EDGE)
        line(ctx, [(cx - 13, top + 24), (cx - 13, 250)], (1, 1, 1, 0.45), 4)
        line(ctx, [(cx + 13, top + 26), (cx + 13, 250)], shade(paint, 0.8), 3)
        for y in (77, 193):
            _nails(ctx, [(cx - 8, y), (cx + 8, y)])
        for _ in range(rng.randint(0, 2)):
            y = rng.uniform(top + 40, 240)
            ellipse(ctx, cx + rng.uniform(-10, 10), y, rng.uniform(2.5, 5), rng.uniform(2, 4), hexcolor("a58a64"), 1.5)


def _gate_ironwork(ctx):
    """Hinges on the left, the latch and its ring on the right."""
    iron = hexcolor("3a3838")
    for y in (77, 193):
        polygon(ctx, [(-4, y - 9), (70, y - 4), (70, y + 4), (-4, y + 9)], iron, 3)
    rounded_rect(ctx, 452, 110, 56, 18, 5, iron, 3)
    ctx.arc(470, 140, 12, 0, 2 * math.pi)
    ctx.set_line_width(9)
    set_color(ctx, INK)
    ctx.stroke()
    ctx.arc(470, 140, 12, 0, 2 * math.pi)
    ctx.set_line_width(4)
    set_color(ctx, hexcolor("8a8688"))
    ctx.stroke()


def _chrome(ctx, x, y, w, h, vertical=False):
    """A strip of polished chrome: bright and dark bands along it and an ink rim."""
    band = cairo.LinearGradient(x, y, x + w, y) if vertical else cairo.LinearGradient(x, y, x, y + h)
    for offset, grey in ((0, 0.95), (0.35, 0.72), (0.5, 0.98), (0.75, 0.6), (1, 0.85)):
        band.add_color_stop_rgb(offset, grey, grey, grey * 1.04)
    ctx.rectangle(x, y, w, h)
    ctx.set_source(band)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    set_color(ctx, INK)
    ctx.stroke()


def draw_counter_front():
    surface, ctx = canvas(512, 256)
    red, cream = hexcolor("c23b3e"), hexcolor("f1e6c8")
    set_color(ctx, red)
    ctx.paint()
    for k in range(4):
        x = k * 128 + 14
        rounded_rect(ctx, x, 40, 100, 162, 10, shade(red, 0.85), EDGE)
        rounded_rect(ctx, x + 8, 48, 84, 146, 7, red, 2.5)
        line(ctx, [(x + 16, 58), (x + 16, 180)], (1, 1, 1, 0.28), 6)
        # A cream boomerang and gold sparks on every panel: the diner's own mark.
        ctx.move_to(x + 18, 146)
        ctx.curve_to(x + 38, 96, x + 64, 96, x + 84, 124)
        ctx.curve_to(x + 62, 114, x + 40, 118, x + 18, 146)
        fill_and_outline(ctx, cream, 2.5)
        for dx, dy, r in ((30, 78, 8), (72, 160, 9), (62, 72, 6)):
            polygon(ctx, star_points(x + dx, dy, r, r * 0.4, 4), hexcolor("f5c542"), 1.5)
    for k in range(5):
        _chrome(ctx, k * 128 - 6, 26, 12, 190, vertical=True)
    _chrome(ctx, -4, 0, 520, 28)
    ctx.rectangle(-4, 216, 520, 44)
    fill_and_outline(ctx, hexcolor("3c3b44"), EDGE)
    _chrome(ctx, -4, 212, 520, 8)
    rng = random.Random(230)
    for _ in range(12):
        x, y = rng.uniform(10, 480), rng.uniform(228, 250)
        line(ctx, [(x, y), (x + rng.uniform(10, 30), y + rng.uniform(-3, 3))], (1, 1, 1, 0.14), 3)
    for x, y in ((60, 10), (320, 8), (450, 14)):
        _sparkle(ctx, x, y, 9)
    _frame_edge(ctx, 512, 256)
    save(surface, "counter_front")


def _sparkle(ctx, x, y, r):
    polygon(ctx, [(x, y - r), (x + r * 0.22, y - r * 0.22), (x + r, y), (x + r * 0.22, y + r * 0.22), (x, y + r), (x - r * 0.22, y + r * 0.22), (x - r, y), (x - r * 0.22, y - r * 0.22)], (1, 1, 1, 0.95), 0)


def draw_diner_door():
    surface, ctx = canvas(256, 512)
    alu = hexcolor("b4bac3")
    set_color(ctx, alu)
    ctx.paint()
    line(ctx, [(10, 8), (10, 504)], (1, 1, 1, 0.5), 5)
    _diner_glass(ctx)
    _open_sign(ctx)
    _push_bar(ctx, alu)
    # The kick plate.
    ctx.rectangle(26, 432, 204, 66)
    fill_and_outline(ctx, shade(alu, 0.82), EDGE)
    for y in range(440, 496, 6):
        line(ctx, [(30, y), (226, y)], (1, 1, 1, 0.18), 1.5)
    _frame_edge(ctx, 256, 512)
    save(surface, "diner_door")


def _diner_glass(ctx):
    """The warm diner seen through the glass, a counter's edge, streaks of reflection."""
    glass = cairo.LinearGradient(0, 26, 0, 420)
    glass.add_color_stop_rgb(0, 0.5, 0.63, 0.68)
    glass.add_color_stop_rgb(1, 0.4, 0.5, 0.56)
    rounded_rect_path(ctx, 26, 26, 204, 394, 6)
    path = ctx.copy_path()
    ctx.set_source(glass)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for x in (70, 180):
        radial_glow(ctx, x, 60, 50, hexcolor("ffe39a"), ((0.0, 0.65), (1.0, 0.0)))
    ctx.rectangle(26, 330, 204, 20)
    set_color(ctx, hexcolor("c23b3e", 0.55))
    ctx.fill()
    ctx.rectangle(26, 350, 204, 70)
    set_color(ctx, hexcolor("8a6a5a", 0.4))
    ctx.fill()
    for x0 in (40, 150):
        line(ctx, [(x0, 420), (x0 + 90, 230)], (1, 1, 1, 0.22), 18)
    line(ctx, [(190, 150), (230, 70)], (1, 1, 1, 0.25), 8)
    ctx.restore()
    ctx.append_path(path)
    ctx.set_line_width(EDGE)
    set_color(ctx, INK)
    ctx.stroke()


def _push_bar(ctx, alu):
    for x in (34, 222):
        rounded_rect(ctx, x - 6, 262, 12, 24, 4, alu, 3)
    capsule(ctx, [(34, 274), (222, 274)], hexcolor("e6e8ec"), 10, 3)
    line(ctx, [(44, 272), (212, 272)], (1, 1, 1, 0.9), 3)
    draw_text(ctx, "PUSH", 128, 294, 12, hexcolor("f4f1e8"), weight=2.6, rim=1.5, align="center")


def _open_sign(ctx):
    """OPEN on a red board hung from a sucker, the hours on a card taped under it."""
    line(ctx, [(128, 44), (70, 78)], INK, 2.5)
    line(ctx, [(128, 44), (186, 78)], INK, 2.5)
    ellipse(ctx, 128, 42, 8, 6, hexcolor("e6eef0", 0.9), 2.5)
    rounded_rect(ctx, 56, 74, 144, 56, 10, hexcolor("c23b3e"), EDGE)
    rounded_rect(ctx, 63, 81, 130, 42, 6, hexcolor("c23b3e"), 2)
    draw_text(ctx, "OPEN", 128, 88, 28, hexcolor("ffe45c"), weight=6, rim=2.5, align="center")
    ctx.save()
    ctx.translate(128, 190)
    ctx.rotate(-0.03)
    rounded_rect(ctx, -66, -38, 132, 76, 3, hexcolor("f4eedc"), 3)
    for x in (-58, 58):
        polygon(ctx, [(x - 10, -44), (x + 10, -40), (x + 8, -32), (x - 12, -36)], hexcolor("e9e2b0", 0.8), 0)
    draw_text(ctx, "HOURS", 0, -30, 14, hexcolor("c23b3e"), weight=3, rim=0, align="center")
    draw_text(ctx, "MON-SAT 7-23", 0, -6, 10, hexcolor("2c2c3a"), weight=2, rim=0, align="center")
    draw_text(ctx, "SUN 9-21", 0, 14, 10, hexcolor("2c2c3a"), weight=2, rim=0, align="center")
    ctx.restore()


def draw():
    draw_front_door()
    draw_house_windows()
    draw_shed_door()
    draw_gate()
    draw_counter_front()
    draw_diner_door()
