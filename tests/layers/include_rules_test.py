#!/usr/bin/env python3
"""The include rules on a tree of one file each: what is refused, where, and what is let through."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else None

# (file under src/, the include line, what the one problem says, or None when it may be included)
CASES = [
    ("interaction/npc.cpp", '#include "../engine/audio/sound_mixer.h"', "climbs out of the folder interaction/"),
    ("interaction/npc.cpp", '#include "../engine/physics/bullet_physics.h"', "climbs out of the folder"),
    ("app/main.cpp", '#include "../window/game_window.h"', "climbs out of the folder app/"),
    ("engine/core/world.cpp", '#include "/usr/include/yaml.h"', "climbs out of the folder engine/"),
    ("interaction/npc.cpp", "#include <recastnavigation/DetourCrowd.h>", "<recastnavigation/DetourCrowd.h> is not for interaction/"),
    ("interaction/npc.cpp", "#include <bullet/LinearMath/btScalar.h>", "is not for interaction/"),
    ("interaction/npc.cpp", "#include <nlohmann/json.hpp>", "is not for interaction/"),
    ("interaction/npc.cpp", "#include <SDL2/SDL.h>", "is not for interaction/"),
    ("interaction/npc.cpp", "#include <yaml.h>", "is not for interaction/"),
    ("interaction/npc.cpp", '#include "yaml.h"', 'names no folder that interaction/ may include'),
    ("platform/math.h", "#include <fmt/format.h>", "platform code includes the C++ standard library and glm only"),
    ("interaction/npc.cpp", "#include <glm/vec3.hpp>", "game code includes the C++ standard library and fmt only"),
    ("interaction/npc.cpp", "#include <vector>", None),
    ("interaction/npc.cpp", "#include <fmt/format.h>", None),
    ("interaction/npc.cpp", '#include "platform/world.h"', None),
    ("interaction/npc.cpp", '#include "sceneflow/ui_fader.h"', None),  # the include path decides which
    ("platform/math.h", "#include <glm/vec3.hpp>", None),
    ("engine/physics/bullet_world.h", "#include <btBulletDynamicsCommon.h>", None),
    ("window/game_window.h", "#include <SDL2/SDL.h>", None),
]


def check(tree):
    return subprocess.run([sys.executable, CHECKER, tree], capture_output=True, text=True)


class IncludeRulesTest(unittest.TestCase):
    def test_each_case(self):
        for relative, line, expected in CASES:
            with self.subTest(file=relative, include=line), tempfile.TemporaryDirectory() as tree:
                path = os.path.join(tree, relative)
                os.makedirs(os.path.dirname(path))
                with open(path, "w") as source:
                    source.write("#pragma once\n\n" + line + "\n")
                result = check(tree)
                if expected is None:
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                    continue
                self.assertEqual(result.returncode, 1)
                problems = result.stderr.splitlines()
                self.assertEqual(len(problems), 1, result.stderr)
                column = line.index("<" if "<" in line else '"') + 2
                self.assertTrue(problems[0].startswith(f"{path}:3:{column}: "), problems[0])
                self.assertIn(expected, problems[0])

    def test_every_problem_is_told_and_a_clean_tree_gets_its_stamp(self):
        with tempfile.TemporaryDirectory() as tree:
            os.makedirs(os.path.join(tree, "minigames"))
            with open(os.path.join(tree, "minigames", "a.cpp"), "w") as source:
                source.write('#include <SDL2/SDL.h>\n#include "../app/x.h"\n')
            self.assertEqual(len(check(tree).stderr.splitlines()), 2)
            os.remove(os.path.join(tree, "minigames", "a.cpp"))
            stamp = os.path.join(tree, "stamp")
            result = subprocess.run([sys.executable, CHECKER, tree, "--stamp", stamp])
            self.assertEqual(result.returncode, 0)
            self.assertTrue(os.path.exists(stamp))


if __name__ == "__main__":
    unittest.main()
