#!/usr/bin/python3
"""Proves that no Python module of the project imports itself through others: a circle
of imports makes a module's names depend on which one was imported first.

    check_imports.py FOLDER...

Every .py file under the folders counts, and every import in it, also one inside a
function. A name is looked up as Python would: in the importing file's folder (a script's
own folder is the first on its path), then in the folders of PYTHONPATH (the project's
module path, which every script test gets). Modules outside the folders (the standard
library) are left out. The cases are reported in the GoogleTest-style XML file that
GTEST_OUTPUT names; the first one is the project's, the others prove the check on small
made-up trees.
"""

import ast
import os
import sys
import tempfile

from casereport import run_cases


def python_files(folders):
    files = []
    for folder in folders:
        for parent, dirs, names in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__")
            files += [os.path.join(parent, n) for n in sorted(names) if n.endswith(".py")]
    return [os.path.realpath(f) for f in files]


def find_module(dotted, search):
    """The files that importing a dotted name runs (each package's __init__.py and the
    module itself), or None when no folder of search has it."""
    parts = dotted.split(".")
    for base in search:
        found = []
        folder = base
        for i, part in enumerate(parts):
            path = os.path.join(folder, part)
            last = i == len(parts) - 1
            if os.path.isfile(os.path.join(path, "__init__.py")):
                found.append(os.path.join(path, "__init__.py"))
                folder = path
            elif os.path.isdir(path) and not last:
                folder = path  # a package without __init__.py
            elif last and os.path.isfile(path + ".py"):
                found.append(path + ".py")
            elif last and os.path.isdir(path):
                pass
            else:
                break
        else:
            return [os.path.realpath(f) for f in found]
    return None


def package_of(path):
    """The dotted package a file belongs to and the folder its top package is in."""
    folder = os.path.dirname(path)
    names = []
    while os.path.isfile(os.path.join(folder, "__init__.py")):
        names.insert(0, os.path.basename(folder))
        folder = os.path.dirname(folder)
    return names, folder


def imported_names(path):
    """(dotted name, search folders) for each import of one file, relative ones resolved."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    package, top = package_of(path)
    # A module of a package is found through the folder its top package is in.
    own = [os.path.dirname(path)] + ([top] if package else [])
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                yield alias.name, own
        elif isinstance(node, ast.ImportFrom):
            if node.level:
                base = package[:len(package) - node.level + 1]
                module = ".".join(base + ([node.module] if node.module else []))
                search = [top]
            else:
                module = node.module
                search = own
            if module:
                yield module, search
            for alias in node.names:
                # "from package import module" imports the module too.
                yield (module + "." if module else "") + alias.name, search


def import_graph(folders, module_path):
    files = python_files(folders)
    known = set(files)
    graph = {}
    for path in files:
        edges = set()
        for dotted, search in imported_names(path):
            for target in find_module(dotted, search + module_path) or []:
                if target in known and target != path:
                    edges.add(target)
        graph[path] = sorted(edges)
    return graph


def circles(graph):
    """The strongly connected parts of more than one module, each as a sorted list."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, []):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(max(sys.getrecursionlimit(), 10 * len(graph) + 100))
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def module_path():
    return [os.path.realpath(p) for p in os.environ.get("PYTHONPATH", "").split(":") if p]


def shown(part, root):
    return " <-> ".join(os.path.relpath(p, root) for p in part)


def no_circle_in(folders):
    def call():
        found = circles(import_graph(folders, module_path()))
        root = os.path.commonpath(folders) if folders else "."
        assert not found, "import circles:\n" + "\n".join("  " + shown(p, root) for p in found)
    return call


# Small trees: file name -> text, and the circles the check must find in them.
TREES = [
    ("ATwoModuleCircleIsFound",
     {"a.py": "import b\n", "b.py": "from a import value\nvalue = 1\n", "c.py": "import a\n"},
     [["a.py", "b.py"]]),
    ("ACircleThroughALateImportInAPackageIsFound",
     {"pkg/__init__.py": "", "pkg/one.py": "from . import two\n",
      "pkg/two.py": "def later():\n    from pkg import one\n", "main.py": "import pkg.one\n"},
     [["pkg/one.py", "pkg/two.py"]]),
    ("ModulesThatOnlyImportDownwardsPass",
     {"top.py": "import middle\nimport os\n", "middle.py": "from lib.low import x\n",
      "lib/low.py": "import json\nx = 1\n", "other.py": "import lib.low, middle\n"},
     []),
]


def tree_case(files, expected):
    def call():
        with tempfile.TemporaryDirectory(prefix="kvelta-imports-") as scratch:
            for name, text in files.items():
                path = os.path.join(scratch, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            root = os.path.realpath(scratch)
            found = [[os.path.relpath(p, root) for p in part]
                     for part in circles(import_graph([scratch], []))]
            assert found == expected, f"found {found}, wanted {expected}"
    return call


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    folders = [os.path.realpath(f) for f in argv[1:]]
    cases = [("TheProjectsModulesImportNoCircle", no_circle_in(folders))]
    cases += [(name, tree_case(files, expected)) for name, files, expected in TREES]
    return run_cases(cases, "PythonImports")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
