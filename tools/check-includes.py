#!/usr/bin/env python3
"""Checks every #include of the tracked sources against the declared module graph.

The graph is the table between the markers of the "Module graph" section of
docs/architecture.md: a row per module with the sources it owns, the library that
builds it and the modules it may include. The check fails, printing the file, the
line and the edge, on

- an include of a module the including module may not include;
- a quoted include that names no tracked file, or a source no module owns;
- an engine module whose declared dependencies differ from engine/CMakeLists.txt
  (deps_<module>), or one that declares a dependency no include uses, or a cycle
  between engine modules;
- a game library whose folders or dependencies differ from Classes/CMakeLists.txt.

    check-includes.py [--root DIR]
"""

import argparse
import fnmatch
import os
import posixpath
import re
import subprocess
import sys

GRAPH_FILE = "docs/architecture.md"
ENGINE_CMAKE = "engine/CMakeLists.txt"
GAME_CMAKE = "Classes/CMakeLists.txt"
BEGIN_MARK = "<!-- module-graph:begin -->"
END_MARK = "<!-- module-graph:end -->"
SOURCE_TOPS = ("engine", "Classes", "entry", "host", "jni", "tests", "bench", "fuzz")
SOURCE_EXTENSIONS = (".cpp", ".cc", ".c", ".h", ".hpp", ".inl")
# The include folders the build gives, in the order a quoted include is looked up
# after the including file's own folder.
INCLUDE_ROOTS = ("engine", "Classes", "entry", "tests", "host", "jni")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Module:
    def __init__(self, name, library, sources, may_include, line):
        self.name = name
        self.library = library
        self.sources = sources
        self.may_include = may_include
        self.line = line


# ---------------------------------------------------------------------------
# The declared graph

def parse_graph(text):
    """Returns (modules by name, problems) from the marked table of the document."""
    problems = []
    lines = text.split("\n")
    try:
        begin = next(i for i, l in enumerate(lines) if l.strip() == BEGIN_MARK)
        end = next(i for i, l in enumerate(lines) if l.strip() == END_MARK and i > begin)
    except StopIteration:
        return {}, ["%s: no module graph between %s and %s" % (GRAPH_FILE, BEGIN_MARK, END_MARK)]
    modules = {}
    for number in range(begin + 1, end):
        cells = [c.strip() for c in lines[number].strip().strip("|").split("|")]
        if len(cells) != 4 or cells[0] in ("module", "") or set(cells[0]) <= set("-: "):
            continue
        name, library, sources, may = cells
        where = "%s:%d" % (GRAPH_FILE, number + 1)
        if name in modules:
            problems.append("%s: module %s declared twice" % (where, name))
            continue
        targets = [] if may in ("-", "") else may.split()
        modules[name] = Module(name, library, sources.split(), targets, number + 1)
    for module in modules.values():
        for target in module.may_include:
            if not expand(target, modules):
                problems.append("%s:%d: %s may include %s, which is no module"
                                % (GRAPH_FILE, module.line, module.name, target))
    return modules, problems


def expand(target, modules):
    """The module names a may-include entry stands for ("engine/*" is every engine module)."""
    if target.endswith("/*"):
        prefix = target[:-1]
        return [name for name in modules if name.startswith(prefix)]
    return [target] if target in modules else []


def allowed_targets(module, modules):
    allowed = {module.name}
    for target in module.may_include:
        allowed.update(expand(target, modules))
    return allowed


def owner_of(path, modules):
    """The module owning a file: a file pattern beats a folder, a deeper folder a shallower one."""
    best, best_rank = None, None
    for module in modules.values():
        for source in module.sources:
            if any(ch in source for ch in "*?["):
                rank = (1, len(source)) if fnmatch.fnmatchcase(path, source) else None
            elif path.startswith(source.rstrip("/") + "/"):
                rank = (0, len(source))
            else:
                rank = None
            if rank is not None and (best_rank is None or rank > best_rank):
                best, best_rank = module, rank
    return best


# ---------------------------------------------------------------------------
# The includes of the tree

