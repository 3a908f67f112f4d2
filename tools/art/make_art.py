"""Regenerates all of the game's own pictures and sounds and the contact sheet: `./run art`."""

import sys

import characters
import contact_sheet
import hand
import places
import props
import screens
import sounds
import surfaces
import textures
import ui_pictures
from pen import SPRITES
from synth import SOUNDS


def main():
    # Start from empty folders, so that a drawing renamed or dropped leaves no stale file behind.
    for stale in list(SPRITES.glob("*.png")) + list(SOUNDS.glob("*.wav")):
        stale.unlink()
    for module in (characters, hand, props, screens, textures, surfaces, places, ui_pictures):
        module.draw()
    sounds.synthesise()
    contact_sheet.draw()
    pictures, clips = sorted(SPRITES.glob("*.png")), sorted(SOUNDS.glob("*.wav"))
    size = sum(p.stat().st_size for p in pictures) + sum(c.stat().st_size for c in clips)
    print(f"{len(pictures)} sprites in {SPRITES}, {len(clips)} sounds in {SOUNDS}, {size / 1e6:.1f} MB; "
          f"sheet: {contact_sheet.SHEET}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
