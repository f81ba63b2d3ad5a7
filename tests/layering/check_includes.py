#!/usr/bin/env python3
"""Keeps engine/'s rooms in one direction: every `#include "engine/..."` of a
file under engine/ must name its own folder or one that allowed_edges.txt lets
that folder use. Prints each offending file and include, and fails; also fails
when the allowed edges form a loop, or when one of them is used by no include
(the list holds the edges in use, so that the next new one is a decision)."""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.M)
TOP = "(top)"  # engine/Engine.h, engine/EngineTypes.h and their .cpp files


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else TOP


def read_allowed(path):
    allowed = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if ":" not in line:
            sys.exit(f"{path}:{number}: expected 'folder: allowed folders'")
        name, rest = line.split(":", 1)
        allowed[name.strip()] = set(rest.split())
    return allowed


def find_loop(allowed):
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(allowed.get(node, ())):
            if state.get(nxt) == "open":
                return trail + [node, nxt]
            if nxt not in state:
                loop = visit(nxt, trail + [node])
                if loop:
                    return loop
        state[node] = "done"
        return None

    for node in sorted(allowed):
        if node not in state:
            loop = visit(node, [])
            if loop:
                return loop
    return None


def check(engine_dir, allowed):
    problems = []
    used = set()
    for path in sorted(engine_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(engine_dir).as_posix()
        source = folder_of(relative)
        if source not in allowed:
            problems.append(f"engine/{relative}: folder '{source}' is not in allowed_edges.txt")
            continue
        for target_path in INCLUDE.findall(path.read_text(errors="replace")):
            target = folder_of(target_path)
            used.add((source, target))
            if target != source and target not in allowed[source]:
                problems.append(
                    f"engine/{relative}: includes \"engine/{target_path}\", "
                    f"but {source} may not include {target}")
    for source in sorted(allowed):
        for target in sorted(allowed[source] - {t for s, t in used if s == source}):
            problems.append(f"allowed_edges.txt: {source} may include {target}, "
                            "but nothing does: take the edge out")
    return problems


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent.parent
    allowed = read_allowed(HERE / "allowed_edges.txt")
    loop = find_loop(allowed)
    if loop:
        print("allowed_edges.txt: the allowed edges loop: " + " -> ".join(loop))
        return 1
    problems = check(root / "engine", allowed)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} problem(s) with the engine's layering")
        return 1
    print("engine includes follow allowed_edges.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
