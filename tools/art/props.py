"""Props and small UI pictures: the customers' moods, the note and the diary, the keypad panel and
a blank key cap, a cobweb, a bear trap, a stool, a trash can, a police badge, a crosshair and the
lamp's glow."""

import math
import random

from lettering import draw_text
from pen import (
    INK,
    blob,
    canvas,
    capsule,
    ellipse,
    ellipse_path,
    fill_and_outline,
    hexcolor,
    line,
    polygon,
    radial_glow,
    rounded_rect,
    save,
    shade,
    smooth_path,
    star_points,
)


def _face(ctx, color, brows, mouth):
    ellipse(ctx, 64, 66, 54, 54, color, 7)
    for side in (-1, 1):
        ellipse(ctx, 64 + side * 19, 56, 7, 10, INK, 0)
    if brows:
        for side in (-1, 1):
            line(ctx, [(64 + side * 30, 34 - brows), (64 + side * 9, 38 + brows)], INK, 7)
    mouth(ctx)


def draw_moods():
    def content_mouth(ctx):
        ctx.move_to(38, 80)
        ctx.curve_to(48, 102, 80, 102, 90, 80)
        ctx.set_line_width(7)
        ctx.set_source_rgba(*INK)
        ctx.stroke()

    def impatient_mouth(ctx):
        line(ctx, [(42, 88), (86, 84)], INK, 7)
        blob(ctx, [(104, 22), (112, 40), (104, 46), (97, 40)], hexcolor("7fd0ff"), 4)

    def furious_mouth(ctx):
        ctx.move_to(38, 98)
        ctx.curve_to(48, 76, 80, 76, 90, 98)
        ctx.close_path()
        fill_and_outline(ctx, hexcolor("5a0f14"), 6)
        for x in (14, 114):
            blob(ctx, [(x - 10, 18), (x, 2), (x + 10, 18), (x, 26)], (1, 1, 1, 0.9), 4)

    surface, ctx = canvas(128, 128)
    _face(ctx, hexcolor("7ed36a"), 0, content_mouth)
    save(surface, "mood_content")
    surface, ctx = canvas(128, 128)
    _face(ctx, hexcolor("f5cf45"), -3, impatient_mouth)
    save(surface, "mood_impatient")
    surface, ctx = canvas(128, 128)
    _face(ctx, hexcolor("e8483e"), 7, furious_mouth)
    save(surface, "mood_furious")


def _scribbles(ctx, x0, y0, width, rows, gap, seed, color=INK):
    rng = random.Random(seed)
    for row in range(rows):
        x = x0
        y = y0 + row * gap
        end = x0 + width * (0.55 + 0.45 * rng.random())
        pts = []
        while x < end:
            pts.append((x, y + rng.uniform(-3, 3)))
            x += 9
        line(ctx, pts, color, 3)


def draw_note():
    surface, ctx = canvas(256, 320)
    paper = hexcolor("fbf3d5")
    polygon(ctx, [(22, 26), (234, 16), (240, 254), (196, 300), (26, 304)], paper, 7)
    polygon(ctx, [(196, 300), (240, 254), (204, 258)], shade(paper, 0.85), 5)
    for y in range(80, 270, 26):
        line(ctx, [(34, y), (222, y - 2)], hexcolor("b8d3e8"), 2)
    _scribbles(ctx, 44, 78, 160, 7, 26, 4, hexcolor("3a2f6a"))
    rounded_rect(ctx, 96, 4, 70, 30, 4, (0.95, 0.9, 0.55, 0.85), 4)
    ellipse(ctx, 190, 58, 20, 20, hexcolor("ff7a6b", 0.35), 0)
    save(surface, "note")


def draw_diary():
    surface, ctx = canvas(256, 320)
    cover = hexcolor("8b3a4a")
    rounded_rect(ctx, 40, 28, 196, 270, 14, hexcolor("f5ecd0"), 6)
    rounded_rect(ctx, 24, 16, 196, 276, 16, cover, 7)
    rounded_rect(ctx, 24, 16, 34, 276, 10, shade(cover, 0.75), 6)
    rounded_rect(ctx, 190, 130, 50, 40, 8, hexcolor("e7b93e"), 5)
    ellipse(ctx, 215, 150, 6, 6, INK, 0)
    # A heart with a crack: somebody's secrets.
    ctx.move_to(138, 190)
    ctx.curve_to(80, 150, 92, 90, 138, 118)
    ctx.curve_to(184, 90, 196, 150, 138, 190)
    fill_and_outline(ctx, hexcolor("f07a8f"), 6)
    line(ctx, [(138, 120), (130, 140), (144, 152), (134, 176)], INK, 4)
    draw_text(ctx, "DIARY", 138, 226, 28, hexcolor("f4d27a"), weight=6, rim=3, align="center")
    save(surface, "diary")


