"""Whole pictures and words: the title logo, the three shop signs, the mace overlay, the game-over
card and the loading-screen picture."""

import math
import random

import cairo

from lettering import draw_text, text_width, wobble_for
from pen import (
    INK,
    blob,
    canvas,
    ellipse,
    fill_and_outline,
    hexcolor,
    line,
    polygon,
    radial_glow,
    rounded_rect,
    save,
    shade,
    star_points,
)


def draw_logo():
    surface, ctx = canvas(512, 192)
    word, height = "GRIMWALK", 60
    x = 256 - text_width(word, height, 0.98) / 2
    # A slime-green word with drips under it, over a purple shadow.
    top = 52
    draw_text(ctx, word, x + 6, top + 8, height, hexcolor("4b2a6b"), weight=17, rim=5, spacing=0.98, wobble=wobble_for(3))
    draw_text(ctx, word, x, top, height, hexcolor("9be35a"), weight=17, rim=5, spacing=0.98, wobble=wobble_for(3))
    rng = random.Random(11)
    for k in range(9):
        dx = x + 20 + k * (text_width(word, height, 0.98) - 40) / 8 + rng.uniform(-8, 8)
        length = rng.uniform(14, 36)
        base = top + height - 4
        ctx.move_to(dx - 7, base)
        ctx.line_to(dx - 5, base + length)
        ctx.arc(dx, base + length, 6, math.pi, 0)
        ctx.line_to(dx + 7, base)
        ctx.close_path()
        fill_and_outline(ctx, hexcolor("9be35a"), 4)
    # A pair of eyes peeks over the I.
    eyes_x = x + text_width("GR", height, 0.98) + height * 0.35
    for side in (-1, 1):
        ellipse(ctx, eyes_x + side * 11, top - 22, 10, 13, (1, 1, 0.85, 1), 4)
        ellipse(ctx, eyes_x + 2 + side * 11, top - 19, 4, 6, INK, 0)
    save(surface, "title_logo")


def _sign(name, word, board, letters, icon):
    surface, ctx = canvas(256, 128)
    line(ctx, [(60, 0), (70, 22)], INK, 5)
    line(ctx, [(196, 0), (186, 22)], INK, 5)
    rounded_rect(ctx, 10, 20, 236, 98, 18, board, 8)
    rounded_rect(ctx, 22, 32, 212, 74, 12, shade(board, 0.85), 4)
    icon(ctx)
    draw_text(ctx, word, 158, 50, 38, letters, weight=10, rim=4, align="center", spacing=1.05)
    save(surface, name)


def draw_signs():
    def open_icon(ctx):
        ellipse(ctx, 50, 69, 16, 16, hexcolor("ffe36b"), 4)
        polygon(ctx, star_points(50, 69, 13, 6), hexcolor("fff7c2"), 0)

    def eat_icon(ctx):
        line(ctx, [(40, 44), (40, 98)], INK, 10)
        line(ctx, [(40, 44), (40, 98)], hexcolor("dfe3ea"), 5)
        for dx in (-9, 0, 9):
            line(ctx, [(40 + dx, 44), (40 + dx, 64)], INK, 6)
        line(ctx, [(31, 64), (49, 64)], INK, 6)
        ellipse(ctx, 64, 58, 8, 14, hexcolor("dfe3ea"), 4)
        line(ctx, [(64, 70), (64, 98)], INK, 8)

    def bonk_icon(ctx):
        ctx.save()
        ctx.translate(52, 72)
        ctx.rotate(-0.6)
        line(ctx, [(0, 0), (0, 30)], INK, 12)
        line(ctx, [(0, 0), (0, 30)], hexcolor("f4c53d"), 6)
        rounded_rect(ctx, -22, -20, 44, 24, 8, hexcolor("e0413a"), 4)
        ctx.restore()

    _sign("sign_open", "OPEN", hexcolor("2f7d4f"), hexcolor("b6ff8a"), open_icon)
    _sign("sign_eat", "EAT", hexcolor("c9363a"), hexcolor("fff1c9"), eat_icon)
    _sign("sign_bonk", "BONK", hexcolor("a8733f"), hexcolor("ffe45c"), bonk_icon)


def draw_mace_overlay():
    """A green mist: strongest at the edges, thinner in the middle so the view still shows."""
    surface, ctx = canvas(512, 512)
    rng = random.Random(2024)
    green = hexcolor("7fd34a")
    edge = cairo.RadialGradient(256, 256, 60, 256, 256, 380)
    edge.add_color_stop_rgba(0.0, 0.45, 0.8, 0.25, 0.25)
    edge.add_color_stop_rgba(1.0, 0.35, 0.7, 0.15, 0.85)
    ctx.set_source(edge)
    ctx.paint()
    for _ in range(70):
        angle = rng.uniform(0, 2 * math.pi)
        distance = 80 + 240 * math.sqrt(rng.random())
        x, y = 256 + distance * math.cos(angle), 256 + distance * math.sin(angle)
        radius = rng.uniform(40, 110)
        tint = shade(green, rng.uniform(0.8, 1.3))
        radial_glow(ctx, x, y, radius, tint, ((0.0, rng.uniform(0.25, 0.5)), (1.0, 0.0)))
    for _ in range(40):
        x, y = rng.uniform(0, 512), rng.uniform(0, 512)
        ellipse(ctx, x, y, rng.uniform(2, 5), rng.uniform(2, 5), (0.85, 1, 0.6, 0.5), 0)
    save(surface, "mace_overlay")


