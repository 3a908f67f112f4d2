"""docs/art-sheet.png: every sprite in game/sprites/ on a checkerboard (so transparency shows),
each under its file name, in name order."""

import cairo

from lettering import draw_text
from pen import INK, REPO, SPRITES, canvas, hexcolor

CELL, PICTURE, COLUMNS = 150, 128, 10
LABEL = 26
SHEET = REPO / "docs" / "art-sheet.png"


def _checkerboard(ctx, x, y, size, square=16):
    for row in range(size // square):
        for col in range(size // square):
            light = (row + col) % 2 == 0
            ctx.set_source_rgb(*((0.86, 0.86, 0.9) if light else (0.72, 0.72, 0.78)))
            ctx.rectangle(x + col * square, y + row * square, square, square)
            ctx.fill()


def draw():
    files = sorted(SPRITES.glob("*.png"))
    rows = (len(files) + COLUMNS - 1) // COLUMNS
    top = 70
    surface, ctx = canvas(CELL * COLUMNS, top + rows * (CELL + LABEL))
    ctx.set_source_rgb(0.97, 0.96, 0.92)
    ctx.paint()
    draw_text(ctx, f"GRIMWALK SPRITES: {len(files)}", 20, 20, 30, hexcolor("9be35a"), weight=6, rim=3)
    for i, path in enumerate(files):
        x = (i % COLUMNS) * CELL + (CELL - PICTURE) // 2
        y = top + (i // COLUMNS) * (CELL + LABEL)
        _checkerboard(ctx, x, y, PICTURE)
        picture = cairo.ImageSurface.create_from_png(str(path))
        scale = min(PICTURE / picture.get_width(), PICTURE / picture.get_height())
        ctx.save()
        ctx.translate(x + (PICTURE - picture.get_width() * scale) / 2, y + (PICTURE - picture.get_height() * scale) / 2)
        ctx.scale(scale, scale)
        ctx.set_source_surface(picture, 0, 0)
        ctx.paint()
        ctx.restore()
        draw_text(ctx, path.stem, x + PICTURE / 2, y + PICTURE + 8, 10, INK, weight=1.8, rim=0, align="center", spacing=0.9)
    SHEET.parent.mkdir(parents=True, exist_ok=True)
    surface.write_to_png(str(SHEET))


if __name__ == "__main__":
    draw()