def _key(ctx, x, y, w, h, label):
    rounded_rect(ctx, x, y + 8, w, h, 16, hexcolor("5b5f6e"), 6)
    rounded_rect(ctx, x, y, w, h, 16, hexcolor("e9e6dc"), 6)
    rounded_rect(ctx, x + 10, y + 8, w - 20, 10, 5, (1, 1, 1, 0.7), 0)
    if label:
        color = {"C": hexcolor("d9473b"), "OK": hexcolor("3fa35a")}.get(label, hexcolor("2c2c3a"))
        size = 34 if len(label) == 1 else 28
        draw_text(ctx, label, x + w / 2, y + h / 2 - size / 2 + 2, size, color, weight=7, rim=0, align="center")


def draw_keypad():
    surface, ctx = canvas(384, 512)
    rounded_rect(ctx, 12, 12, 360, 488, 30, hexcolor("7c8597"), 8)
    rounded_rect(ctx, 26, 26, 332, 460, 22, hexcolor("959fb2"), 0)
    for x, y in ((30, 30), (338, 30), (30, 468), (338, 468)):
        ellipse(ctx, x + 8, y + 8, 7, 7, hexcolor("c8ccd6"), 4)
    # The display is left blank: the game writes the typed digits there.
    rounded_rect(ctx, 44, 44, 296, 76, 12, hexcolor("1d3b2a"), 6)
    labels = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "OK"]
    for i, label in enumerate(labels):
        col, row = i % 3, i // 3
        _key(ctx, 48 + col * 100, 144 + row * 86, 88, 70, label)
    save(surface, "keypad_panel")
    surface, ctx = canvas(96, 96)
    _key(ctx, 6, 4, 84, 78, "")
    save(surface, "key_cap")


def draw_cobweb():
    surface, ctx = canvas(256, 256)
    rng = random.Random(7)
    silk = (0.95, 0.95, 1.0, 0.85)
    spokes = [0.05 + k * (math.pi / 2 - 0.1) / 6 + rng.uniform(-0.04, 0.04) for k in range(7)]
    ends = [(4 + 250 * math.cos(a), 4 + 250 * math.sin(a)) for a in spokes]
    for end in ends:
        line(ctx, [(4, 4), end], silk, 3)
    for ring in range(1, 7):
        r = ring * 36
        pts = []
        for a in spokes:
            rr = r * (0.92 + 0.1 * rng.random())
            pts.append((4 + rr * math.cos(a), 4 + rr * math.sin(a)))
        ctx.move_to(*pts[0])
        for p0, p1 in zip(pts, pts[1:]):
            mid = ((p0[0] + p1[0]) / 2 - 6, (p0[1] + p1[1]) / 2 - 6)
            ctx.curve_to(mid[0], mid[1], mid[0], mid[1], *p1)
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*silk)
        ctx.stroke()
    # A small spider hangs on a thread.
    line(ctx, [(150, 90), (150, 170)], silk, 2)
    ellipse(ctx, 150, 182, 13, 15, hexcolor("2a2230"), 4)
    for side in (-1, 1):
        for k in range(3):
            line(ctx, [(150 + side * 8, 178 + k * 6), (150 + side * 24, 170 + k * 10), (150 + side * 30, 182 + k * 10)], INK, 3)
    ellipse(ctx, 145, 180, 3, 3, (1, 1, 1, 1), 0)
    ellipse(ctx, 155, 180, 3, 3, (1, 1, 1, 1), 0)
    save(surface, "cobweb")


def draw_bear_trap():
    surface, ctx = canvas(320, 192)
    metal = hexcolor("9aa1ad")
    ellipse(ctx, 160, 140, 140, 40, hexcolor("5a606c"), 7)
    ellipse(ctx, 160, 136, 118, 30, hexcolor("3c404a"), 0)
    for side in (-1, 1):
        ctx.save()
        ctx.translate(160, 140)
        ctx.scale(side, 1)
        pts = [(0, 0), (130, 0)]
        teeth = []
        for k in range(6):
            x0 = 126 - k * 21
            teeth += [(x0, -6), (x0 - 10, -36), (x0 - 20, -6)]
        ctx.move_to(0, 0)
        ctx.line_to(132, 0)
        for p in teeth:
            ctx.line_to(*p)
        ctx.line_to(0, -6)
        ctx.close_path()
        fill_and_outline(ctx, metal, 5)
        ctx.restore()
    rounded_rect(ctx, 130, 118, 60, 26, 6, hexcolor("c9a24a"), 5)
    ellipse(ctx, 160, 131, 6, 6, INK, 0)
    capsule(ctx, [(290, 150), (310, 176)], hexcolor("6e7480"), 6, 4)
    save(surface, "bear_trap")