def draw_game_over():
    surface, ctx = canvas(512, 384)
    rounded_rect(ctx, 16, 16, 480, 352, 28, hexcolor("1f1a33"), 8)
    for x, color in ((70, hexcolor("e8403a")), (442, hexcolor("3a7be8"))):
        radial_glow(ctx, x, 70, 70, color, ((0.0, 0.9), (1.0, 0.0)))
        ellipse(ctx, x, 70, 22, 22, shade(color, 1.3), 5)
    polygon(ctx, star_points(256, 104, 62, 28), hexcolor("f2c14e"), 7)
    ellipse(ctx, 256, 108, 18, 18, hexcolor("3b5aa8"), 5)
    draw_text(ctx, "BUSTED!", 256, 186, 64, hexcolor("ff5a4f"), weight=15, rim=5, align="center", wobble=wobble_for(5, 0.06, 4))
    draw_text(ctx, "GAME OVER", 256, 284, 36, hexcolor("f4f1e8"), weight=8, rim=3, align="center")
    save(surface, "game_over_card")


def draw_loading():
    """The house on its hill under the moon, a window lit, two eyes in it."""
    surface, ctx = canvas(512, 288)
    sky = cairo.LinearGradient(0, 0, 0, 288)
    sky.add_color_stop_rgb(0, 0.12, 0.08, 0.25)
    sky.add_color_stop_rgb(1, 0.35, 0.2, 0.45)
    ctx.set_source(sky)
    ctx.rectangle(0, 0, 512, 288)
    ctx.fill()
    rng = random.Random(9)
    for _ in range(40):
        ellipse(ctx, rng.uniform(0, 512), rng.uniform(0, 160), 1.6, 1.6, (1, 1, 0.9, 0.8), 0)
    radial_glow(ctx, 400, 70, 90, hexcolor("fff2b0"), ((0.0, 0.5), (1.0, 0.0)))
    ellipse(ctx, 400, 70, 40, 40, hexcolor("fff2b0"), 6)
    ellipse(ctx, 388, 60, 7, 7, hexcolor("e8d98a"), 0)
    ellipse(ctx, 410, 84, 5, 5, hexcolor("e8d98a"), 0)
    hill = hexcolor("2a3a2f")
    ctx.move_to(0, 288)
    ctx.line_to(0, 230)
    ctx.curve_to(140, 180, 360, 170, 512, 220)
    ctx.line_to(512, 288)
    ctx.close_path()
    fill_and_outline(ctx, hill, 6)
    wall = hexcolor("4a3d5c")
    polygon(ctx, [(180, 200), (180, 120), (320, 120), (320, 200)], wall, 6)
    polygon(ctx, [(166, 124), (250, 62), (334, 124)], shade(wall, 0.7), 6)
    polygon(ctx, [(282, 90), (282, 56), (302, 56), (302, 104)], shade(wall, 0.8), 5)
    for x in (200, 282):
        rounded_rect(ctx, x, 140, 22, 26, 3, hexcolor("26203a"), 4)
    rounded_rect(ctx, 232, 136, 36, 34, 4, hexcolor("ffd25a"), 5)
    for side in (-1, 1):
        ellipse(ctx, 250 + side * 7, 152, 5, 6, (1, 1, 1, 1), 2)
        ellipse(ctx, 251 + side * 7, 154, 2, 3, INK, 0)
    rounded_rect(ctx, 240, 176, 22, 26, 4, hexcolor("2f2118"), 4)
    # A crooked fence and a tree.
    for k in range(9):
        x = 20 + k * 18
        line(ctx, [(x, 250 - k), (x + 2 * (k % 2 * 2 - 1), 222 - k)], INK, 5)
    line(ctx, [(16, 234), (180, 226)], INK, 4)
    ctx.move_to(430, 214)
    ctx.curve_to(425, 170, 440, 150, 420, 120)
    for branch in ((420, 120, 390, 100), (430, 150, 470, 124), (426, 136, 404, 130)):
        ctx.move_to(branch[0], branch[1])
        ctx.line_to(branch[2], branch[3])
    ctx.set_line_width(9)
    ctx.set_source_rgba(*INK)
    ctx.stroke()
    for x, y in ((120, 70), (160, 50), (330, 40)):
        blob(ctx, [(x - 16, y), (x - 8, y - 6), (x, y), (x + 8, y - 6), (x + 16, y), (x, y + 6)], INK, 2)
    save(surface, "loading_picture")


def draw():
    draw_logo()
    draw_signs()
    draw_mace_overlay()
    draw_game_over()
    draw_loading()


if __name__ == "__main__":
    draw()
