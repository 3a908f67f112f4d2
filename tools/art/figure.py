"""A cartoon figure posed in 3D and drawn from one direction: the machinery behind every billboard.

The figure stands at the middle of a 256 x 384 canvas. `phi` is the way it faces as seen: 0 faces
the viewer, 90 faces the viewer's left (we see its left side), 180 shows its back. A point of the
body at `f` ahead of and `l` to the left of the body's axis lands at x = l cos(phi) - f sin(phi) and
lies depth = f cos(phi) + l sin(phi) toward the viewer; parts are painted far to near."""

import math
from dataclasses import dataclass, field

from pen import (
    INK,
    capsule,
    ellipse,
    ellipse_path,
    fill_and_outline,
    line,
    set_color,
    shade,
    smooth_path,
    star_points,
    polygon,
)

WIDTH, HEIGHT = 256, 384
CX = WIDTH / 2
GROUND = 372
STRAW_BRIM = 0.6  # elevation of the straw hat's brim on the head
STRAW_TILT = 0.18  # how round the brim looks from a little above


@dataclass
class Look:
    skin: tuple
    shirt: tuple
    pants: tuple
    shoes: tuple
    hair: tuple
    head_radius: float = 50
    head_y: float = 98
    torso_top: float = 158
    torso_bottom: float = 272
    half_width: float = 44
    half_depth: float = 30
    belly: float = 0  # extra depth at the waist, pushed forward
    hunch: float = 0  # head pushed this far forward
    leg_gap: float = 15
    arm_length: float = 96
    hairline_front: float = 0.5  # elevations in radians on the head
    hairline_back: float = -0.8
    hairline: object = None  # elevation of the hair's edge by head azimuth, when the blend above won't do
    bald: bool = False
    hair_tufts: str = ""  # "", "pigtails", "braid", "wild", "bun"
    hat: str = ""  # "", "cap", "straw", "nightcap", "beanie"
    hat_color: tuple = (0.2, 0.2, 0.3, 1)
    brows: str = "plain"  # plain, stern, worried, happy, odd
    mouth: str = "smile"  # smile, frown, worried, grin, open
    nose: float = 9
    moustache: bool = False
    glasses: bool = False
    freckles: bool = False
    odd_eyes: bool = False
    eye_white: tuple = (1, 1, 1, 1)
    front: list = field(default_factory=list)  # chest details, drawn in front-view coordinates
    back: list = field(default_factory=list)
    held: str = ""  # "", "flashlight", "spray", "cane", "balloon", "candle"
    wave: bool = False  # the empty hand (not the one holding `held`) raised in a wave
    skirt: bool = False


class View:
    def __init__(self, phi_degrees):
        self.phi = math.radians(phi_degrees)
        self.c = math.cos(self.phi)
        self.s = math.sin(self.phi)

    def x(self, l, f=0.0, cx=CX):
        return cx + l * self.c - f * self.s

    def depth(self, l, f=0.0):
        return f * self.c + l * self.s


def _torso_points(look, view):
    """The torso's outline: half-widths and depths per height, the belly pushing forward."""
    top, bottom = look.torso_top, look.torso_bottom
    levels = [
        (0.0, 0.78, 0.8, 0.0),
        (0.12, 0.98, 0.95, 0.0),
        (0.45, 1.0, 1.0, 0.6),
        (0.75, 1.0, 1.0, 1.0),
        (1.0, 0.92, 0.95, 0.5),
    ]
    right, left = [], []
    for t, wk, dk, bk in levels:
        y = top + (bottom - top) * t
        w = look.half_width * wk
        d = look.half_depth * dk + look.belly * bk * 0.5
        half = math.hypot(w * view.c, d * view.s)
        centre = CX - look.belly * bk * 0.5 * view.s
        right.append((centre + half, y))
        left.append((centre - half, y))
    return right + left[::-1]


