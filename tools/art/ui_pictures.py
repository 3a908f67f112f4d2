"""Pictures for the screens: the menu panel (stretched behind the settings, so its detail is in
the border), the ending picture (the house at dawn, everybody waving), the kill and win cards and
the diner's clock face (the game writes the time over it)."""

import dataclasses
import math
import random

import cairo

from characters import CHARACTERS
from figure import GROUND, WIDTH, draw_figure
from hand import HAMMER_CAP, HAMMER_RED, HANDLE
from lettering import draw_text, wobble_for
from pen import (
    INK,
    blob,
    canvas,
    capsule,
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


def _frame_piece(ctx, outer, inner, wood, rng, along_x):
    """One mitred side of the panel's frame, with grain running along it."""
    polygon(ctx, outer + inner, wood, 0)
    ctx.save()
    ctx.move_to(*outer[0])
    for p in outer[1:] + inner:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.clip()
    xs = [p[0] for p in outer + inner]
    ys = [p[1] for p in outer + inner]
    for _ in range(7):
        if along_x:
            y = rng.uniform(min(ys), max(ys))
            line(ctx, [(x, y + 1.5 * math.sin(x / 23 + y)) for x in range(0, 513, 16)], shade(wood, 0.75)[:3] + (0.6,), 1.5)
        else:
            x = rng.uniform(min(xs), max(xs))
            line(ctx, [(x + 1.5 * math.sin(y / 23 + x), y) for y in range(0, 513, 16)], shade(wood, 0.75)[:3] + (0.6,), 1.5)
    ctx.restore()


def draw_panel():
    surface, ctx = canvas(512, 512)
    rng = random.Random(400)
    wood, middle = hexcolor("5a3d2c"), hexcolor("3b2a22")
    rounded_rect_path(ctx, 6, 6, 500, 500, 40)
    path = ctx.copy_path()
    ctx.save()
    ctx.clip()
    set_color(ctx, wood)
    ctx.paint()
    a, b, c, d = 6, 40, 472, 506
    _frame_piece(ctx, [(a, a), (d, a)], [(c, b), (b, b)], wood, rng, True)
    _frame_piece(ctx, [(a, d), (d, d)], [(c, c), (b, c)], shade(wood, 0.9), rng, True)
    _frame_piece(ctx, [(a, a), (a, d)], [(b, c), (b, b)], shade(wood, 0.95), rng, False)
    _frame_piece(ctx, [(d, a), (d, d)], [(c, c), (c, b)], shade(wood, 0.85), rng, False)
    for p, q in (((a, a), (b, b)), ((d, a), (c, b)), ((a, d), (b, c)), ((d, d), (c, c))):
        line(ctx, [p, q], shade(wood, 0.6), 2)
    ctx.restore()
    rounded_rect(ctx, b, b, c - b, c - b, 14, middle, 4)
    for _ in range(10):
        radial_glow(ctx, rng.uniform(90, 420), rng.uniform(90, 420), rng.uniform(60, 120), hexcolor("6a4c3a"), ((0.0, 0.06), (1.0, 0.0)))
    ctx.append_path(path)
    ctx.set_line_width(6)
    set_color(ctx, INK)
    ctx.stroke()
    _panel_trim(ctx, wood)
    save(surface, "panel")


def _panel_trim(ctx, wood):
    """The thin light border with corner brackets, brass nails and a moon on the frame."""
    rounded_rect_path(ctx, 52, 52, 408, 408, 10)
    ctx.set_line_width(2.5)
    set_color(ctx, hexcolor("e8d9b0", 0.85))
    ctx.stroke()
    for x, y in ((23, 23), (489, 23), (23, 489), (489, 489)):
        ellipse(ctx, x, y, 6, 6, hexcolor("d9a93e"), 3)
        ellipse(ctx, x - 2, y - 2, 2, 2, hexcolor("fbe9a6"), 0)
    for x in (52, 460):
        for y in (52, 460):
            line(ctx, [(x, y + (18 if y < 256 else -18)), (x, y), (x + (18 if x < 256 else -18), y)], hexcolor("e8d9b0"), 4)
    ellipse(ctx, 256, 23, 10, 10, hexcolor("e8d9b0"), 3)
    ellipse(ctx, 261, 19, 8, 8, wood, 0)


def _dawn_sky(ctx, width, height):
    sky = cairo.LinearGradient(0, 0, 0, height)
    for offset, color in ((0.0, "7d9bd1"), (0.45, "e9b3b8"), (0.75, "ffd3a0")):
        r, g, b, _ = hexcolor(color)
        sky.add_color_stop_rgb(offset, r, g, b)
    ctx.set_source(sky)
    ctx.paint()
    radial_glow(ctx, 440, 176, 120, hexcolor("fff0b0"), ((0.0, 0.8), (1.0, 0.0)))
    ellipse(ctx, 440, 176, 36, 36, hexcolor("ffe27a"), 5)
    for x, y, w in ((90, 50, 70), (300, 36, 90), (470, 80, 50)):
        blob(ctx, [(x - w, y + 8), (x - w * 0.5, y - 8), (x, y - 14), (x + w * 0.6, y - 6), (x + w, y + 8)], hexcolor("fbe0e0", 0.9), 3)
    for x, y in ((200, 60), (222, 48), (360, 90)):
        line(ctx, [(x - 8, y - 4), (x, y), (x + 8, y - 4)], INK, 2.5)


def _house_at_dawn(ctx):
    wall, roof = hexcolor("e6d3ae"), hexcolor("c0643f")
    polygon(ctx, [(296, 62), (296, 24), (318, 24), (318, 80)], hexcolor("9a5a44"), 5)
    polygon(ctx, [(150, 210), (150, 108), (350, 108), (350, 210)], wall, 5)
    polygon(ctx, [(134, 112), (250, 40), (366, 112)], roof, 5)
    for x in (172, 292):
        rounded_rect(ctx, x, 124, 36, 34, 3, hexcolor("ffd98a"), 4)
        line(ctx, [(x + 18, 124), (x + 18, 158)], wall, 3)
        line(ctx, [(x, 141), (x + 36, 141)], wall, 3)
    rounded_rect(ctx, 232, 150, 36, 60, 4, hexcolor("3f7d59"), 4)
    ellipse(ctx, 260, 182, 3, 3, hexcolor("d9a93e"), 0)
    rounded_rect(ctx, 236, 84, 28, 20, 10, hexcolor("ffd98a"), 4)


def _garden(ctx, rng):
    ctx.move_to(0, 288)
    ctx.line_to(0, 206)
    ctx.curve_to(160, 196, 360, 194, 512, 204)
    ctx.line_to(512, 288)
    ctx.close_path()
    fill_and_outline(ctx, hexcolor("7fae5a"), 5)
    for k in range(17):
        x = 8 + k * 30
        if 120 < x < 380:
            continue
        polygon(ctx, [(x, 236), (x, 206), (x + 6, 198), (x + 12, 206), (x + 12, 236)], hexcolor("f1ead8"), 3)
    line(ctx, [(0, 214), (124, 214)], INK, 3)
    line(ctx, [(380, 214), (512, 214)], INK, 3)
    for _ in range(18):
        x, y = rng.uniform(10, 500), rng.uniform(236, 252)
        ellipse(ctx, x, y, 5, 5, rng.choice((hexcolor("e8483e"), hexcolor("f5cf45"), hexcolor("f07a8f"))), 2.5)


def _waving(ctx, name, x, phi, scale=0.34):
    look = dataclasses.replace(CHARACTERS[name], wave=True)
    ctx.save()
    ctx.translate(x - WIDTH / 2 * scale, 282 - GROUND * scale)
    ctx.scale(scale, scale)
    draw_figure(ctx, look, phi)
    ctx.restore()
    hand_x = x + 60 * scale
    for k in (0, 1):
        ctx.arc(hand_x + 4, 282 - GROUND * scale + 118 * scale, 20 + 8 * k, -1.2, -0.3)
        ctx.set_line_width(2.5)
        set_color(ctx, INK)
        ctx.stroke()


def draw_ending_picture():
    surface, ctx = canvas(512, 288)
    _dawn_sky(ctx, 512, 288)
    _house_at_dawn(ctx)
    _garden(ctx, random.Random(410))
    for name, x, phi in (("grumlo", 70, 15), ("morty", 165, 8), ("gus", 256, 0), ("brenda", 347, -8), ("wendy", 442, -15)):
        _waving(ctx, name, x, phi)
    ctx.rectangle(0, 0, 512, 288)
    ctx.set_line_width(8)
    set_color(ctx, INK)
    ctx.stroke()
    save(surface, "ending_picture")


def _skull(ctx, x, y, r):
    blob(ctx, [(x - r, y), (x - r * 0.8, y - r * 0.75), (x, y - r * 1.05), (x + r * 0.8, y - r * 0.75), (x + r, y), (x + r * 0.6, y + r * 0.55), (x - r * 0.6, y + r * 0.55)], hexcolor("f4f1e8"), 7)
    rounded_rect(ctx, x - r * 0.5, y + r * 0.4, r, r * 0.5, r * 0.15, hexcolor("f4f1e8"), 6)
    for k in (-1, 0, 1):
        line(ctx, [(x + k * r * 0.22, y + r * 0.55), (x + k * r * 0.22, y + r * 0.85)], INK, 4)
    for side in (-1, 1):
        ellipse(ctx, x + side * r * 0.4, y - r * 0.1, r * 0.26, r * 0.3, INK, 0)
        ellipse(ctx, x + side * r * 0.4 + 3, y - r * 0.18, r * 0.07, r * 0.07, (1, 1, 1, 0.9), 0)
    polygon(ctx, [(x, y + r * 0.15), (x - r * 0.1, y + r * 0.35), (x + r * 0.1, y + r * 0.35)], INK, 3)
    line(ctx, [(x + r * 0.3, y - r * 0.95), (x + r * 0.15, y - r * 0.7), (x + r * 0.35, y - r * 0.55)], INK, 4)


def _knife(ctx, x, y, angle):
    """A kitchen knife, handle at (x, y), blade along the angle."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    rounded_rect(ctx, -60, -10, 62, 20, 8, hexcolor("7a4a2a"), 6)
    for k in (-44, -20):
        ellipse(ctx, k, 0, 3, 3, hexcolor("e6d8c0"), 0)
    ctx.move_to(2, -12)
    ctx.line_to(110, -12)
    ctx.curve_to(140, -12, 150, 0, 156, 6)
    ctx.line_to(2, 12)
    ctx.close_path()
    fill_and_outline(ctx, hexcolor("d6dbe3"), 6)
    line(ctx, [(10, -6), (120, -6)], (1, 1, 1, 0.8), 3)
    blob(ctx, [(118, 2), (150, 4), (140, 9), (126, 10)], hexcolor("d6333a"), 0)
    ctx.restore()


def _card(width, height, color):
    surface, ctx = canvas(width, height)
    rounded_rect(ctx, 16, 16, width - 32, height - 32, 28, color, 8)
    return surface, ctx


def draw_kill_card():
    surface, ctx = _card(512, 256, hexcolor("1f1a33"))
    polygon(ctx, star_points(256, 86, 86, 52, 12), hexcolor("b52d35"), 6)
    _knife(ctx, 170, 138, -0.5)
    _skull(ctx, 256, 88, 52)
    for x, y in ((120, 60), (392, 56), (408, 118)):
        polygon(ctx, star_points(x, y, 14, 6, 4), hexcolor("ffe45c"), 3)
    draw_text(ctx, "YOU DIED", 256, 166, 54, hexcolor("ff5a4f"), weight=13, rim=5, align="center", wobble=wobble_for(7, 0.06, 4))
    save(surface, "kill_card")


def _hammer(ctx, x, y, angle):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    capsule(ctx, [(0, 70), (0, -30)], HANDLE, 16)
    for yy in (-2, 24, 50):
        line(ctx, [(-7, yy), (7, yy - 5)], shade(HANDLE, 0.75), 3)
    rounded_rect(ctx, -50, -74, 100, 50, 16, HAMMER_RED, 7)
    for side in (-1, 1):
        rounded_rect(ctx, side * 50 - 11, -70, 22, 42, 8, HAMMER_CAP, 6)
    line(ctx, [(-30, -64), (20, -64)], (1, 1, 1, 0.5), 5)
    ctx.restore()


def draw_win_card():
    surface, ctx = _card(512, 256, hexcolor("173a3a"))
    ctx.save()
    rounded_rect_path(ctx, 20, 20, 472, 216, 24)
    ctx.clip()
    for k in range(16):
        a0 = k * math.pi / 8
        ctx.move_to(110, 140)
        ctx.arc(110, 140, 520, a0, a0 + math.pi / 16)
        ctx.close_path()
        set_color(ctx, (1, 1, 1, 0.06))
        ctx.fill()
    ctx.restore()
    _hammer(ctx, 100, 126, 0.5)
    rng = random.Random(420)
    for x, y, r in ((214, 48, 12), (470, 52, 16), (480, 200, 11), (200, 212, 9), (56, 50, 12), (196, 128, 10), (48, 200, 9)):
        polygon(ctx, star_points(x, y, r, r * 0.45), hexcolor("ffe45c"), 3)
    for _ in range(10):
        ellipse(ctx, rng.uniform(200, 480), rng.uniform(30, 226), 2, 2, (1, 1, 0.8, 0.8), 0)
    draw_text(ctx, "CONTRACT", 336, 52, 40, hexcolor("f4f1e8"), weight=9, rim=4, align="center")
    draw_text(ctx, "DONE!", 336, 120, 64, hexcolor("ffd84a"), weight=15, rim=5, align="center", wobble=wobble_for(9, 0.06, 4))
    save(surface, "win_card")


def draw_diner_clock():
    surface, ctx = canvas(128, 128)
    rim = cairo.LinearGradient(8, 8, 120, 120)
    for offset, grey in ((0, 0.98), (0.45, 0.68), (0.55, 0.9), (1, 0.55)):
        rim.add_color_stop_rgb(offset, grey, grey, grey * 1.04)
    ctx.arc(64, 64, 60, 0, 2 * math.pi)
    ctx.set_source(rim)
    ctx.fill_preserve()
    ctx.set_line_width(5)
    set_color(ctx, INK)
    ctx.stroke()
    ellipse(ctx, 64, 64, 52, 52, hexcolor("c23b3e"), 4)
    ellipse(ctx, 64, 64, 45, 45, hexcolor("f4eedc"), 3)
    # Only ticks: the middle stays clear for the time the game writes there.
    for k in range(60):
        a = k * math.pi / 30
        inner = 38 if k % 5 else (30 if k % 15 == 0 else 34)
        c, s = math.cos(a), math.sin(a)
        line(ctx, [(64 + inner * c, 64 + inner * s), (64 + 42 * c, 64 + 42 * s)], INK, 1.2 if k % 5 else 3.5)
    ellipse(ctx, 64, 28, 3, 3, hexcolor("c23b3e"), 0)
    ctx.arc(64, 64, 48, math.pi * 1.1, math.pi * 1.45)
    ctx.set_line_width(4)
    set_color(ctx, (1, 1, 1, 0.55))
    ctx.stroke()
    save(surface, "diner_clock")


def draw():
    draw_panel()
    draw_ending_picture()
    draw_kill_card()
    draw_win_card()
    draw_diner_clock()
