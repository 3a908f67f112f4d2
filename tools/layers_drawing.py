#!/usr/bin/env python3
"""Draws the folders' graph that the build writes (BUILD/layers.edges) as a Mermaid diagram.

An edge that others imply (app -> engine/files, when app -> report -> engine/files) is left out of the
drawing, so that each arrow shows a layer resting on the next; the build itself holds every edge.

usage: layers_drawing.py EDGES                 print the drawing
       layers_drawing.py EDGES --write DOC     put it into DOC between its markers
       layers_drawing.py EDGES --check DOC     exit 1 when DOC's drawing is not the build's
"""

import sys

BEGIN = "```mermaid"
END = "```"
GAME_FOLDERS = ["navigation", "perception", "behaviours", "interaction", "minigames", "sceneflow",
                "presentation", "settings"]


def read_edges(path):
    edges = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.strip():
                source, target = line.split()
                edges.setdefault(source, []).append(target)
                edges.setdefault(target, [])
    return edges


def reachable(edges, start, skip_edge):
    seen, stack = set(), [t for t in edges[start] if t != skip_edge]
    while stack:
        node = stack.pop()
        if node not in seen:
            seen.add(node)
            stack.extend(edges[node])
    return seen


def reduced(edges):
    """Each edge that no other path from its source already gives."""
    return {source: [t for t in targets if t not in reachable(edges, source, t)]
            for source, targets in edges.items()}


def node(name):
    return f'{name.replace("/", "_")}["{name}"]'


def drawing(edges):
    lines = [BEGIN, "graph TD"]
    groups = [("game", "the game", [f for f in GAME_FOLDERS if f in edges]),
              ("engine", "the engine", sorted(n for n in edges if n.startswith("engine/")))]
    for group, title, members in groups:
        lines.append(f'    subgraph {group}["{title}"]')
        lines.extend(f"        {node(member)}" for member in members)
        lines.append("    end")
    for source, targets in reduced(edges).items():
        lines.extend(f"    {node(source)} --> {node(target)}" for target in targets)
    lines.append(END)
    return "\n".join(lines) + "\n"


def replaced(document, new):
    start = document.index(BEGIN)
    end = document.index(END + "\n", start + len(BEGIN)) + len(END) + 1
    return document[:start] + new + document[end:]


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] not in ("--write", "--check")):
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    new = drawing(read_edges(argv[1]))
    if len(argv) == 2:
        sys.stdout.write(new)
        return 0
    with open(argv[3], encoding="utf-8") as document:
        text = document.read()
    if BEGIN not in text:
        print(f"{argv[3]}: no {BEGIN} block for the drawing", file=sys.stderr)
        return 1
    if argv[2] == "--check":
        if replaced(text, new) == text:
            return 0
        print(f"{argv[3]}: its drawing of the layers is not the build's; "
              f"run tools/layers_drawing.py {argv[1]} --write {argv[3]}", file=sys.stderr)
        return 1
    with open(argv[3], "w", encoding="utf-8") as document:
        document.write(replaced(text, new))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