def _draw_legs(ctx, look, view, items):
    hip, ankle = look.torso_bottom - 14, GROUND - 10
    for side in (1, -1):
        l = side * look.leg_gap
        x = view.x(l)
        d = view.depth(l)

        def leg(ctx, x=x):
            capsule(ctx, [(x, hip), (x, ankle)], look.pants, 24)

        def foot(ctx, x=x):
            fx = x - 9 * view.s
            ellipse(ctx, fx, ankle + 3, 13 + 7 * abs(view.s), 9, look.shoes, 5)

        items.append((-200 + d, leg))
        items.append((-199 + d + 9 * view.c, foot))


def _draw_torso(ctx, look, view):
    points = _torso_points(look, view)
    smooth_path(ctx, points)
    path = ctx.copy_path()
    set_color(ctx, look.shirt)
    ctx.fill()
    # Details are drawn as seen straight on (front or back), squeezed by the turn.
    for details, side in ((look.front, 1), (look.back, -1)):
        if side * view.c <= 0.12 or not details:
            continue
        ctx.save()
        ctx.append_path(path)
        ctx.clip()
        ctx.translate(view.x(0, side * look.half_depth), 0)
        ctx.scale(side * view.c, 1)
        for detail in details:
            detail(ctx, look)
        ctx.restore()
    ctx.append_path(path)
    ctx.set_line_width(6)
    set_color(ctx, INK)
    ctx.stroke()


def _held_item(ctx, look, view, hx, hy):
    fwd = -view.s
    if look.held == "flashlight":
        end = (hx + fwd * 30, hy + 4)
        capsule(ctx, [(hx, hy + 2), end], (0.3, 0.3, 0.35, 1), 12)
        if view.c > -0.2:
            ellipse(ctx, end[0], end[1], 4 + 6 * max(view.c, 0.1), 8, (1, 0.93, 0.45, 1), 4)
    elif look.held == "spray":
        ctx.save()
        polygon(ctx, [(hx - 8, hy - 2), (hx + 8, hy - 2), (hx + 8, hy + 30), (hx - 8, hy + 30)], (0.95, 0.5, 0.15, 1), 4)
        polygon(ctx, [(hx - 4, hy - 10), (hx + 4, hy - 10), (hx + 4, hy - 2), (hx - 4, hy - 2)], (0.8, 0.8, 0.85, 1), 4)
        line(ctx, [(hx - 8, hy + 12), (hx + 8, hy + 12)], (0.2, 0.6, 0.2, 1), 5)
        ctx.restore()
    elif look.held == "cane":
        capsule(ctx, [(hx, hy - 8), (hx + fwd * 6, GROUND - 2)], (0.45, 0.27, 0.12, 1), 7, 4)
        ctx.new_path()
        ctx.arc(hx - 9, hy - 8, 9, math.pi, 2 * math.pi)
        ctx.set_line_width(15)
        set_color(ctx, INK)
        ctx.stroke_preserve()
        ctx.set_line_width(7)
        set_color(ctx, (0.45, 0.27, 0.12, 1))
        ctx.stroke()
    elif look.held == "balloon":
        bx, by = hx - 30 + 10 * view.s, 46
        ctx.move_to(hx, hy)
        ctx.curve_to(hx - 20, hy - 60, bx + 18, by + 80, bx, by + 38)
        ctx.set_line_width(2.5)
        set_color(ctx, INK)
        ctx.stroke()
        ellipse(ctx, bx, by, 28, 34, (0.95, 0.3, 0.45, 1), 5)
        ellipse(ctx, bx - 9, by - 12, 6, 9, (1, 0.75, 0.8, 1), 0)
        polygon(ctx, [(bx - 5, by + 40), (bx + 5, by + 40), (bx, by + 33)], (0.95, 0.3, 0.45, 1), 3)
    elif look.held == "candle":
        polygon(ctx, [(hx - 7, hy - 34), (hx + 7, hy - 34), (hx + 7, hy), (hx - 7, hy)], (0.96, 0.93, 0.8, 1), 4)
        ctx.new_path()
        ctx.move_to(hx, hy - 58)
        ctx.curve_to(hx + 9, hy - 46, hx + 7, hy - 38, hx, hy - 37)
        ctx.curve_to(hx - 7, hy - 38, hx - 9, hy - 46, hx, hy - 58)
        fill_and_outline(ctx, (1, 0.7, 0.15, 1), 3)
        ellipse(ctx, hx, hy - 43, 3, 5, (1, 0.95, 0.6, 1), 0)


