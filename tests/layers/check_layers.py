#!/usr/bin/python3
"""Proves that the build keeps the layers: with a target's own include path, the headers of
the layers it builds on are found and a header of a higher layer is not.

Usage: check_layers.py COMPILER CASE...
Each CASE is "<target>|<include dirs joined by commas>|<header that must be found>|<header that
must not be>". Only the preprocessor runs. Each case is reported in the GoogleTest-style
XML file GTEST_OUTPUT names.
"""

import os
import subprocess
import sys
import tempfile

from casereport import run_cases


def preprocesses(compiler, include_dirs, header):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as source:
        source.write(f'#include "{header}"\n')
    try:
        command = [compiler, "-std=c++17", "-E", "-o", os.devnull]
        command += [f"-I{d}" for d in include_dirs] + [source.name]
        result = subprocess.run(command, capture_output=True, text=True)
        return result.returncode == 0, result.stderr
    finally:
        os.unlink(source.name)


def layer_case(compiler, target, include_dirs, own, higher):
    def call():
        found, errors = preprocesses(compiler, include_dirs, own)
        assert found, f"{target} does not find its own {own}:\n{errors}"
        found, errors = preprocesses(compiler, include_dirs, higher)
        assert not found, f"{target} finds {higher}, a header of a higher layer"
        assert "No such file" in errors, errors
    return call


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    compiler = argv[1]
    cases = []
    for spec in argv[2:]:
        target, dirs, own, higher = spec.split("|")
        include_dirs = [d for d in dirs.split(",") if d]
        cases.append((f"{target}_does_not_see_{higher.rsplit('/', 1)[0].replace('/', '_')}",
                      layer_case(compiler, target, include_dirs, own, higher)))
    return run_cases(cases, "Layers")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