def draw_stool():
    surface, ctx = canvas(192, 256)
    wood = hexcolor("b87a3e")
    for x0, x1 in ((60, 30), (132, 162), (96, 96)):
        capsule(ctx, [(x0, 80), (x1, 240)], shade(wood, 0.85 if x0 == 96 else 1.0), 18)
    capsule(ctx, [(44, 170), (148, 170)], shade(wood, 0.8), 10)
    ellipse(ctx, 96, 74, 80, 24, shade(wood, 0.8), 7)
    ellipse(ctx, 96, 64, 80, 24, wood, 7)
    line(ctx, [(60, 60), (100, 70), (130, 62)], shade(wood, 0.7), 3)
    save(surface, "stool")


def draw_trash_can():
    surface, ctx = canvas(192, 256)
    tin = hexcolor("8f9aa8")
    polygon(ctx, [(30, 60), (162, 60), (150, 244), (42, 244)], tin, 7)
    for x in (62, 96, 130):
        line(ctx, [(x, 74), (x - (x - 96) * 0.1, 232)], shade(tin, 0.75), 6)
    blob(ctx, [(112, 120), (126, 126), (122, 140), (110, 134)], shade(tin, 0.7), 4)
    ellipse(ctx, 96, 60, 72, 16, shade(tin, 0.7), 7)
    ctx.save()
    ctx.translate(100, 44)
    ctx.rotate(-0.12)
    ellipse(ctx, 0, 0, 78, 18, shade(tin, 1.2), 7)
    rounded_rect(ctx, -18, -26, 36, 16, 8, shade(tin, 0.9), 5)
    ctx.restore()
    # A fish bone peeks from under the lid.
    line(ctx, [(150, 58), (182, 40)], hexcolor("f1efe6"), 5)
    for k in range(3):
        line(ctx, [(158 + k * 8, 44 + k * -4), (162 + k * 8, 62 - k * 5)], hexcolor("f1efe6"), 4)
    polygon(ctx, [(182, 40), (190, 30), (190, 50)], hexcolor("f1efe6"), 3)
    save(surface, "trash_can")


def draw_police_badge():
    surface, ctx = canvas(192, 224)
    gold = hexcolor("f2c14e")
    shield = [(96, 10), (170, 36), (164, 120), (96, 210), (28, 120), (22, 36)]
    smooth_path(ctx, shield)
    fill_and_outline(ctx, gold, 8)
    smooth_path(ctx, [(96, 30), (150, 50), (146, 116), (96, 186), (46, 116), (42, 50)])
    fill_and_outline(ctx, shade(gold, 0.85), 4)
    polygon(ctx, star_points(96, 100, 46, 20), hexcolor("3b5aa8"), 6)
    ellipse(ctx, 96, 100, 14, 14, gold, 4)
    rounded_rect(ctx, 40, 150, 112, 26, 8, hexcolor("3b5aa8"), 4)
    draw_text(ctx, "POLICE", 96, 156, 14, hexcolor("ffffff"), weight=3, rim=0, align="center", spacing=0.95)
    save(surface, "police_badge")


def draw_crosshair():
    surface, ctx = canvas(64, 64)
    for width, color in ((9, INK), (4, (1, 1, 1, 1))):
        ellipse_path(ctx, 32, 32, 16, 16)
        ctx.set_line_width(width)
        ctx.set_source_rgba(*color)
        ctx.stroke()
        for a in range(4):
            dx, dy = math.cos(a * math.pi / 2), math.sin(a * math.pi / 2)
            line(ctx, [(32 + dx * 22, 32 + dy * 22), (32 + dx * 29, 32 + dy * 29)], color, width)
    ellipse(ctx, 32, 32, 3.5, 3.5, (1, 1, 1, 1), 3)
    save(surface, "crosshair")


def draw_lamp_glow():
    surface, ctx = canvas(256, 256)
    radial_glow(ctx, 128, 128, 128, hexcolor("ffd27a"), ((0.0, 0.95), (0.25, 0.6), (0.6, 0.18), (1.0, 0.0)))
    radial_glow(ctx, 128, 128, 40, hexcolor("fff6d8"), ((0.0, 1.0), (1.0, 0.0)))
    save(surface, "lamp_glow")


def draw():
    draw_moods()
    draw_note()
    draw_diary()
    draw_keypad()
    draw_cobweb()
    draw_bear_trap()
    draw_stool()
    draw_trash_can()
    draw_police_badge()
    draw_crosshair()
    draw_lamp_glow()


if __name__ == "__main__":
    draw()