def _draw_arms(ctx, look, view, items):
    shoulder_y = look.torso_top + 16
    for side in (1, -1):
        l0 = side * (look.half_width - 6)
        l1 = side * (look.half_width + 8)
        f1 = 10
        sx = view.x(l0)
        hx = view.x(l1, f1)
        hand_y = shoulder_y + look.arm_length
        ex = (sx + hx) / 2 + side * 4 * view.c
        ey = (shoulder_y + hand_y) / 2
        if look.wave and side == 1:
            hx, hand_y = view.x(l1 + 30, f1), shoulder_y - look.arm_length * 0.8
            ex, ey = view.x(l1 + 36), shoulder_y - 6
        d = view.depth(l1, 0) + 8

        def arm(ctx, sx=sx, hx=hx, ex=ex, ey=ey, hand_y=hand_y, side=side):
            capsule(ctx, [(sx, shoulder_y), (ex, ey), (hx, hand_y)], look.shirt, 20)
            ellipse(ctx, hx, hand_y + 2, 11, 11, look.skin, 5)
            if side == -1 and look.held:
                _held_item(ctx, look, view, hx, hand_y)

        items.append((d, arm))


def _hairline(look, alpha):
    """Elevation of the hair's lower edge at head azimuth alpha (0 ahead)."""
    if look.hairline:
        return look.hairline(alpha)
    # Hair covers the back half; the edge climbs to the forehead over the temples.
    t = min(max((math.cos(alpha) + 0.1) / 0.8, 0.0), 1.0)
    k = t * t * (3 - 2 * t)
    return look.hairline_back + (look.hairline_front - look.hairline_back) * k


def _fill_above(ctx, view, hx, hy, r, edge, color):
    """Paints the part of the head above the elevation curve edge(alpha), clipped to the head."""
    points = []
    steps = 24
    for i in range(steps + 1):
        rel = -math.pi / 2 + math.pi * i / steps
        alpha = rel + view.phi
        e = edge(alpha)
        points.append((hx + r * math.sin(rel) * math.cos(e), hy - r * math.sin(e)))
    ctx.save()
    ellipse_path(ctx, hx, hy, r, r)
    ctx.clip()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.line_to(hx + r + 10, hy - 2 * r)
    ctx.line_to(hx - r - 10, hy - 2 * r)
    ctx.close_path()
    set_color(ctx, color)
    ctx.fill()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(4)
    set_color(ctx, INK)
    ctx.stroke()
    ctx.restore()


class Head:
    """Projection of points on the head's sphere for one view."""

    def __init__(self, look, view):
        self.look, self.view = look, view
        self.r = look.head_radius
        self.x = CX - look.hunch * view.s
        self.y = look.head_y + look.hunch * 0.25

    def at(self, alpha_deg, elev, radius=None):
        r = radius if radius is not None else self.r
        rel = math.radians(alpha_deg) - self.view.phi
        x = self.x + r * math.sin(rel) * math.cos(elev)
        y = self.y - r * math.sin(elev)
        return x, y, math.cos(rel) * math.cos(elev)


def _eye(ctx, head, side, size, look):
    x, y, facing = head.at(side * 28, 0.1)
    if facing < 0.2:
        return
    squash = max(facing, 0.35)
    ellipse(ctx, x, y, size * 0.75 * squash, size, look.eye_white, 4)
    pupil_dx = -head.view.s * size * 0.35
    ellipse(ctx, x + pupil_dx * squash, y + size * 0.15, size * 0.38 * squash, size * 0.45, INK, 0)
    ellipse(ctx, x + pupil_dx * squash - 2, y - size * 0.1, 2.2, 2.6, (1, 1, 1, 1), 0)


def _brow(ctx, head, side, style):
    x, y, facing = head.at(side * 28, 0.42)
    if facing < 0.2 or style == "none":
        return
    w = 11 * max(facing, 0.4)
    tilt = {"plain": 0, "stern": -7, "worried": 7, "happy": 3, "odd": -9 if side > 0 else 5}[style]
    # Screen direction of the character's own left flips with the view.
    inner = -side * (1 if head.view.c >= 0 else -1)
    line(ctx, [(x - inner * w, y), (x + inner * w, y - tilt)], INK, 6)