def is_source(path):
    return path.split("/", 1)[0] in SOURCE_TOPS and path.endswith(SOURCE_EXTENSIONS)


def resolve(including, kind, name, tracked):
    """The tracked file an include names, or None."""
    candidates = [] if kind == "<" else [posixpath.join(posixpath.dirname(including), name)]
    candidates += [posixpath.join(root, name) for root in INCLUDE_ROOTS]
    for candidate in candidates:
        candidate = posixpath.normpath(candidate)
        if candidate in tracked:
            return candidate
    return None


def check_includes(files, modules):
    """Returns (problems, used edges) for every include of every source in `files`."""
    problems, used = [], set()
    tracked = set(files)
    for path in sorted(p for p in files if is_source(p)):
        module = owner_of(path, modules)
        if module is None:
            problems.append("%s: no module of %s owns this file" % (path, GRAPH_FILE))
            continue
        allowed = allowed_targets(module, modules)
        for number, line in enumerate(files[path].split("\n"), 1):
            match = INCLUDE_LINE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            target_path = resolve(path, kind, name, tracked)
            if target_path is None:
                if kind == '"':
                    problems.append('%s:%d: "%s" names no tracked file' % (path, number, name))
                continue
            target = owner_of(target_path, modules)
            if target is None:
                problems.append('%s:%d: "%s" is %s, which no module owns' % (path, number, name, target_path))
                continue
            used.add((module.name, target.name))
            if target.name not in allowed:
                problems.append('%s:%d: %s -> %s ("%s") is not in the declared graph'
                                % (path, number, module.name, target.name, name))
    return problems, used


# ---------------------------------------------------------------------------
# The build's own declarations

def cmake_lists(text, prefix):
    """{name: [values]} of every set(<prefix><name> ...) in a CMake file."""
    found = {}
    for match in re.finditer(r"set\(\s*%s(\w*)([^)]*)\)" % re.escape(prefix), text):
        values = [v.strip('"') for v in match.group(2).split()]
        found[match.group(1)] = [v for v in values if v]
    return found


def engine_modules(modules):
    return {name: m for name, m in modules.items() if m.library.startswith("engine_")}


def check_engine(modules, cmake_text, used):
    problems = []
    engine = engine_modules(modules)
    declared = cmake_lists(cmake_text, "deps_")
    listed = cmake_lists(cmake_text, "engine_modules").get("", [])
    names = {m.library[len("engine_"):]: m for m in engine.values()}
    if sorted(listed) != sorted(names):
        problems.append("%s: engine_modules is %s, the graph has %s"
                        % (ENGINE_CMAKE, " ".join(listed), " ".join(sorted(names))))
    for short, module in sorted(names.items()):
        graph_deps = sorted(modules[t].library[len("engine_"):]
                            for t in allowed_targets(module, modules) - {module.name}
                            if t in engine)
        cmake_deps = sorted(declared.get(short, []))
        if graph_deps != cmake_deps:
            problems.append("%s: deps_%s is [%s], the graph (%s:%d) says [%s]"
                            % (ENGINE_CMAKE, short, " ".join(cmake_deps), GRAPH_FILE, module.line,
                               " ".join(graph_deps)))
        for target in sorted(allowed_targets(module, modules) - {module.name}):
            if target in engine and (module.name, target) not in used:
                problems.append("%s:%d: the edge %s -> %s is declared but no include uses it"
                                % (GRAPH_FILE, module.line, module.name, target))
    problems += engine_cycles(engine, modules)
    return problems


def engine_cycles(engine, modules):
    problems, state = [], {}

    def visit(name, trail):
        state[name] = "open"
        for target in sorted(allowed_targets(engine[name], modules) - {name}):
            if target not in engine:
                continue
            if state.get(target) == "open":
                cycle = trail[trail.index(target):] + [target]
                problems.append("%s: the engine modules form a cycle: %s" % (GRAPH_FILE, " -> ".join(cycle)))
            elif target not in state:
                visit(target, trail + [target])
        state[name] = "done"

    for name in sorted(engine):
        if name not in state:
            visit(name, [name])
    return problems


