"""The billboard characters: each in five directional drawings, NAME_0 (seen from behind) over
NAME_2 (its left side) to NAME_4 (its front), 45 degrees apart. The right half of the circle is the
left half mirrored by the billboard, so it is not drawn."""

import math

from figure import HEIGHT, WIDTH, Look, draw_figure
from lettering import draw_text
from pen import INK, canvas, ellipse, hexcolor, line, polygon, rounded_rect, save, shade, star_points

# Seen from behind (0) to seen from the front (180); the figure's facing is 180 minus that.
DIRECTIONS = [0, 45, 90, 135, 180]


# Chest and back details, drawn with x = 0 on the body's axis as seen straight on.
def badge(ctx, look):
    polygon(ctx, star_points(22, look.torso_top + 34, 12, 6), (1, 0.8, 0.2, 1), 4)


def buttons(ctx, look):
    for k in range(3):
        ellipse(ctx, 0, look.torso_top + 30 + k * 26, 4, 4, INK, 0)


def belt(ctx, look):
    y = look.torso_bottom - 22
    ctx.rectangle(-80, y, 160, 12)
    ctx.set_source_rgba(*INK)
    ctx.fill()
    rounded_rect(ctx, -10, y - 3, 20, 18, 3, (0.85, 0.75, 0.3, 1), 3)


def back_belt(ctx, look):
    ctx.rectangle(-80, look.torso_bottom - 22, 160, 12)
    ctx.set_source_rgba(*INK)
    ctx.fill()


def guard_letters(ctx, look):
    draw_text(ctx, "GUARD", 0, look.torso_top + 28, 13, (1, 0.85, 0.3, 1), weight=4, rim=2, spacing=0.95, align="center")


def apron(ctx, look):
    top, bottom = look.torso_top + 20, look.torso_bottom + 2
    polygon(ctx, [(-24, top), (24, top), (34, bottom), (-34, bottom)], (0.35, 0.62, 0.28, 1), 5)
    rounded_rect(ctx, -18, top + 48, 36, 24, 4, shade((0.35, 0.62, 0.28, 1), 0.8), 4)
    line(ctx, [(-24, top), (-40, look.torso_top - 4)], (0.35, 0.62, 0.28, 1), 6)
    line(ctx, [(24, top), (40, look.torso_top - 4)], (0.35, 0.62, 0.28, 1), 6)


def apron_bow(ctx, look):
    y = look.torso_bottom - 30
    line(ctx, [(-80, y), (80, y)], (0.35, 0.62, 0.28, 1), 7)
    for side in (-1, 1):
        polygon(ctx, [(0, y), (side * 20, y - 11), (side * 20, y + 11)], (0.35, 0.62, 0.28, 1), 4)


def cardigan(ctx, look):
    col = (0.55, 0.42, 0.3, 1)
    top, bottom = look.torso_top, look.torso_bottom + 4
    polygon(ctx, [(-60, top), (-8, top), (-2, bottom), (-60, bottom)], col, 5)
    polygon(ctx, [(60, top), (8, top), (2, bottom), (60, bottom)], col, 5)
    for k in range(3):
        ellipse(ctx, 12, top + 36 + 26 * k, 4, 4, (0.9, 0.85, 0.6, 1), 3)
    polygon(ctx, [(-8, top), (8, top), (0, top + 20)], (0.85, 0.3, 0.3, 1), 3)


def cardigan_back(ctx, look):
    col = (0.55, 0.42, 0.3, 1)
    ctx.rectangle(-80, look.torso_top, 160, look.torso_bottom - look.torso_top + 10)
    ctx.set_source_rgba(*col)
    ctx.fill()


def raincoat_front(ctx, look):
    line(ctx, [(0, look.torso_top + 10), (0, look.torso_bottom)], INK, 4)
    for k in range(3):
        rounded_rect(ctx, 6, look.torso_top + 26 + 26 * k, 12, 6, 2, (0.95, 0.95, 0.9, 1), 3)
    ellipse(ctx, -20, look.torso_top + 68, 12, 6, shade(look.shirt, 0.8), 3)


def patches(ctx, look):
    rounded_rect(ctx, -30, look.torso_top + 50, 22, 20, 3, (0.55, 0.36, 0.55, 1), 3)
    line(ctx, [(-26, look.torso_top + 54), (-12, look.torso_top + 66)], INK, 2)
    line(ctx, [(14, look.torso_top + 24), (24, look.torso_top + 32)], INK, 3)
    line(ctx, [(24, look.torso_top + 24), (14, look.torso_top + 32)], INK, 3)


def bib(ctx, look):
    top = look.torso_top + 6
    polygon(ctx, [(-22, top), (22, top), (28, top + 52), (0, top + 62), (-28, top + 52)], (0.98, 0.98, 0.95, 1), 4)
    for k in (-12, 0, 12):
        ellipse(ctx, k, top + 30 + abs(k) * 0.4, 3, 3, (0.9, 0.3, 0.3, 1), 0)


def bullseye(ctx, look):
    y = look.torso_top + 56
    for radius, color in ((30, (0.95, 0.2, 0.2, 1)), (21, (1, 1, 1, 1)), (12, (0.95, 0.2, 0.2, 1)), (4, (1, 1, 1, 1))):
        ellipse(ctx, 0, y, radius, radius, color, 3)