def _mouth(ctx, head, style):
    x, y, facing = head.at(0, -0.48)
    if facing < 0.05:
        return
    w = 14 * max(facing, 0.3)
    ctx.new_path()
    if style == "smile":
        ctx.move_to(x - w, y - 3)
        ctx.curve_to(x - w * 0.4, y + 7, x + w * 0.4, y + 7, x + w, y - 3)
        ctx.set_line_width(5)
        set_color(ctx, INK)
        ctx.stroke()
    elif style == "frown":
        ctx.move_to(x - w, y + 4)
        ctx.curve_to(x - w * 0.4, y - 4, x + w * 0.4, y - 4, x + w, y + 4)
        ctx.set_line_width(5)
        set_color(ctx, INK)
        ctx.stroke()
    elif style == "worried":
        pts = [(x - w, y + 2), (x - w * 0.5, y - 2), (x, y + 2), (x + w * 0.5, y - 2), (x + w, y + 2)]
        line(ctx, pts, INK, 4)
    elif style == "open":
        ellipse(ctx, x, y + 2, w * 0.6, 9, (0.45, 0.1, 0.15, 1), 4)
    elif style == "grin":
        ctx.move_to(x - w * 1.2, y - 6)
        ctx.curve_to(x - w * 0.5, y + 10, x + w * 0.5, y + 10, x + w * 1.2, y - 8)
        ctx.close_path()
        fill_and_outline(ctx, (0.35, 0.08, 0.1, 1), 4)
        tx = x + w * 0.3
        polygon(ctx, [(tx - 4, y - 1), (tx + 4, y - 2), (tx + 3, y + 7), (tx - 3, y + 7)], (1, 0.97, 0.82, 1), 3)


def _nose(ctx, head, look):
    x, y, facing = head.at(0, -0.15)
    if facing < -0.15:
        return
    reach = look.nose * 0.6 * abs(head.view.s)
    fwd = -head.view.s
    ellipse(ctx, x + fwd * reach, y, look.nose * 0.8 + reach * 0.6, look.nose * 0.75, shade(look.skin, 0.9), 4)


def _moustache(ctx, head):
    x, y, facing = head.at(0, -0.32)
    if facing < -0.1:
        return
    fwd = -head.view.s * 2
    w = 20 * max(facing, 0.45)
    blob = [(x - w + fwd, y + 2), (x + fwd, y - 6), (x + w + fwd, y + 2), (x + w * 0.5 + fwd, y + 7), (x + fwd, y + 2), (x - w * 0.5 + fwd, y + 7)]
    smooth_path(ctx, blob)
    fill_and_outline(ctx, (0.35, 0.22, 0.12, 1), 4)


def _glasses(ctx, head):
    pts = []
    for side in (1, -1):
        x, y, facing = head.at(side * 28, 0.1, head.r + 4)
        if facing > 0.15:
            squash = max(facing, 0.35)
            ellipse_path(ctx, x, y, 14 * squash, 13)
            ctx.set_line_width(4.5)
            set_color(ctx, INK)
            ctx.stroke()
            pts.append((x, y))
    if len(pts) == 2:
        line(ctx, [(pts[0][0], pts[0][1]), (pts[1][0], pts[1][1])], INK, 4)


def _freckles(ctx, head):
    for side in (1, -1):
        for k, (da, de) in enumerate(((-6, 0), (4, -0.06), (-1, -0.12))):
            x, y, facing = head.at(side * (40 + da), -0.18 + de)
            if facing > 0.3:
                ellipse(ctx, x, y, 2.2, 2.2, (0.7, 0.38, 0.2, 1), 0)


def _ear(ctx, head, side, look):
    x, y, facing = head.at(side * 90, 0.0, head.r * 0.96)
    ellipse(ctx, x, y + 2, 7 + 2 * (1 - abs(facing)), 12, look.skin, 5)
    if facing > 0.25:
        line(ctx, [(x - 2, y - 4), (x + 1, y + 2), (x - 1, y + 7)], shade(look.skin, 0.7), 3)


