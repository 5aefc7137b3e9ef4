"""The Wine rig K.Velta's Windows programs run in, shared by every script that runs them:

- kvrig.wine: WineRig, a throw-away WINEPREFIX on a private Xvfb display with a persistent
  Wine server (the suite runner, the end-to-end harness, the demo and the measuring rig);
- kvrig.windowcommands: the window commands other processes send the program, the one
  source of their numbers for the scripts and, generated from it, for the installer.

Scripts find the package through tools/ on their module path: tools/*.py have it beside
them, script tests get it from kv_add_script_test (PYTHONPATH), tools/measure/measure.py
adds tools/ itself.
"""
