#!/usr/bin/env python3
"""Checks the include check: it passes on this tree, and fails, naming the file,
the line and the edge, on a tree with one planted fault.

    include_check_test.py [--script PATH] [unittest options]
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(SOURCE, "tools", "check-includes.py")


def load_script(path):
    module_spec = importlib.util.spec_from_file_location("check_includes", path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


def add_include(files, path, include):
    """Appends an include to a file (made when missing); returns its line number."""
    text = files.get(path, "// planted\n")
    if not text.endswith("\n"):
        text += "\n"
    files[path] = text + '#include "%s"\n' % include
    return text.count("\n") + 1


def replace(files, path, old, new):
    if old not in files[path]:
        raise AssertionError("%s does not hold %r" % (path, old))
    files[path] = files[path].replace(old, new, 1)


class IncludeCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.check = load_script(SCRIPT)
        cls.tree = cls.check.read_tree(SOURCE)

    def planted(self):
        return dict(self.tree)

    def test_the_tree_follows_its_graph(self):
        self.assertEqual(self.check.check(self.tree), [])

    def test_a_planted_wrong_edge_is_named_with_its_file_and_line(self):
        cases = [
            ("an engine file includes the game's save store",
             "engine/stage/base/Planted.cpp", "app/KXGameSave.h", "engine/base -> game/app"),
            ("a shared service includes the run's registry",
             "Classes/app/KXSceneManager.cpp", "world/KXGameMediator.h", "game/app -> game/world"),
            ("a shared service includes the lobby",
             "Classes/app/KXStartScene.cpp", "lobby/ZQStart.h", "game/app -> game/lobby"),
            ("the run includes the lobby",
             "Classes/world/KXGameMediator.cpp", "lobby/ZQStart.h", "game/world -> game/lobby"),
            ("the core includes a folder above it",
             "engine/stage/core/Node.cpp", "stage/media/Sprite.h", "engine/core -> engine/media"),
            ("an engine test includes the host",
             "tests/engine/base/PlantedTest.cpp", "GameHost.h", "tests/engine -> host"),
        ]
        for description, path, include, edge in cases:
            with self.subTest(description):
                files = self.planted()
                line = add_include(files, path, include)
                expected = '%s:%d: %s ("%s") is not in the declared graph' % (path, line, edge, include)
                self.assertEqual(self.check.check(files), [expected])

    def test_what_the_graph_cannot_place_fails(self):
        cases = [
            ("a quoted include names no file", "Classes/app/KXSceneManager.cpp", "app/NoSuchFile.h",
             '"app/NoSuchFile.h" names no tracked file'),
            ("a source in a folder no module owns", "Classes/extra/Stray.cpp", "app/KXGameSave.h",
             "Classes/extra/Stray.cpp: no module of docs/architecture.md owns this file"),
        ]
        for description, path, include, expected in cases:
            with self.subTest(description):
                files = self.planted()
                add_include(files, path, include)
                problems = self.check.check(files)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_the_build_must_declare_the_graph_it_builds(self):
        graph, engine, game = "docs/architecture.md", "engine/CMakeLists.txt", "Classes/CMakeLists.txt"
        cases = [
            ("an engine library links a folder the graph does not allow", engine,
             "set(deps_ui base core)", "set(deps_ui base core media)", "deps_ui is [base core media]"),
            ("a game group links a group the graph does not allow", game,
             'set(game_deps_app "")', "set(game_deps_app run)", "game_deps_app is [run]"),
            ("a game folder built by another group", game,
             "set(game_folders_run world actors hud)", "set(game_folders_run world actors)",
             "game_folders_run is [actors world]"),
            ("a root source left in the shared services", game,
             "set(game_root_sources app/GameApplication.cpp app/KXSceneFactory.cpp app/GameServices.cpp)",
             "set(game_root_sources app/GameApplication.cpp app/GameServices.cpp)", "game_root_sources is [Classes/app/GameApplication.cpp Classes/app/GameServices.cpp]"),
            ("an engine edge that no include uses", graph,
             "| engine/java | engine_java | engine/stage/java | engine/base |",
             "| engine/java | engine_java | engine/stage/java | engine/base engine/platform |",
             "engine/java -> engine/platform is declared but no include uses it"),
            ("a cycle between engine modules", graph,
             "| engine/base | engine_base | engine/stage/base | - |",
             "| engine/base | engine_base | engine/stage/base | engine/core |",
             "cycle: engine/base -> engine/core -> engine/base"),
            ("an edge to a module that does not exist", graph,
             "| bench | engine-bench | bench | engine/* |", "| bench | engine-bench | bench | engine/* tools |",
             "bench may include tools, which is no module"),
        ]
        for description, path, old, new, expected in cases:
            with self.subTest(description):
                files = self.planted()
                replace(files, path, old, new)
                problems = self.check.check(files)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_the_script_exits_with_the_verdict(self):
        passing = subprocess.run([sys.executable, SCRIPT, "--root", SOURCE], capture_output=True, text=True)
        self.assertEqual(passing.returncode, 0, passing.stdout)

        # A copy outside any checkout, so the script walks the folder itself.
        with tempfile.TemporaryDirectory() as folder:
            for path in self.tree:
                target = os.path.join(folder, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(os.path.join(SOURCE, path), target)
            with open(os.path.join(folder, "engine/stage/base/Log.cpp"), "a") as f:
                f.write('#include "app/KXGameSave.h"\n')
            failing = subprocess.run([sys.executable, SCRIPT, "--root", folder], capture_output=True, text=True)
        self.assertEqual(failing.returncode, 1)
        self.assertIn('engine/stage/base/Log.cpp:', failing.stdout)
        self.assertIn('engine/base -> game/app ("app/KXGameSave.h") is not in the declared graph', failing.stdout)


if __name__ == "__main__":
    if "--script" in sys.argv:
        at = sys.argv.index("--script")
        SCRIPT = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    unittest.main()
