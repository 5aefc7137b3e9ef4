#!/usr/bin/env python3
"""Writes the package managers' manifests of a release folder (scripts/release.sh):

    release_manifests.py FOLDER VERSION URL

URL is the address the release's files will be downloaded from (the folder that holds
them). Into FOLDER it writes
  winget/KVelta.KVelta.yaml                  the version manifest
  winget/KVelta.KVelta.installer.yaml        one Nullsoft installer per architecture
  winget/KVelta.KVelta.locale.en-US.yaml     the default locale
  scoop/kvelta.json                          the portable zips per architecture
with the SHA-256 of each file as it is in FOLDER. The installer is machine-wide and writes
the Add/Remove Programs entry "K.Velta" (its product code); an upgrade installs over the
installed copy, which ends a running one first. The program keeps its settings in the
registry, so scoop has nothing to persist.
"""

import hashlib
import json
import os
import sys

PACKAGE = "KVelta.KVelta"
MANIFEST_VERSION = "1.6.0"
PRODUCT_CODE = "K.Velta"  # the installer's Add/Remove Programs key
PUBLISHER = "The K.Velta project"
DESCRIPTION = ("Shows the temperature of each power phase of the CPU's voltage regulator, "
               "as the motherboard's firmware reports it, and switches the board's phase mode.")
LICENSE = "Copyright (c) The K.Velta project"
ARCHITECTURES = (("x64", "64bit"), ("x86", "32bit"))


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def quoted(text):
    """A YAML double-quoted scalar (JSON's string syntax is a subset of it)."""
    return json.dumps(text)


def winget_files(folder, version, url):
    head = f"PackageIdentifier: {PACKAGE}\nPackageVersion: {quoted(version)}\n"
    tail = f"ManifestVersion: {MANIFEST_VERSION}\n"
    schema = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.{}.{}.schema.json\n"
    installers = ""
    for arch, _ in ARCHITECTURES:
        name = f"kvelta-{version}-{arch}-setup.exe"
        installers += (f"  - Architecture: {arch}\n"
                       f"    InstallerUrl: {quoted(url + name)}\n"
                       f"    InstallerSha256: {sha256(os.path.join(folder, name)).upper()}\n")
    return {
        f"{PACKAGE}.yaml": schema.format("version", MANIFEST_VERSION) + head +
        "DefaultLocale: en-US\nManifestType: version\n" + tail,
        f"{PACKAGE}.installer.yaml": schema.format("installer", MANIFEST_VERSION) + head +
        "InstallerType: nullsoft\nScope: machine\nUpgradeBehavior: install\n"
        f"ProductCode: {quoted(PRODUCT_CODE)}\n"
        "InstallModes:\n  - interactive\n  - silent\n"
        "Installers:\n" + installers + "ManifestType: installer\n" + tail,
        f"{PACKAGE}.locale.en-US.yaml": schema.format("defaultLocale", MANIFEST_VERSION) + head +
        "PackageLocale: en-US\n"
        f"Publisher: {quoted(PUBLISHER)}\nPackageName: {quoted('K.Velta')}\n"
        f"License: {quoted(LICENSE)}\nShortDescription: {quoted(DESCRIPTION)}\n"
        "ManifestType: defaultLocale\n" + tail,
    }


def scoop_manifest(folder, version, url):
    architecture = {}
    for arch, scoop_arch in ARCHITECTURES:
        name = f"kvelta-{version}-{arch}.zip"
        architecture[scoop_arch] = {"url": url + name,
                                    "hash": sha256(os.path.join(folder, name)),
                                    "extract_dir": f"kvelta-{version}-{arch}"}
    return {"version": version, "description": DESCRIPTION, "license": LICENSE,
            "architecture": architecture, "bin": "kvelta.exe",
            "shortcuts": [["kvelta.exe", "K.Velta"]]}


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, version, url = sys.argv[1:]
    if not url.endswith("/"):
        url += "/"
    os.makedirs(os.path.join(folder, "winget"), exist_ok=True)
    for name, text in winget_files(folder, version, url).items():
        with open(os.path.join(folder, "winget", name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    os.makedirs(os.path.join(folder, "scoop"), exist_ok=True)
    with open(os.path.join(folder, "scoop", "kvelta.json"), "w", encoding="utf-8") as f:
        json.dump(scoop_manifest(folder, version, url), f, indent=4)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
