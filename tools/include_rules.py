#!/usr/bin/env python3
"""The include rules that a folder's include path cannot enforce by itself.

Each folder compiles with only the folders it may use on its include path, but a compiler still
finds a header beside the including file (so "../engine/x.h" reaches any folder) and in the system's
folders (so <bullet/...> or "yaml.h" reach any library). This refuses both where they would break a
layer:
  - in every folder, an include that climbs out of its folder ("../") or names an absolute path;
  - in the game's folders and the platform, a header that is neither the C++ standard library's nor
    one of the folder's own libraries (fmt for the game, GLM for the platform), and a quoted include
    that does not start with the platform's or a game folder's name.

usage: include_rules.py SRC_DIR [--stamp FILE]
Prints FILE:LINE:COL: message for each broken rule and exits 1; exits 0 (touching FILE) when none is.
"""

import os
import re
import sys

GAME_FOLDERS = {"navigation", "perception", "behaviours", "interaction", "minigames", "sceneflow",
                "presentation", "settings"}
# The libraries each kind of folder may include besides the standard library: by the first part of
# the header's path.
LIBRARIES = {"game": {"fmt"}, "platform": {"glm"}}

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat charconv
chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts condition_variable
coroutine csetjmp csignal cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime
cuchar cwchar cwctype deque exception execution filesystem format forward_list fstream functional
future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]*)[>"]')


def kind_of(folder):
    if folder in GAME_FOLDERS:
        return "game"
    if folder == "platform":
        return "platform"
    return None


def problems_of(path, relative):
    folder = relative.split("/")[0]
    kind = kind_of(folder)
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.group(1), match.group(2)
            where = f"{path}:{number}:{match.start(2) + 1}"
            parts = header.split("/")
            if header.startswith("/") or ".." in parts:
                yield (f"{where}: '{header}' climbs out of the folder {folder}/: include a header by its "
                       f"folder's name, from a folder that {folder}/ builds on")
                continue
            if kind is None:
                continue
            if bracket == "<":
                if header not in STANDARD_HEADERS and parts[0] not in LIBRARIES[kind]:
                    allowed = ", ".join(sorted(LIBRARIES[kind]))
                    yield (f"{where}: <{header}> is not for {folder}/: {kind} code includes the C++ "
                           f"standard library and {allowed} only")
            elif len(parts) < 2 or parts[0] not in GAME_FOLDERS | {"platform"}:
                yield (f"{where}: \"{header}\" names no folder that {folder}/ may include: {kind} code "
                       f"includes platform/ and the game folders it builds on")


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--stamp"):
        print("usage: include_rules.py SRC_DIR [--stamp FILE]", file=sys.stderr)
        return 2
    root = argv[1]
    found = []
    for directory, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(directory, name)
                found.extend(problems_of(path, os.path.relpath(path, root).replace(os.sep, "/")))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        return 1
    if len(argv) == 4:
        with open(argv[3], "w", encoding="utf-8"):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
