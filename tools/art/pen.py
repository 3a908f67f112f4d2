"""Shared drawing helpers: colours, outlined shapes and the canvas every sprite is drawn on."""

import math
import pathlib

import cairo

REPO = pathlib.Path(__file__).resolve().parents[2]
SPRITES = REPO / "game" / "sprites"

INK = (0.11, 0.08, 0.15)  # the bold outline of everything
OUTLINE = 6.0  # outline width at the characters' scale (256 px wide)


def hexcolor(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i : i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


def shade(color, k):
    """Darker for k < 1, lighter toward white for k > 1."""
    r, g, b = color[:3]
    a = color[3] if len(color) > 3 else 1.0
    if k <= 1:
        return (r * k, g * k, b * k, a)
    t = min(k - 1, 1)
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def set_color(ctx, color):
    if len(color) == 3:
        ctx.set_source_rgb(*color)
    else:
        ctx.set_source_rgba(*color)


def canvas(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def save(surface, name):
    assert max(surface.get_width(), surface.get_height()) <= 512, name
    SPRITES.mkdir(parents=True, exist_ok=True)
    surface.write_to_png(str(SPRITES / f"{name}.png"))


def fill_and_outline(ctx, fill, width=OUTLINE, ink=INK):
    """Fills the current path and strokes it in ink; the path is consumed."""
    set_color(ctx, fill)
    ctx.fill_preserve()
    ctx.set_line_width(width)
    set_color(ctx, ink)
    ctx.stroke()


def ellipse_path(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def ellipse(ctx, cx, cy, rx, ry, fill, width=OUTLINE, angle=0.0):
    ellipse_path(ctx, cx, cy, rx, ry, angle)
    if width > 0:
        fill_and_outline(ctx, fill, width)
    else:
        set_color(ctx, fill)
        ctx.fill()


def rounded_rect_path(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def rounded_rect(ctx, x, y, w, h, r, fill, width=OUTLINE):
    rounded_rect_path(ctx, x, y, w, h, r)
    fill_and_outline(ctx, fill, width)


def polygon_path(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def polygon(ctx, points, fill, width=OUTLINE):
    polygon_path(ctx, points)
    fill_and_outline(ctx, fill, width)


def smooth_path(ctx, points, closed=True):
    """A closed (or open) curve through the points, as Catmull-Rom segments."""
    n = len(points)
    ctx.move_to(*points[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        ctx.curve_to(*c1, *c2, *p2)
    if closed:
        ctx.close_path()


def blob(ctx, points, fill, width=OUTLINE):
    smooth_path(ctx, points)
    fill_and_outline(ctx, fill, width)


def line(ctx, points, color, width):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(width)
    set_color(ctx, color)
    ctx.stroke()


def capsule(ctx, points, fill, width, outline=OUTLINE):
    """A thick rounded stroke with an ink rim: limbs, handles, pipes."""
    line(ctx, points, INK, width + 2 * outline)
    line(ctx, points, fill, width)


def radial_glow(ctx, cx, cy, radius, color, stops=((0.0, 1.0), (1.0, 0.0))):
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, radius)
    for offset, alpha in stops:
        gradient.add_color_stop_rgba(offset, color[0], color[1], color[2], alpha)
    ctx.set_source(gradient)
    ctx.arc(cx, cy, radius, 0, 2 * math.pi)
    ctx.fill()


def star_points(cx, cy, outer, inner, count=5, turn=-math.pi / 2):
    points = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / count
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def crescent_path(ctx, x, y, radius, bite, offset):
    """A circle of `radius` with a circle of `bite` centred `offset` (dx, dy) away cut out of it."""
    dx, dy = offset
    d = math.hypot(dx, dy)
    toward = math.atan2(dy, dx)
    a = math.acos((radius * radius + d * d - bite * bite) / (2 * radius * d))
    b = math.acos((bite * bite + d * d - radius * radius) / (2 * bite * d))
    ctx.new_sub_path()
    ctx.arc(x, y, radius, toward + a, toward - a + 2 * math.pi)
    ctx.arc_negative(x + dx, y + dy, bite, toward + math.pi + b, toward + math.pi - b)
    ctx.close_path()