def check_game(modules, cmake_text, files):
    """Compares the game libraries of the graph with the groups of Classes/CMakeLists.txt."""
    problems = []
    groups = cmake_lists(cmake_text, "game_groups").get("", [])
    folders = cmake_lists(cmake_text, "game_folders_")
    deps = cmake_lists(cmake_text, "game_deps_")
    root_sources = sorted("Classes/" + s for s in cmake_lists(cmake_text, "game_root_sources").get("", []))
    game = {n: m for n, m in modules.items() if m.library == "game" or m.library.startswith("game_")}
    by_library = {}
    for module in game.values():
        by_library.setdefault(module.library, []).append(module)
    graph_groups = sorted(lib[len("game_"):] for lib in by_library if lib != "game")
    if sorted(groups) != graph_groups:
        problems.append("%s: game_groups is %s, the graph has %s"
                        % (GAME_CMAKE, " ".join(groups), " ".join(graph_groups)))
    for library, members in sorted(by_library.items()):
        group = library[len("game_"):] if library != "game" else None
        if group is not None:
            graph_folders = sorted(s[len("Classes/"):].rstrip("/") for m in members for s in m.sources)
            cmake_folders = sorted(folders.get(group, []))
            if graph_folders != cmake_folders:
                problems.append("%s: game_folders_%s is [%s], the graph says [%s]"
                                % (GAME_CMAKE, group, " ".join(cmake_folders), " ".join(graph_folders)))
        targets = set()
        for module in members:
            targets |= {game[t].library for t in allowed_targets(module, modules) if t in game}
        targets.discard(library)
        graph_deps = sorted(t[len("game_"):] for t in targets)
        if group is None:
            continue  # the root links every group
        cmake_deps = sorted(deps.get(group, []))
        if graph_deps != cmake_deps:
            problems.append("%s: game_deps_%s is [%s], the graph says [%s]"
                            % (GAME_CMAKE, group, " ".join(cmake_deps), " ".join(graph_deps)))
    root = [m for m in game.values() if m.library == "game"]
    graph_root = sorted(p for p in files if p.endswith(".cpp") and any(owner_of(p, modules) is m for m in root))
    if graph_root != root_sources:
        problems.append("%s: game_root_sources is [%s], the graph's root owns [%s]"
                        % (GAME_CMAKE, " ".join(root_sources), " ".join(graph_root)))
    return problems


# ---------------------------------------------------------------------------

def check(files):
    """Every problem of a tree given as {path: text}; an empty list when it holds."""
    modules, problems = parse_graph(files.get(GRAPH_FILE, ""))
    if not modules:
        return problems or ["%s: the module graph is empty" % GRAPH_FILE]
    include_problems, used = check_includes(files, modules)
    problems += include_problems
    problems += check_engine(modules, files.get(ENGINE_CMAKE, ""), used)
    problems += check_game(modules, files.get(GAME_CMAKE, ""), files)
    return problems


def tracked_files(root):
    try:
        listing = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"], check=True, capture_output=True).stdout
        paths = [p for p in listing.decode("utf-8").split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        # Not a checkout (an unpacked archive): every file below the root counts.
        # In a checkout, files git ignores do not count, new ones not yet added do.
        paths = []
        for folder, _, names in os.walk(root):
            for name in names:
                paths.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return [p for p in paths if os.path.isfile(os.path.join(root, p))]


def read_tree(root):
    files = {}
    for path in tracked_files(root):
        if is_source(path) or path in (GRAPH_FILE, ENGINE_CMAKE, GAME_CMAKE):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                files[path] = f.read()
        else:
            files[path] = ""
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the checkout (default: this one)")
    args = parser.parse_args()
    files = read_tree(args.root)
    problems = check(files)
    for problem in problems:
        print(problem)
    if problems:
        print("%d problem(s); the graph is in %s" % (len(problems), GRAPH_FILE))
        return 1
    sources = sum(1 for p in files if is_source(p))
    print("the includes of %d sources follow the module graph of %s" % (sources, GRAPH_FILE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