def tie(ctx, look):
    top = look.torso_top + 2
    polygon(ctx, [(-6, top), (6, top), (9, top + 50), (0, top + 62), (-9, top + 50)], (0.2, 0.2, 0.25, 1), 3)


def fringe(alpha):
    """A grey ring over the ears and round the back, nothing in front."""
    if math.cos(alpha) > 0.35:
        return 2.0
    return -0.3 + 0.2 * (1 + math.cos(alpha)) / 2


SKIN = [hexcolor("f2c79b"), hexcolor("c98e5b"), hexcolor("8d5a3b"), hexcolor("f6d6b8")]

CHARACTERS = {
    "gus": Look(
        skin=SKIN[0], shirt=hexcolor("3b5aa8"), pants=hexcolor("26335c"), shoes=hexcolor("1e1e24"),
        hair=hexcolor("4a3020"), hat="cap", hat_color=hexcolor("24356b"), brows="stern", mouth="frown",
        moustache=True, belly=18, nose=11, half_width=48, front=[badge, buttons, belt], back=[guard_letters, back_belt],
        held="flashlight",
    ),
    "brenda": Look(
        skin=SKIN[1], shirt=hexcolor("e8c547"), pants=hexcolor("7a5634"), shoes=hexcolor("3d2b1f"),
        hair=hexcolor("b5542a"), hair_tufts="braid", hat="straw", hat_color=hexcolor("e9cf7a"), brows="happy",
        mouth="smile", freckles=True, half_width=40, front=[apron], back=[apron_bow], held="spray",
    ),
    "morty": Look(
        skin=SKIN[3], shirt=hexcolor("e9e4d4"), pants=hexcolor("6b6f7a"), shoes=hexcolor("4a3325"),
        hair=hexcolor("c9c9cf"), bald=True, hairline=fringe, brows="worried",
        mouth="worried", glasses=True, nose=12, belly=10, half_width=40, torso_top=164, head_y=106,
        front=[cardigan], back=[cardigan_back], held="cane",
    ),
    "wendy": Look(
        skin=SKIN[2], shirt=hexcolor("f2d33b"), pants=hexcolor("3f8fc4"), shoes=hexcolor("d9473b"),
        hair=hexcolor("2a1c18"), hair_tufts="pigtails", brows="happy", mouth="open", half_width=38,
        hairline_front=0.62, front=[raincoat_front], held="balloon", skirt=False,
    ),
    "grumlo": Look(
        skin=hexcolor("a9c98a"), shirt=hexcolor("7a5c8e"), pants=hexcolor("4d3b5c"), shoes=hexcolor("3a2b2b"),
        hair=hexcolor("e8e2c8"), hair_tufts="wild", hat="nightcap", hat_color=hexcolor("c8423c"),
        brows="odd", mouth="grin", odd_eyes=True, eye_white=hexcolor("fff3b0"), nose=14, hunch=20,
        head_y=118, torso_top=176, arm_length=112, half_width=46, front=[patches], held="candle",
    ),
}

CUSTOMERS = {
    "customer_a": dict(shirt=hexcolor("d2504a"), hair=hexcolor("5a3a22"), skin=SKIN[0], hat=""),
    "customer_b": dict(shirt=hexcolor("3aa396"), hair=hexcolor("e3c06a"), skin=SKIN[1], hair_tufts="bun"),
    "customer_c": dict(shirt=hexcolor("8a5cc4"), hair=hexcolor("201818"), skin=SKIN[2], hat="beanie", hat_color=hexcolor("e07b2e")),
}
TARGETS = {
    "target_a": dict(pants=hexcolor("3a3a48"), hair=hexcolor("9c6b3c"), skin=SKIN[3], hat=""),
    "target_b": dict(pants=hexcolor("2f5d3a"), hair=hexcolor("d9b25c"), skin=SKIN[1], hair_tufts="pigtails"),
    "target_c": dict(pants=hexcolor("5a3350"), hair=hexcolor("2a2a2a"), skin=SKIN[2], hat="beanie", hat_color=hexcolor("3a7bd5")),
}


def customer(colors):
    return Look(
        pants=hexcolor("4b4f63"), shoes=hexcolor("2a2222"), brows="plain", mouth="smile", belly=22,
        half_width=46, front=[bib], **colors,
    )


def target(colors):
    return Look(
        shirt=hexcolor("f4f1e8"), shoes=hexcolor("222222"), brows="worried", mouth="open", half_width=42,
        front=[bullseye, tie], **colors,
    )


def all_looks():
    looks = dict(CHARACTERS)
    looks.update({name: customer(colors) for name, colors in CUSTOMERS.items()})
    looks.update({name: target(colors) for name, colors in TARGETS.items()})
    return looks


def draw():
    for name, look in all_looks().items():
        for index, seen_from in enumerate(DIRECTIONS):
            surface, ctx = canvas(WIDTH, HEIGHT)
            draw_figure(ctx, look, 180 - seen_from)
            save(surface, f"{name}_{index}")


if __name__ == "__main__":
    draw()
