"""The bonk hand drawn over the view (512 x 512, hand coming in from the bottom right): empty
(hand_empty_0..1), holding the squeaky hammer (hand_hammer_0..1), the swing (hand_swing_0..3:
wind-up, down stroke, the hit, recovery) and carrying a bonked target in a trash bag
(hand_trash_0..1). Idle pairs differ by a small bob so that they loop."""

import math

from pen import (
    INK,
    blob,
    canvas,
    capsule,
    ellipse,
    hexcolor,
    line,
    polygon,
    rounded_rect,
    save,
    shade,
    star_points,
)
from lettering import draw_text

SIZE = 512
SKIN = hexcolor("f2c79b")
SLEEVE = hexcolor("3f7f5a")
CUFF = hexcolor("e9e4d4")
HAMMER_RED = hexcolor("e0413a")
HAMMER_CAP = hexcolor("f4c53d")
HANDLE = hexcolor("f4c53d")


def _sleeve(ctx, wrist):
    capsule(ctx, [(wrist[0] + 200, wrist[1] + 260), (wrist[0] + 36, wrist[1] + 44)], SLEEVE, 120)
    capsule(ctx, [(wrist[0] + 58, wrist[1] + 74), (wrist[0] + 34, wrist[1] + 42)], CUFF, 110, 5)


def _fist(ctx):
    """A fist around a grip at (0, 0), knuckles to the left."""
    blob(ctx, [(-58, -40), (10, -52), (56, -30), (60, 30), (10, 56), (-52, 44), (-70, 0)], SKIN)
    for k in (-26, 0, 24):
        line(ctx, [(-56, k - 4), (-28, k + 2)], shade(SKIN, 0.65), 5)
    blob(ctx, [(-20, -44), (30, -58), (44, -36), (4, -22)], SKIN, 5)


def _open_hand(ctx, spread):
    for k, (angle, length) in enumerate(((-2.35, 80), (-2.0, 92), (-1.7, 88), (-1.4, 74))):
        a = angle - spread * (k - 1.5) * 0.08
        tip = (math.cos(a) * length - 10, math.sin(a) * length - 10)
        capsule(ctx, [(-10, -10), tip], SKIN, 30)
    capsule(ctx, [(10, 0), (-60, 20)], SKIN, 32)
    blob(ctx, [(-48, -34), (20, -46), (54, -10), (40, 40), (-10, 50), (-50, 20)], SKIN)
    line(ctx, [(-30, 0), (0, 16), (24, 10)], shade(SKIN, 0.7), 4)


def _hammer(ctx):
    """The squeaky hammer, grip at (0, 0), head up the local -y axis."""
    capsule(ctx, [(0, 40), (0, -250)], HANDLE, 26)
    for y in (-60, -110, -160, -210):
        line(ctx, [(-12, y), (12, y - 8)], shade(HANDLE, 0.75), 4)
    rounded_rect(ctx, -95, -325, 190, 110, 30, HAMMER_RED, 7)
    for k in (-40, 0, 40):
        line(ctx, [(k, -318), (k, -222)], shade(HAMMER_RED, 0.75), 5)
    for side in (-1, 1):
        rounded_rect(ctx, side * 95 - 22 + side * 10, -335, 44, 130, 18, HAMMER_CAP, 7)
    rounded_rect(ctx, -60, -310, 30, 14, 7, shade(HAMMER_RED, 1.4), 0)


def _pose(ctx, grip, angle, draw, scale=1.0):
    ctx.save()
    ctx.translate(*grip)
    ctx.rotate(angle)
    ctx.scale(scale, scale)
    draw(ctx)
    ctx.restore()


def _hammer_frame(grip, angle, under=(), over=()):
    surface, ctx = canvas(SIZE, SIZE)
    for extra in under:
        extra(ctx)
    _sleeve(ctx, grip)
    _pose(ctx, grip, angle, _hammer)
    _pose(ctx, grip, angle, _fist)
    for extra in over:
        extra(ctx)
    return surface


def _motion_lines(ctx):
    for k, (a, r) in enumerate(((-0.95, 300), (-0.75, 320), (-0.55, 310))):
        pts = [(370 + math.sin(a - 0.02 * i) * -r * 0.9, 440 - math.cos(a - 0.02 * i) * r) for i in range(0, 14, 3)]
        line(ctx, pts, (1, 1, 1, 0.85), 10 - 2 * k)


def _impact_burst(ctx):
    polygon(ctx, star_points(95, 400, 110, 55, 9, 0.2), hexcolor("ffe45c"), 7)
    polygon(ctx, star_points(95, 400, 62, 34, 9, 0.4), hexcolor("ffffff"), 0)


def _impact_word(ctx):
    draw_text(ctx, "BONK!", 150, 60, 56, HAMMER_RED, weight=10, rim=4, align="center", wobble=lambda i: (0.12 * (i % 2 * 2 - 1), 0))


def draw_empty():
    for i, (bob, spread) in enumerate(((0, 0.0), (12, 1.0))):
        surface, ctx = canvas(SIZE, SIZE)
        wrist = (350, 370 + bob)
        _sleeve(ctx, wrist)
        _pose(ctx, wrist, -0.2, lambda c: _open_hand(c, spread), 1.5)
        save(surface, f"hand_empty_{i}")


def draw_hammer():
    for i, (bob, angle) in enumerate(((0, -0.22), (10, -0.26))):
        save(_hammer_frame((380, 420 + bob), angle), f"hand_hammer_{i}")


def draw_swing():
    frames = [
        ((385, 450), -0.02, (), ()),
        ((370, 440), -0.55, (_motion_lines,), ()),
        ((350, 455), -1.0, (_impact_burst,), (_impact_word,)),
        ((375, 440), -0.5, (), ()),
    ]
    for i, (grip, angle, under, over) in enumerate(frames):
        save(_hammer_frame(grip, angle, under, over), f"hand_swing_{i}")


def _trash_bag(ctx, sway):
    ctx.save()
    ctx.translate(300, 290)
    ctx.rotate(sway)
    # Feet of the bonked target poking out of the bag's side.
    for k, (x, y, a) in enumerate(((-150, 40, -2.6), (-130, 90, -2.9))):
        capsule(ctx, [(x + 30, y), (x - 20, y - 30 + 10 * k)], hexcolor("3f8fc4"), 30)
        ellipse(ctx, x - 34, y - 36 + 10 * k, 26, 15, hexcolor("d9473b"), 6, a)
    blob(ctx, [(-20, -20), (20, -20), (80, 60), (90, 170), (0, 220), (-140, 200), (-180, 110), (-110, 30)], hexcolor("2b2b33"))
    line(ctx, [(-120, 80), (-90, 60)], hexcolor("6a6a78"), 8)
    line(ctx, [(20, 70), (40, 140)], hexcolor("6a6a78"), 8)
    polygon(ctx, [(-24, -30), (24, -30), (14, 0), (-14, 0)], hexcolor("2b2b33"), 6)
    for x, y in ((-150, -40), (-90, -70), (-30, -60)):
        polygon(ctx, star_points(x, y, 18, 8), hexcolor("ffe45c"), 4)
    ctx.restore()


def draw_trash():
    for i, sway in enumerate((0.0, 0.07)):
        surface, ctx = canvas(SIZE, SIZE)
        _trash_bag(ctx, sway)
        grip = (310, 260)
        _sleeve(ctx, grip)
        _pose(ctx, grip, -0.3, _fist)
        save(surface, f"hand_trash_{i}")


def draw():
    draw_empty()
    draw_hammer()
    draw_swing()
    draw_trash()


if __name__ == "__main__":
    draw()
