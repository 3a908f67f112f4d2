"""The schemas in schemas/ against the program and the files they describe.

Every shipped scene, input track and game file (under game/ and tests/data/) names its schema in its
first line and passes it under Debian's JSON Schema 2020-12 validator; wrong documents fail both the
schema and `grimwalk check`, and documents the schema takes pass `grimwalk check`, so that an editor
marks what the game refuses and nothing else.

usage: schema_files_test.py GRIMWALK SOURCE_DIR
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

try:
    import yaml
    from jsonschema import Draft202012Validator
except ImportError as missing:
    sys.exit(f"schema_files_test: {missing.name} is missing: ./run setup installs python3-jsonschema and python3-yaml")

GRIMWALK, SOURCE = sys.argv[1], os.path.abspath(sys.argv[2])
SCHEMAS = os.path.join(SOURCE, "schemas")
KINDS = ("scene", "input", "game")
# Kept wrong on purpose: the command-line tests check that grimwalk reports each of its errors.
EXPECTED_INVALID = {os.path.join("tests", "data", "bad.scene.yaml")}


def kind_of(name):
    if name.endswith(".scene.yaml"):
        return "scene"
    if name.endswith(".input.yaml"):
        return "input"
    if name == "game.yaml":
        return "game"
    return None


def shipped_files():
    """(path relative to the source, kind) of every shipped file a schema describes, in a stable order."""
    found = []
    for top in ("game", os.path.join("tests", "data")):
        for folder, folders, names in os.walk(os.path.join(SOURCE, top)):
            folders.sort()
            for name in sorted(names):
                kind = kind_of(name)
                if kind:
                    found.append((os.path.relpath(os.path.join(folder, name), SOURCE), kind))
    return found


def validator(kind):
    with open(os.path.join(SCHEMAS, f"{kind}.schema.json"), encoding="utf-8") as f:
        return Draft202012Validator(json.load(f))


def errors(kind, document):
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator(kind).iter_errors(document)]


def check(kind, text):
    """grimwalk check's exit status for the text as a file of that kind, with the example game's layers."""
    name = {"scene": "case.scene.yaml", "input": "case.input.yaml", "game": "game.yaml"}[kind]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        game = os.path.join(SOURCE, "tests", "data", "game", "game.yaml")
        run = subprocess.run([GRIMWALK, "check", path, "--game", game], capture_output=True, text=True)
        return run.returncode, run.stderr


class SchemaFiles(unittest.TestCase):
    def test_each_schema_is_the_programs_and_a_valid_2020_12_schema(self):
        for kind in KINDS:
            with self.subTest(kind=kind):
                printed = subprocess.run([GRIMWALK, "schema", "--kind", kind], capture_output=True, text=True,
                                         check=True).stdout
                with open(os.path.join(SCHEMAS, f"{kind}.schema.json"), encoding="utf-8") as f:
                    self.assertEqual(f.read(), printed, f"schemas/{kind}.schema.json is stale: build to rewrite it")
                Draft202012Validator.check_schema(json.loads(printed))

    def test_every_shipped_file_names_its_schema_and_passes_it(self):
        files = shipped_files()
        self.assertTrue(any(kind == "scene" for _, kind in files))
        for path, kind in files:
            with self.subTest(file=path):
                with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
                    text = f.read()
                schema = os.path.relpath(os.path.join(SCHEMAS, f"{kind}.schema.json"),
                                         os.path.dirname(os.path.join(SOURCE, path)))
                self.assertEqual(text.split("\n", 1)[0], f"# yaml-language-server: $schema={schema}")
                found = errors(kind, yaml.safe_load(text))
                if path in EXPECTED_INVALID:
                    self.assertTrue(found)
                else:
                    self.assertEqual(found, [])

    def test_wrong_documents_fail_the_schema_and_the_game(self):
        for kind, text, why in WRONG:
            with self.subTest(why):
                self.assertTrue(errors(kind, yaml.safe_load(text)), "the schema takes it")
                status, stderr = check(kind, text)
                self.assertEqual(status, 2, f"grimwalk check takes it: {stderr}")

    def test_documents_the_schema_takes_pass_the_game(self):
        for kind, text, why in RIGHT:
            with self.subTest(why):
                self.assertEqual(errors(kind, yaml.safe_load(text)), [])
                status, stderr = check(kind, text)
                self.assertEqual(status, 0, stderr)


WRONG = [
    ("scene", "objects: [{name: A, active: maybe}]", "a wrong type"),
    ("scene", "objects: [{name: A, position: [1, 2]}]", "a vector too short"),
    ("scene", "objects: [{name: A/B}]", "a name with a slash"),
    ("scene", "objects: [{name: A, colour: red}]", "an unknown key of an object"),
    ("scene", "objects: [{name: A, components: [{type: NoSuchThing}]}]", "an unknown component"),
    ("scene", "objects: [{name: A, components: [{type: NavAgent, sped: 2}]}]", "an unknown field"),
    ("scene", "objects: [{name: A, components: [{type: NavAgent, speed: fast}]}]", "a field of the wrong type"),
    ("scene", "objects: [{name: A, components: [{type: LineOfSight, viewAngle: 400}]}]", "a field past its limit"),
    ("scene", "objects: [{name: A, components: [{type: RotarySpawner, incrementAngle: 0}]}]",
     "a field on a limit it must be above"),
    ("scene", "lights: []", "an unknown section"),
    ("scene", "navMesh: {agentSlope: 120}", "a navigation setting past its limit"),
    ("scene", "navMesh: {radius: 1}", "an unknown navigation setting"),
    ("scene", "geometry: [{name: A}]", "a piece without a shape"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], mesh: {vertices: [[0, 0, 0]], triangles: [0, 0, 0]}}]",
     "a piece with two shapes"),
    ("scene", "geometry: [{name: A, box: [1, 0, 1]}]", "a box without size"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], area: 32}]", "a navigation area past its limit"),
    ("scene", "assets: {movies: {}}", "an unknown kind of asset"),
    ("scene", "assets: {sounds: {a: {beep: 1}}}", "an unknown kind of sound"),
    ("scene", "assets: {sounds: {a: {tone: {frequency: 0}}}}", "a tone below its limit"),
    ("scene", "assets: {sounds: {a: {tone: {wave: triangle}}}}", "an unknown wave"),
    ("scene", "assets: {sounds: {a: {noise: {seed: -1}}}}", "a negative seed"),
    ("scene", "assets: {sounds: {a: {noise: {frequency: 200}}}}", "a tone's parameter on noise"),
    ("scene", "assets: {sounds: {a: {silence: 601}}}", "silence past its limit"),
    ("scene", "assets: {sprites: {a: {swatch: {color: [1, 0, 0], size: [0, 4]}}}}", "a swatch side below 1"),
    ("scene", "assets: {sprites: {a: {file: a.png, swatch: {color: [1, 1, 1]}}}}", "a sprite of two kinds"),
    ("scene", "lighting: {ambient: [1, 1]}", "an ambient colour of two numbers"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], material: {}}]", "a material without keys"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], material: {scale: 0}}]", "a texture repeat of 0 metres"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], material: {tint: [1, 0, 0]}}]", "an unknown key of a material"),
    ("scene", "lighting: {sun: {color: [1, 1, 1], direction: [0, 0, 0]}}", "a sun travelling nowhere"),
    ("scene", "lighting: {fog: [10]}", "fog without its far end"),
    ("input", "events: [{at: 1, slide: Canvas/Volume}]", "a slide without its value"),
    ("input", "events: [{at: 1, click: Canvas/Go, value: 1}]", "a value on a click"),
    ("input", "events: [{at: 1, key: Enter}]", "an unknown key name"),
    ("input", "events: [{at: -1, key: E}]", "a time before the start"),
    ("input", "events: [{at: 1, key: E, button: Fire1}]", "two actions in one event"),
    ("input", "events: [{from: 0, to: 1, key: E}]", "a span on a moment's action"),
    ("input", "events: [{at: 1, hold: Fire1}]", "a hold without its length"),
    ("input", "events: [{at: 1, hold: Ctrl, for: 1}]", "a hold of neither a key nor an engine button"),
    ("input", "events: [{at: 1, button: E}]", "a key pressed as an engine button"),
    ("input", "events: [{from: 0, to: 1, move: [1]}]", "a movement of one axis"),
    ("input", "events: [{at: 1, key: E, shift: true}]", "an unknown key of an event"),
    ("input", "frames: []", "an unknown section"),
    ("game", "layers: {Walls: 32}", "a layer past its limit"),
    ("game", "scenes: [yard, yard]", "a scene listed twice"),
    ("game", "scenes: [../yard]", "a scene name that is a path"),
    ("game", "name: [Grimwalk]", "a name of the wrong type"),
    ("game", "title: Grimwalk", "an unknown key"),
]

RIGHT = [
    ("scene", "", "an empty scene"),
    ("scene", "objects: [{name: A, layer: 8, components: [{type: NavAgent, enabled: false}]}]",
     "a layer by number and a disabled component"),
    ("scene", "geometry: [{name: R, area: 2, mesh: {vertices: [[0, 0, 0], [1, 0, 0], [0, 0, 1]], triangles: [0, 1, 2]}}]",
     "a mesh"),
    ("scene", "assets: {sounds: {a: {silence: 1}, b: {tone: {wave: square}}, c: {noise: {}}}}",
     "generated sounds with their defaults"),
    ("scene", "assets: {sprites: {a: {swatch: {color: [1, 0, 0]}}, b: {swatch: {color: [0, 0, 1, 0.5], size: [4, 8]}, pixelsPerUnit: 50}}}\n"
     "lighting: {ambient: [0.1, 0.1, 0.2]}", "swatches and the ambient colour"),
    ("scene", "geometry: [{name: A, box: [1, 1, 1], material: {texture: b, color: [1, 0.9, 0.8], scale: [2, 1]}}]\n"
     "assets: {sprites: {b: {swatch: {color: [0.6, 0.3, 0.2]}}}}\n"
     "lighting: {sky: [0.1, 0.12, 0.22], fog: [5, 30], sun: {color: [0.4, 0.4, 0.5], direction: [0.5, -0.6, 0.6]}}",
     "a textured piece under a dusk's sky, fog and moon"),
    ("scene", "templates: [{name: Crate}]\nobjects: [{name: A, children: [{name: B, scale: [2, 2, 2]}]}]",
     "templates and children"),
    ("input", "events: []", "a track without events"),
    ("input", "events: [{at: 1, hold: Fire1, for: 0.5}, {from: 0, to: 2, look: [30, 0]}, {at: 2, click: Canvas/Go}]",
     "a hold, a look and a click"),
    ("input", "events: [{at: 1, hold: LeftControl, for: 1}]", "a key held"),
    ("input", "events: [{at: 1, slide: Canvas/Volume, value: 0.5}]", "a slider dragged"),
    ("game", "name: Example\nlayers: {Default: 0, Walls: 31}\nscenes: [a-1, b_2]", "a whole game file"),
]

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
