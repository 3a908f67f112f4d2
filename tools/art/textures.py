"""Tileable 256 x 256 textures for the places' walls, roofs, floors and ground: brick, plaster,
wood, roof_tiles, grass, gravel, floorboards, wallpaper, fence_planks, diner_tiles, cobbles.
Mid-value colours (the renderer darkens them with the dusk light) and a soft, thin ink."""

import math
import random

from pen import crescent_path, ellipse_path, hexcolor, rounded_rect_path, save, set_color, shade, smooth_path
from tiling import (
    SIZE,
    SOFT_INK,
    blotches,
    grain,
    knot,
    lumpy,
    pebble_points,
    soft_fill,
    soft_line,
    speckle,
    texture_canvas,
    varied,
    wave,
    wrapped,
)


def _cracks(ctx, rng, count, color, width, length=(6, 10)):
    """Thin branching cracks, each a short random walk, wrapped."""
    paths = []
    for _ in range(count):
        x, y, heading = rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.uniform(0, 2 * math.pi)
        points = [(x, y)]
        for _ in range(rng.randint(*length)):
            heading += rng.uniform(-0.7, 0.7)
            step = rng.uniform(6, 14)
            x, y = x + step * math.cos(heading), y + step * math.sin(heading)
            points.append((x, y))
        paths.append(points)
        fork = points[len(points) // 2]
        a = heading + rng.choice((-1, 1)) * 1.1
        paths.append([fork, (fork[0] + 14 * math.cos(a), fork[1] + 14 * math.sin(a)), (fork[0] + 22 * math.cos(a + 0.4), fork[1] + 22 * math.sin(a + 0.4))])

    def draw(ctx):
        for points in paths:
            soft_line(ctx, points, color, width)

    wrapped(ctx, draw)


def draw_brick():
    surface, ctx = texture_canvas(hexcolor("c4b59c"))
    speckle(ctx, random.Random(30), 260, [hexcolor("9e917c", 0.5), hexcolor("e0d6c4", 0.5)])
    rng = random.Random(31)
    red = hexcolor("b0553c")
    bricks = []
    for row in range(8):
        for col in range(4):
            x, y = col * 64 + (row % 2) * 32 + 3, row * 32 + 3
            color = varied(rng, rng.choice((red, red, hexcolor("a34b39"), hexcolor("bd6a45"))), 0.88, 1.06)
            spots = [(rng.uniform(6, 52), rng.uniform(5, 21), rng.uniform(1, 2.4)) for _ in range(rng.randint(2, 5))]
            chip = rng.random() < 0.25
            bricks.append((x, y, color, spots, chip))

    def draw(ctx):
        for x, y, color, spots, chip in bricks:
            rounded_rect_path(ctx, x, y, 58, 26, 4)
            soft_fill(ctx, color, 2)
            soft_line(ctx, [(x + 6, y + 5), (x + 52, y + 5)], (1, 0.9, 0.8, 0.25), 3)
            soft_line(ctx, [(x + 5, y + 22), (x + 53, y + 22)], shade(color, 0.8)[:3] + (0.5,), 3)
            for sx, sy, r in spots:
                ctx.arc(x + sx, y + sy, r, 0, 2 * math.pi)
                set_color(ctx, shade(color, 0.75))
                ctx.fill()
            if chip:
                ctx.move_to(x + 47, y - 1)
                ctx.line_to(x + 50, y + 4)
                ctx.line_to(x + 55, y + 3)
                ctx.line_to(x + 59, y + 8)
                ctx.line_to(x + 59, y - 1)
                ctx.close_path()
                set_color(ctx, hexcolor("c4b59c"))
                ctx.fill()
                soft_line(ctx, [(x + 47, y), (x + 50, y + 4), (x + 55, y + 3), (x + 58, y + 8)], SOFT_INK[:3] + (0.35,), 1.5)

    wrapped(ctx, draw)
    save(surface, "brick")


def draw_plaster():
    surface, ctx = texture_canvas(hexcolor("ddcdb0"))
    rng = random.Random(40)
    blotches(ctx, rng, 34, [hexcolor("c7b28e", 0.45), hexcolor("efe4cc", 0.55), hexcolor("c9b89a", 0.3)], (20, 64))
    speckle(ctx, rng, 420, [hexcolor("a89474", 0.35), hexcolor("f6efdf", 0.5)], (0.5, 1.2))
    _cracks(ctx, rng, 3, SOFT_INK[:3] + (0.35,), 1.3)
    save(surface, "plaster")


def _vertical_planks(ctx, rng, count, wood, knots, low=0.86, high=1.06, joints=True):
    """Boards side by side across the tile, each its own tone with grain, a joint and knots."""
    width = SIZE / count
    boards = []
    for i in range(count):
        color = varied(rng, wood, low, high)
        boards.append((i * width, color, random.Random(rng.randrange(1 << 30)), rng.uniform(12, SIZE - 12)))
    for x, color, board_rng, joint in boards:
        ctx.save()
        ctx.rectangle(x, 0, width, SIZE)
        ctx.clip()
        set_color(ctx, color)
        ctx.paint()
        grain(ctx, board_rng, 7, x, width, shade(color, 0.72)[:3] + (0.55,))
        soft_line(ctx, [(x + 3, -4), (x + 3, SIZE + 4)], (1, 0.95, 0.85, 0.22), 3)
        soft_line(ctx, [(x + width - 4, -4), (x + width - 4, SIZE + 4)], shade(color, 0.7)[:3] + (0.4,), 3)
        ctx.restore()
    spots = [(rng.randrange(count), rng.uniform(20, SIZE - 20), rng.uniform(4, 8)) for _ in range(knots)]
    for i, y, r in spots:
        knot(ctx, (i + 0.5) * width + rng.uniform(-6, 6), y, r * 0.7, r * 1.6, boards[i][1])
    for x, color, _, joint in boards if joints else ():
        soft_line(ctx, [(x + 1, joint), (x + width - 1, joint)], SOFT_INK, 2)
        for nx in (x + 8, x + width - 8):
            for ny in (joint - 6, joint + 6):
                ctx.arc(nx, ny, 1.8, 0, 2 * math.pi)
                set_color(ctx, SOFT_INK)
                ctx.fill()
    for x, *_ in boards:
        soft_line(ctx, [(x, -4), (x, SIZE + 4)], SOFT_INK, 3)
    soft_line(ctx, [(SIZE, -4), (SIZE, SIZE + 4)], SOFT_INK, 3)
    return boards


def draw_wood():
    surface, ctx = texture_canvas(hexcolor("a8794c"))
    _vertical_planks(ctx, random.Random(50), 4, hexcolor("a8794c"), 3)
    save(surface, "wood")


def draw_fence_planks():
    surface, ctx = texture_canvas(hexcolor("938572"))
    rng = random.Random(60)
    boards = _vertical_planks(ctx, rng, 6, hexcolor("938572"), 3, 0.84, 1.1, joints=False)
    blotches(ctx, rng, 16, [hexcolor("d2cbbd", 0.3), hexcolor("5f6a48", 0.25)], (10, 30))
    # The rail, with its shadow under it and a pair of nails (and a rust streak) at every board.
    rail = hexcolor("87745e")
    top, bottom = 150, 182
    ctx.rectangle(0, bottom, SIZE, 10)
    set_color(ctx, SOFT_INK[:3] + (0.28,))
    ctx.fill()
    ctx.rectangle(-4, top, SIZE + 8, bottom - top)
    soft_fill(ctx, rail)
    grain(ctx, rng, 5, top, bottom - top, shade(rail, 0.7)[:3] + (0.5,), vertical=False, amplitude=(0.5, 1.5))
    soft_line(ctx, [(-4, top + 4), (SIZE + 4, top + 4)], (1, 0.95, 0.85, 0.25), 3)
    for x, *_ in boards:
        cx = x + SIZE / 12
        for ny in (top + 9, bottom - 9):
            ctx.arc(cx, ny, 2.4, 0, 2 * math.pi)
            set_color(ctx, hexcolor("3c3530"))
            ctx.fill()
        if rng.random() < 0.5:
            soft_line(ctx, [(cx, bottom - 6), (cx + 1, bottom + 18)], hexcolor("8a4a28", 0.35), 3)
    save(surface, "fence_planks")


def _roof_tile_path(ctx, x, y):
    """A tile 32 wide whose round end hangs 8 px over the row below; its top hides under the row above."""
    ctx.move_to(x, y - 12)
    ctx.line_to(x, y + 24)
    ctx.arc_negative(x + 16, y + 24, 16, math.pi, 0)
    ctx.line_to(x + 32, y - 12)
    ctx.close_path()


def draw_roof_tiles():
    """Rows of round-ended clay tiles; each row laps over the one below, so rows are drawn from the
    bottom up, one row past each edge, and only wrapped across."""
    surface, ctx = texture_canvas(hexcolor("8c4a33"))
    rng = random.Random(70)
    clay = hexcolor("c0653f")
    rows = {}
    for row in range(8):
        rows[row] = [(varied(rng, rng.choice((clay, clay, hexcolor("b25a3c"), hexcolor("c9794a"))), 0.85, 1.05), rng.random() < 0.08) for _ in range(8)]
    for row in range(8, -2, -1):
        y = row * 32
        tiles = rows[row % 8]

        def draw(ctx, y=y, tiles=tiles, shift=(row % 2) * 16):
            for col, (color, moss) in enumerate(tiles):
                x = col * 32 + shift
                _roof_tile_path(ctx, x, y + 4)
                set_color(ctx, SOFT_INK[:3] + (0.3,))
                ctx.fill()
                _roof_tile_path(ctx, x, y)
                soft_fill(ctx, color, 2)
                soft_line(ctx, [(x + 6, y + 2), (x + 6, y + 26)], (1, 0.9, 0.8, 0.22), 3)
                soft_line(ctx, [(x + 26, y + 4), (x + 26, y + 28)], shade(color, 0.78)[:3] + (0.45,), 3)
                if moss:
                    ellipse_path(ctx, x + 20, y + 33, 7, 4)
                    set_color(ctx, hexcolor("7a8c4a", 0.8))
                    ctx.fill()

        wrapped(ctx, draw, down=False)
    save(surface, "roof_tiles")


def _blade(x, y, length, lean):
    return [(x, y), (x + lean * 0.4, y - length * 0.55), (x + lean, y - length)]


def draw_grass():
    surface, ctx = texture_canvas(hexcolor("5e7d44"))
    rng = random.Random(80)
    blotches(ctx, rng, 26, [hexcolor("4c6a38", 0.5), hexcolor("7b9a55", 0.4)], (20, 56))
    greens = [hexcolor("77974f"), hexcolor("4f6c39"), hexcolor("88a85c"), hexcolor("6a8a47"), hexcolor("9ab566")]
    blades = [(_blade(rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.uniform(6, 13), rng.uniform(-5, 5)), rng.choice(greens), rng.uniform(1.5, 2.3)) for _ in range(520)]
    tufts = []
    for _ in range(12):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        tufts.append([(_blade(x + rng.uniform(-3, 3), y, rng.uniform(13, 21), k * 4 + rng.uniform(-2, 2)), rng.choice(greens)) for k in range(-2, 3)])
    flowers = [(rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.choice((hexcolor("e8e2c8"), hexcolor("e6c95a")))) for _ in range(7)]

    def draw(ctx):
        for points, color, width in blades:
            soft_line(ctx, points, color, width)
        for tuft in tufts:
            for points, color in tuft:
                soft_line(ctx, points, hexcolor("33492a", 0.55), 4.2)
            for points, color in tuft:
                soft_line(ctx, points, shade(color, 1.08), 2.4)
        for x, y, color in flowers:
            for k in range(5):
                a = k * 2 * math.pi / 5
                ctx.arc(x + 2.6 * math.cos(a), y + 2.6 * math.sin(a), 1.8, 0, 2 * math.pi)
                set_color(ctx, color)
                ctx.fill()
            ctx.arc(x, y, 1.4, 0, 2 * math.pi)
            set_color(ctx, hexcolor("c98a2e"))
            ctx.fill()

    wrapped(ctx, draw)
    save(surface, "grass")


def draw_gravel():
    surface, ctx = texture_canvas(hexcolor("a3977f"))
    rng = random.Random(90)
    speckle(ctx, rng, 500, [hexcolor("7d725f", 0.6), hexcolor("c9bea8", 0.6)], (0.6, 1.6))
    tones = [hexcolor(c) for c in ("b8ac95", "9d927e", "c4b9a3", "8e8575", "aaa08c", "b5a48a")]
    stones = []
    cells = [(gx, gy) for gx in range(22) for gy in range(22)]
    rng.shuffle(cells)
    for gx, gy in cells:
        x, y = (gx + rng.uniform(0, 1)) * SIZE / 22, (gy + rng.uniform(0, 1)) * SIZE / 22
        rx = rng.uniform(4, 7.5)
        ry = rx * rng.uniform(0.6, 0.95)
        stones.append((pebble_points(rng, x, y, rx, ry), x, y, rx, ry, rng.choice(tones)))

    def draw(ctx):
        for points, x, y, rx, ry, color in stones:
            lumpy(ctx, [(px + 1.5, py + 2) for px, py in points], SOFT_INK[:3] + (0.22,), 0)
            lumpy(ctx, points, color, 1.4)
            ellipse_path(ctx, x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.25)
            set_color(ctx, (1, 1, 0.95, 0.35))
            ctx.fill()

    wrapped(ctx, draw)
    save(surface, "gravel")


def draw_floorboards():
    """Honey boards lying across; two joints per row, staggered from row to row."""
    surface, ctx = texture_canvas(hexcolor("c8975a"))
    rng = random.Random(100)
    honey = hexcolor("c8975a")
    for row in range(8):
        y = row * 32
        first = (row * 83 + rng.uniform(0, 40)) % SIZE
        joints = (first, first + rng.uniform(100, 156))
        for start, end in ((joints[0], joints[1]), (joints[1], joints[0] + SIZE)):
            color = varied(rng, honey, 0.86, 1.07)
            board_rng = random.Random(rng.randrange(1 << 30))
            strokes = [(wave(y + board_rng.uniform(4, 28), board_rng.uniform(0.6, 2.2), board_rng.choice((1, 2, 3)), board_rng.uniform(0, 6.3), False), board_rng.uniform(1, 1.8)) for _ in range(5)]

            def board(ctx, start=start, end=end, color=color, strokes=strokes, y=y):
                ctx.save()
                ctx.rectangle(start, y, end - start, 32)
                ctx.clip()
                set_color(ctx, color)
                ctx.paint()
                for points, w in strokes:
                    soft_line(ctx, points, shade(color, 0.74)[:3] + (0.5,), w)
                soft_line(ctx, [(start - 4, y + 3), (end + 4, y + 3)], (1, 0.95, 0.8, 0.25), 3)
                ctx.restore()
                soft_line(ctx, [(start, y + 1), (start, y + 31)], SOFT_INK, 2)
                for nx in (start - 7, start + 7):
                    for ny in (y + 8, y + 24):
                        ctx.arc(nx, ny, 1.6, 0, 2 * math.pi)
                        set_color(ctx, SOFT_INK)
                        ctx.fill()

            wrapped(ctx, board, down=False)
        soft_line(ctx, [(-4, y), (SIZE + 4, y)], SOFT_INK, 2.5)
    soft_line(ctx, [(-4, SIZE), (SIZE + 4, SIZE)], SOFT_INK, 2.5)
    save(surface, "floorboards")


def _skull(ctx, x, y, bone, socket):
    smooth_path(ctx, [(x - 9, y - 2), (x - 8, y - 10), (x, y - 13), (x + 8, y - 10), (x + 9, y - 2), (x + 5, y + 4), (x + 5, y + 9), (x - 5, y + 9), (x - 5, y + 4)])
    soft_fill(ctx, bone, 2)
    for side in (-1, 1):
        ellipse_path(ctx, x + side * 4, y - 3, 2.8, 3.2)
        set_color(ctx, socket)
        ctx.fill()
    smooth_path(ctx, [(x, y + 1), (x + 1.5, y + 4), (x - 1.5, y + 4)])
    set_color(ctx, socket)
    ctx.fill()
    for tx in (-2.5, 0, 2.5):
        soft_line(ctx, [(x + tx, y + 6), (x + tx, y + 9)], socket, 1.2)


def _moon(ctx, x, y, color):
    crescent_path(ctx, x, y, 9, 8, (5, -3))
    soft_fill(ctx, color, 2)
    for dx, dy in ((13, -9), (10, 11), (-12, 10)):
        ctx.arc(x + dx, y + dy, 1.3, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()


def draw_wallpaper():
    """Mauve stripes with pin lines, skulls and crescent moons alternating, a half-drop between
    stripes, and old water stains."""
    surface, ctx = texture_canvas(hexcolor("977a92"))
    rng = random.Random(110)
    dark, pin, bone = hexcolor("876a83"), hexcolor("d2bf93", 0.7), hexcolor("e3d4c3")
    for col in range(4):
        x = col * 64
        ctx.rectangle(x + 40, 0, 24, SIZE)
        set_color(ctx, dark)
        ctx.fill()
        for px in (x + 37, x + 43, x + 61):
            soft_line(ctx, [(px, -4), (px, SIZE + 4)], pin, 1.4)
        for row in range(4):
            y = row * 64 + 20 + (col % 2) * 32
            for k in (-1, 0, 1):
                cy = y + k * SIZE
                if (row + col) % 2 == 0:
                    _skull(ctx, x + 20, cy, bone, dark)
                else:
                    _moon(ctx, x + 18, cy, hexcolor("dcc98f"))
                for dy in (26, 32):
                    ctx.arc(x + 20, cy + dy, 1.5, 0, 2 * math.pi)
                    set_color(ctx, pin)
                    ctx.fill()
                soft_line(ctx, [(x + 52, cy + 22), (x + 52, cy + 42)], pin, 2)
    blotches(ctx, rng, 7, [hexcolor("7a5a3c", 0.18), hexcolor("6b5a40", 0.14)], (20, 44))
    save(surface, "wallpaper")


def draw_diner_tiles():
    surface, ctx = texture_canvas(hexcolor("9d988c"))
    rng = random.Random(120)
    white, black = hexcolor("e6e1d4"), hexcolor("38363d")
    for row in range(4):
        for col in range(4):
            x, y = col * 64, row * 64
            base = white if (row + col) % 2 == 0 else black
            rounded_rect_path(ctx, x + 2, y + 2, 60, 60, 4)
            soft_fill(ctx, varied(rng, base, 0.95, 1.04), 1.5)
            scuff = (1, 1, 1, 0.12) if base is black else (0.3, 0.28, 0.25, 0.12)
            ctx.save()
            ctx.rectangle(x + 2, y + 2, 60, 60)
            ctx.clip()
            for _ in range(rng.randint(1, 3)):
                cx, cy, r = x + rng.uniform(14, 50), y + rng.uniform(14, 50), rng.uniform(6, 16)
                a = rng.uniform(0, 6.3)
                ctx.arc(cx, cy, r, a, a + rng.uniform(0.8, 2))
                ctx.set_line_width(rng.uniform(1.5, 3))
                set_color(ctx, scuff)
                ctx.stroke()
            soft_line(ctx, [(x + 8, y + 7), (x + 30, y + 7)], (1, 1, 1, 0.18), 3)
            if rng.random() < 0.3:
                cx, cy = (x + 2, x + 62)[rng.randrange(2)], (y + 2, y + 62)[rng.randrange(2)]
                ellipse_path(ctx, cx, cy, 7, 6)
                set_color(ctx, hexcolor("8c8679"))
                ctx.fill()
            ctx.restore()
    _cracks(ctx, rng, 2, (0.15, 0.13, 0.15, 0.45), 1.2, (3, 5))
    save(surface, "diner_tiles")


def _sett_points(rng, cx, cy, rx, ry, count=16):
    """A worn, squarish stone: a superellipse with a little jitter."""
    points = []
    for k in range(count):
        a = 2 * math.pi * (k + 0.5) / count
        c, s = math.cos(a), math.sin(a)
        r = rng.uniform(0.94, 1.03)
        points.append((cx + rx * r * math.copysign(abs(c) ** 0.45, c), cy + ry * r * math.copysign(abs(s) ** 0.45, s)))
    return points


def draw_cobbles():
    surface, ctx = texture_canvas(hexcolor("5d5a53"))
    rng = random.Random(130)
    speckle(ctx, rng, 200, [hexcolor("6f7a4c", 0.7), hexcolor("4a4742", 0.7)], (0.8, 2))
    tones = [hexcolor(c) for c in ("8d8d92", "7f8189", "99948b", "a39c91", "868279")]
    stones = []
    for row in range(8):
        count = rng.randint(5, 7)
        widths = [rng.uniform(0.75, 1.25) for _ in range(count)]
        scale = SIZE / sum(widths)
        x = rng.uniform(0, 40)
        for w in widths:
            w *= scale
            cx, cy = x + w / 2, row * 32 + 16
            stones.append((_sett_points(rng, cx, cy, w / 2 - 3, 12.5), cx, cy, w, rng.choice(tones), rng.random() < 0.12))
            x += w

    def draw(ctx):
        for points, cx, cy, w, color, cracked in stones:
            lumpy(ctx, points, color, 2)
            ellipse_path(ctx, cx - w * 0.12, cy - 5, w * 0.28, 4)
            set_color(ctx, (1, 1, 1, 0.14))
            ctx.fill()
            soft_line(ctx, [(cx - w * 0.3, cy + 9), (cx + w * 0.3, cy + 9)], SOFT_INK[:3] + (0.25,), 3)
            if cracked:
                soft_line(ctx, [(cx - 6, cy - 10), (cx - 1, cy - 2), (cx - 4, cy + 5), (cx + 2, cy + 10)], SOFT_INK, 1.4)

    wrapped(ctx, draw)
    save(surface, "cobbles")


def draw():
    draw_brick()
    draw_plaster()
    draw_wood()
    draw_roof_tiles()
    draw_grass()
    draw_gravel()
    draw_floorboards()
    draw_wallpaper()
    draw_fence_planks()
    draw_diner_tiles()
    draw_cobbles()


if __name__ == "__main__":
    draw()
