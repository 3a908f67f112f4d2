"""Helpers for seamless 256 x 256 textures: every shape is drawn again shifted by a whole tile so
that whatever crosses an edge comes back in on the other side, and a softer ink than the
characters' so that a wall of repeats does not look busy."""

import math

import cairo

from pen import INK, canvas, ellipse_path, fill_and_outline, line, set_color, shade, smooth_path

SIZE = 256
SOFT_INK = INK[:3] + (0.5,)
SOFT_LINE = 2.5
SHIFTS = (-SIZE, 0, SIZE)


def texture_canvas(base):
    surface, ctx = canvas(SIZE, SIZE)
    set_color(ctx, base)
    ctx.paint()
    return surface, ctx


def wrapped(ctx, draw, across=True, down=True):
    """Calls draw(ctx) once per tile shift; draw must not consume randomness, so every copy is alike."""
    for dx in SHIFTS if across else (0,):
        for dy in SHIFTS if down else (0,):
            ctx.save()
            ctx.translate(dx, dy)
            draw(ctx)
            ctx.restore()


def soft_fill(ctx, fill, width=SOFT_LINE):
    """Fills the current path and rims it in the soft ink; the path is consumed."""
    fill_and_outline(ctx, fill, width, SOFT_INK)


def soft_line(ctx, points, color=SOFT_INK, width=SOFT_LINE):
    line(ctx, points, color, width)


def wave(start, amplitude, waves, phase, vertical, steps=96):
    """A line wiggling about `start` that repeats every tile along its length (whole waves per
    tile), running over two tiles and a little past their edges so that no cap shows at a seam."""
    points = []
    for i in range(steps + 1):
        along = -16 + (2 * SIZE + 32) * i / steps
        off = start + amplitude * math.sin(2 * math.pi * waves * along / SIZE + phase)
        points.append((off, along) if vertical else (along, off))
    return points


def pebble_points(rng, cx, cy, rx, ry, count=7, jitter=0.18):
    """A lumpy closed outline round an ellipse: stones, blotches, leaves."""
    turn = rng.uniform(0, 2 * math.pi)
    points = []
    for k in range(count):
        a = turn + 2 * math.pi * k / count
        r = 1 + rng.uniform(-jitter, jitter)
        points.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return points


def lumpy(ctx, points, fill, width=SOFT_LINE):
    smooth_path(ctx, points)
    if width > 0:
        soft_fill(ctx, fill, width)
    else:
        set_color(ctx, fill)
        ctx.fill()


def speckle(ctx, rng, count, colors, radius=(0.6, 1.4)):
    """Fine dots scattered over the tile (wrapped), to break up flat colour."""
    dots = [(rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.uniform(*radius), rng.choice(colors)) for _ in range(count)]

    def draw(ctx):
        for x, y, r, color in dots:
            ctx.arc(x, y, r, 0, 2 * math.pi)
            set_color(ctx, color)
            ctx.fill()

    wrapped(ctx, draw)


def blotches(ctx, rng, count, colors, radius=(18, 50)):
    """Soft-edged stains of the given (semi-transparent) colours, wrapped."""
    spots = [(rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.uniform(*radius), rng.choice(colors)) for _ in range(count)]

    def draw(ctx):
        for x, y, r, color in spots:
            gradient = cairo.RadialGradient(x, y, 0, x, y, r)
            gradient.add_color_stop_rgba(0, *color)
            gradient.add_color_stop_rgba(1, color[0], color[1], color[2], 0)
            ctx.set_source(gradient)
            ctx.arc(x, y, r, 0, 2 * math.pi)
            ctx.fill()

    wrapped(ctx, draw)


def varied(rng, color, low=0.9, high=1.08):
    return shade(color, rng.uniform(low, high))


def grain(ctx, rng, lines, x0, width, color, vertical=True, amplitude=(0.8, 3.5)):
    """Wavy grain lines along one board (periodic along it) starting at x0 (y0 when across)."""
    strokes = [
        (wave(x0 + rng.uniform(3, width - 3), rng.uniform(*amplitude), rng.choice((1, 2, 3)), rng.uniform(0, 6.3), vertical), rng.uniform(1, 2))
        for _ in range(lines)
    ]
    for points, w in strokes:
        soft_line(ctx, points, color, w)


def knot(ctx, x, y, rx, ry, wood):
    for k, r in enumerate((1.0, 0.65, 0.35)):
        ellipse_path(ctx, x, y, rx * r, ry * r)
        set_color(ctx, shade(wood, 0.85 - 0.12 * k))
        ctx.fill_preserve()
        ctx.set_line_width(1.5)
        set_color(ctx, SOFT_INK[:3] + (0.4,))
        ctx.stroke()