def _tuft_items(look, head):
    """Hair that stands off the head, as (head azimuth, elevation, rx, ry) blobs."""
    if look.hair_tufts == "pigtails":
        return [(105, 0.05, 15, 20), (-105, 0.05, 15, 20)]
    if look.hair_tufts == "braid":
        return [(180, -0.55, 11, 22)]
    if look.hair_tufts == "bun":
        return [(180, 0.55, 18, 16)]
    if look.hair_tufts == "wild":
        return [(80, 0.35, 14, 12), (-80, 0.35, 14, 12), (120, 0.05, 13, 13), (-120, 0.05, 13, 13)]
    return []


def _brim(ctx, head, y0, reach, half, color, front_only):
    """A flat brim in the head's horizontal plane, seen from a little above."""
    view = head.view
    pts = []
    for i in range(25):
        t = math.pi * i / 24
        l = -half * math.cos(t)
        f = reach * math.sin(t)
        pts.append((view.x(l, f, head.x), y0 + 0.28 * view.depth(l, f)))
    smooth_path(ctx, pts, closed=True)
    fill_and_outline(ctx, color, 5)


def _draw_head(ctx, look, view):
    head = Head(look, view)
    r, hx, hy = head.r, head.x, head.y
    behind, front = [], []
    for alpha, elev, rx, ry in _tuft_items(look, head):
        x, y, facing = head.at(alpha, elev, r + rx * 0.55)
        (front if facing > 0.1 else behind).append((x, y, rx, ry))
    for x, y, rx, ry in behind:
        ellipse(ctx, x, y, rx, ry, look.hair, 5)
    for side in (1, -1):
        if head.at(side * 90, 0)[2] <= 0.25:
            _ear(ctx, head, side, look)
    if look.hat == "straw":
        y0 = hy - r * math.sin(STRAW_BRIM)
        ellipse(ctx, hx, y0, r * 1.75, r * 1.75 * STRAW_TILT, look.hat_color, 5)
    if look.hat == "cap" and head.at(0, 0)[2] < 0:
        _brim(ctx, head, hy - r * math.sin(0.32), r * 1.45, r * 0.85, shade(look.hat_color, 0.8), False)
    # The neck, then the head.
    capsule(ctx, [(CX - look.hunch * view.s * 0.5, hy + r * 0.6), (CX, look.torso_top + 4)], look.skin, 24, 5)
    ellipse(ctx, hx, hy, r, r, look.skin, 0)
    _fill_above(ctx, view, hx, hy, r, lambda a: _hairline(look, a), look.hair)
    if look.bald:
        _fill_above(ctx, view, hx, hy, r, lambda a: 0.55 - 0.15 * (1 - math.cos(a)) / 2, look.skin)
    if look.hat in ("cap", "nightcap", "beanie"):
        edge = {"cap": 0.32, "nightcap": 0.38, "beanie": 0.3}[look.hat]
        _fill_above(ctx, view, hx, hy, r, lambda a: edge, look.hat_color)
    ellipse_path(ctx, hx, hy, r, r)
    ctx.set_line_width(6)
    set_color(ctx, INK)
    ctx.stroke()
    for x, y, rx, ry in front:
        ellipse(ctx, x, y, rx, ry, look.hair, 5)
    for side in (1, -1):
        if head.at(side * 90, 0)[2] > 0.25:
            _ear(ctx, head, side, look)
    if look.freckles:
        _freckles(ctx, head)
    if look.odd_eyes:
        _eye(ctx, head, 1, 17, look)
        _eye(ctx, head, -1, 10, look)
    else:
        _eye(ctx, head, 1, 12, look)
        _eye(ctx, head, -1, 12, look)
    for side in (1, -1):
        _brow(ctx, head, side, look.brows)
    if look.glasses:
        _glasses(ctx, head)
    _mouth(ctx, head, look.mouth)
    if look.moustache:
        _moustache(ctx, head)
    _nose(ctx, head, look)
    _draw_hat_top(ctx, look, head)


def _draw_hat_top(ctx, look, head):
    r, hx, hy, view = head.r, head.x, head.y, head.view
    if look.hat == "cap":
        if head.at(0, 0)[2] >= 0:
            _brim(ctx, head, hy - r * math.sin(0.32), r * 1.45, r * 0.85, shade(look.hat_color, 0.8), True)
        x, y, facing = head.at(0, 0.62)
        if facing > 0.2:
            polygon(ctx, star_points(x, y, 9, 4.5), (1, 0.8, 0.2, 1), 3)
    elif look.hat == "straw":
        y0 = hy - r * math.sin(STRAW_BRIM)
        ctx.save()
        ctx.rectangle(0, y0, 256, 200)
        ctx.clip()
        ellipse(ctx, hx, y0, r * 1.75, r * 1.75 * STRAW_TILT, look.hat_color, 5)
        ctx.restore()
        ctx.new_path()
        ctx.move_to(hx - r * 0.95, y0 + 4)
        ctx.curve_to(hx - r, y0 - r * 0.9, hx + r, y0 - r * 0.9, hx + r * 0.95, y0 + 4)
        ctx.close_path()
        fill_and_outline(ctx, look.hat_color, 5)
        line(ctx, [(hx - r * 0.92, y0 - 6), (hx + r * 0.92, y0 - 6)], (0.85, 0.2, 0.25, 1), 8)
        for k in (-0.6, 0.6):
            line(ctx, [(hx + k * r * 1.2, y0 + 8), (hx + k * r * 1.45, y0 + 14)], shade(look.hat_color, 0.75), 3)
    elif look.hat == "nightcap":
        base_l, base_r = (hx - r * 0.85, hy - r * 0.5), (hx + r * 0.85, hy - r * 0.5)
        tip = (view.x(r * 1.2, -r * 0.9, hx), hy - r * 1.35)
        ctx.new_path()
        ctx.move_to(*base_l)
        ctx.curve_to(hx - r * 0.6, hy - r * 1.5, tip[0] - 10, tip[1] - 20, *tip)
        ctx.curve_to(tip[0] - 8, tip[1] + 10, hx + r * 0.5, hy - r * 1.1, *base_r)
        ctx.close_path()
        fill_and_outline(ctx, look.hat_color, 5)
        line(ctx, [(hx - r * 0.55, hy - r * 0.95), (hx + r * 0.35, hy - r * 0.9)], shade(look.hat_color, 1.5), 7)
        ellipse(ctx, tip[0], tip[1], 11, 11, (0.97, 0.95, 0.88, 1), 4)
    elif look.hat == "beanie":
        y0 = hy - r * math.sin(0.3)
        line(ctx, [(hx - r * 0.97, y0), (hx + r * 0.97, y0)], INK, 16)
        line(ctx, [(hx - r * 0.95, y0), (hx + r * 0.95, y0)], shade(look.hat_color, 0.8), 10)
        ellipse(ctx, hx, hy - r - 6, 11, 9, shade(look.hat_color, 1.4), 4)


def draw_figure(ctx, look, phi_degrees):
    view = View(phi_degrees)
    items = []
    _draw_legs(ctx, look, view, items)
    _draw_arms(ctx, look, view, items)
    items.append((0.0, lambda ctx: _draw_torso(ctx, look, view)))
    if look.skirt:
        items.append((0.5, lambda ctx: _draw_skirt(ctx, look, view)))
    items.append((1000.0, lambda ctx: _draw_head(ctx, look, view)))
    # Sorted by depth alone, then by the order parts were listed: the same picture every run.
    for _, draw in sorted(items, key=lambda item: item[0]):
        draw(ctx)


def _draw_skirt(ctx, look, view):
    top, bottom = look.torso_bottom - 30, look.torso_bottom + 34
    half_top = math.hypot(look.half_width * view.c, look.half_depth * view.s)
    half_bottom = half_top + 16
    polygon(
        ctx,
        [(CX - half_top, top), (CX + half_top, top), (CX + half_bottom, bottom), (CX - half_bottom, bottom)],
        look.pants,
        6,
    )
