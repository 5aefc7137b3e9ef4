#!/usr/bin/python3
"""A signed release, made as the project's release manager would make it with a real
certificate: scripts/release.sh with a throw-away certificate authority, code-signing
certificate and timestamp authority (throwaway_pki.py), and with the address the files
will be downloaded from, so that it writes the package managers' manifests too.

    signed_release_cases.py --root SOURCE --tool kv-wintool.exe [CASE...]

The release goes to a scratch folder; the x64 installer then runs under Wine in the suite
runner's throw-away prefix. Each case is reported in a GoogleTest-style XML file when
GTEST_OUTPUT names one.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
import zlib

import yaml

sys.dont_write_bytecode = True  # nothing written into the source tree

from kvharness import Rig, WinTool, expect, run_cases
from release_cases import (PROGRAM_FILES, PUBLISHER, debug_link, debug_link_crc,
                           seven_zip_file, uninstall_waiting, version_resource)
from throwaway_pki import ThrowawayPki, TimestampAuthority

DOWNLOAD_URL = "https://downloads.example.org/kvelta/"
ARCHES = ("x64", "x86")


def verify(pki, path):
    """(passed, what osslsigncode printed) for one file's signature against the test CA."""
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", pki.ca, "-TSA-CAfile", pki.ca,
                           "-in", path], capture_output=True, text=True, timeout=60)
    return done.returncode == 0, done.stdout + done.stderr


def expect_signed(pki, path, what):
    passed, out = verify(pki, path)
    if not passed or "Signature verification: ok" not in out:
        raise AssertionError(f"{what}: the signature does not verify:\n{out}")
    if "Timestamp Server Signature verification: ok" not in out:
        raise AssertionError(f"{what}: no verified timestamp:\n{out}")
    if "/CN=K.Velta throw-away code signing" not in out:
        raise AssertionError(f"{what}: not signed with the given certificate:\n{out}")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Context:
    def __init__(self, args, rig, folder):
        self.rig = rig
        self.tool = WinTool(rig, args.tool)
        self.root = os.path.abspath(args.root)
        self.pki = ThrowawayPki(os.path.join(folder, "pki"))
        self.release = os.path.join(folder, "release")
        self.version = None
        self.log = ""
        self.timestamps = 0

    def release_sh(self, env, out):
        run_env = {k: v for k, v in os.environ.items() if not k.startswith("KVELTA_")}
        run_env.update(env)
        done = subprocess.run([os.path.join(self.root, "scripts", "release.sh"), out],
                              env=run_env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=600)
        return done.returncode, done.stdout

    def make(self):
        with TimestampAuthority(self.pki) as url:
            code, self.log = self.release_sh({"KVELTA_SIGN_PFX": self.pki.pfx,
                                              "KVELTA_SIGN_PASSWORD_FILE": self.pki.password_file,
                                              "KVELTA_TIMESTAMP_URL": url,
                                              "KVELTA_DOWNLOAD_URL": DOWNLOAD_URL}, self.release)
        if code != 0:
            raise AssertionError(f"scripts/release.sh failed ({code}):\n{self.log}")
        self.version = next(n for n in os.listdir(self.release)
                            if n.endswith("-x64.zip"))[len("kvelta-"):-len("-x64.zip")]

    def path(self, name):
        return os.path.join(self.release, name)

    def zipped(self, arch):
        """{name: bytes} of the program files in the arch's zip."""
        with zipfile.ZipFile(self.path(f"kvelta-{self.version}-{arch}.zip")) as z:
            return {n: z.read(f"kvelta-{self.version}-{arch}/{n}") for n in PROGRAM_FILES}


def case_the_release_says_it_is_signed(c, scratch):
    """Its last lines name the certificate and the timestamp authority; a certificate
    without its password file is refused before anything is built."""
    last = c.log.strip().splitlines()[-2:]
    expect("the manifests line",
           last[0].startswith("release: package manifests winget/ and scoop/"), True)
    signed = f"release: signed with {c.pki.pfx}, timestamped by http://127.0.0.1:"
    if not last[1].startswith(signed):
        raise AssertionError(f"last line: {last[1]!r}")
    code, out = c.release_sh({"KVELTA_SIGN_PFX": c.pki.pfx}, os.path.join(scratch, "refused"))
    expect("without a password file: exit code", code, 1)
    if "KVELTA_SIGN_PASSWORD_FILE" not in out or "password" not in out:
        raise AssertionError(f"the refusal does not name the password file: {out!r}")
    expect("nothing written", os.path.exists(os.path.join(scratch, "refused")), False)


def case_every_shipped_binary_is_signed_and_a_changed_byte_is_caught(c, scratch):
    """Both installers, the binaries of both zips and inside both installers verify against
    the throw-away CA, with a timestamp; a copy with one byte changed does not."""
    for arch in ARCHES:
        installer = c.path(f"kvelta-{c.version}-{arch}-setup.exe")
        expect_signed(c.pki, installer, f"{arch} installer")
        for name, data in c.zipped(arch).items():
            path = os.path.join(scratch, f"{arch}-{name}")
            with open(path, "wb") as f:
                f.write(data)
            expect_signed(c.pki, path, f"{arch} zip's {name}")
            inside = seven_zip_file(installer, name, os.path.join(scratch, arch))
            expect(f"{arch} installer's {name} is the zip's", inside == data, True)
    for name in (f"kvelta-{c.version}-x64-setup.exe", f"kvelta-{c.version}-x86-setup.exe"):
        with open(c.path(name), "rb") as f:
            data = bytearray(f.read())
        data[len(data) // 3] ^= 0x01  # a byte of the code or data the signature covers
        changed = os.path.join(scratch, "changed-" + name)
        with open(changed, "wb") as f:
            f.write(data)
        passed, out = verify(c.pki, changed)
        expect(f"{name} with one byte changed verifies", passed, False)


def case_checksums_and_symbols_fit_the_signed_files(c, scratch):
    """SHA256SUMS holds the files as they ship; each signed binary's debug link names its
    symbols file with that file's CRC, as before signing; the version stays."""
    with open(c.path("SHA256SUMS"), encoding="ascii") as f:
        lines = f.read().splitlines()
    names = [f"kvelta-{c.version}-{arch}{kind}" for kind in ("-setup.exe", ".zip")
             for arch in ARCHES]
    expect("SHA256SUMS", sorted(lines), sorted(f"{sha256(c.path(n))}  {n}" for n in names))
    for arch in ARCHES:
        for name, data in c.zipped(arch).items():
            path = os.path.join(scratch, f"{arch}-{name}")
            with open(path, "wb") as f:
                f.write(data)
            expect(f"{arch} {name}: debug link", debug_link(path), name + ".debug")
            with open(c.path(f"symbols/{arch}/{name}.debug"), "rb") as f:
                expect(f"{arch} {name}: the symbols' CRC", zlib.crc32(f.read()),
                       debug_link_crc(path))
            expect(f"{arch} {name}: version", version_resource(data),
                   (c.version + ".0", c.version))


def case_the_manifests_describe_the_files(c, scratch):
    """winget's three files and scoop's manifest: their fields, the hashes of the files they
    name, and the version of the binaries' version resource."""
    folder = c.path("winget")
    expect("winget files", sorted(os.listdir(folder)),
           ["KVelta.KVelta.installer.yaml", "KVelta.KVelta.locale.en-US.yaml",
            "KVelta.KVelta.yaml"])
    docs = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        if f'PackageVersion: "{c.version}"' not in text:
            raise AssertionError(f"{name}: the version is not a quoted string")
        docs[name] = yaml.safe_load(text)
    binary_version = version_resource(c.zipped("x64")["kvelta.exe"])[1]
    for name, doc in docs.items():
        expect(f"{name}: identifier and version", (doc["PackageIdentifier"], doc["PackageVersion"],
                                                   doc["ManifestVersion"]),
               ("KVelta.KVelta", binary_version, "1.6.0"))
    expect("version manifest", {k: docs["KVelta.KVelta.yaml"][k]
                                for k in ("DefaultLocale", "ManifestType")},
           {"DefaultLocale": "en-US", "ManifestType": "version"})
    locale = docs["KVelta.KVelta.locale.en-US.yaml"]
    expect("locale", (locale["ManifestType"], locale["PackageLocale"], locale["Publisher"],
                      locale["PackageName"]), ("defaultLocale", "en-US", PUBLISHER, "K.Velta"))
    for field in ("License", "ShortDescription"):
        if not locale.get(field):
            raise AssertionError(f"locale: no {field}")
    installer = docs["KVelta.KVelta.installer.yaml"]
    expect("installer manifest", {k: installer[k] for k in (
        "InstallerType", "Scope", "UpgradeBehavior", "ProductCode", "ManifestType")},
        {"InstallerType": "nullsoft", "Scope": "machine", "UpgradeBehavior": "install",
         "ProductCode": "K.Velta", "ManifestType": "installer"})
    expect("installers", [i["Architecture"] for i in installer["Installers"]], list(ARCHES))
    for entry in installer["Installers"]:
        name = f"kvelta-{c.version}-{entry['Architecture']}-setup.exe"
        expect(f"{name}: address", entry["InstallerUrl"], DOWNLOAD_URL + name)
        expect(f"{name}: SHA-256", entry["InstallerSha256"], sha256(c.path(name)).upper())

    with open(c.path("scoop/kvelta.json"), encoding="utf-8") as f:
        scoop = json.load(f)
    expect("scoop version", scoop["version"], binary_version)
    expect("scoop bin", scoop["bin"], "kvelta.exe")
    expect("scoop persists nothing", "persist" in scoop, False)
    expect("scoop architectures", sorted(scoop["architecture"]), ["32bit", "64bit"])
    for scoop_arch, arch in (("64bit", "x64"), ("32bit", "x86")):
        entry = scoop["architecture"][scoop_arch]
        name = f"kvelta-{c.version}-{arch}.zip"
        expect(f"scoop {arch}", entry, {"url": DOWNLOAD_URL + name, "hash": sha256(c.path(name)),
                                        "extract_dir": f"kvelta-{c.version}-{arch}"})
        with zipfile.ZipFile(c.path(name)) as z:
            if f"{entry['extract_dir']}/kvelta.exe" not in z.namelist():
                raise AssertionError(f"{name} has no {entry['extract_dir']}/kvelta.exe")


def case_the_installed_program_is_the_signed_one(c, scratch):
    """The signed x64 installer, silent: the installed binaries are the signed ones and the
    uninstaller it wrote is signed too; then the waiting uninstall."""
    code, _, _ = c.rig.wine([c.path(f"kvelta-{c.version}-x64-setup.exe"), "/S"], timeout=180)
    expect("signed install: exit code", code, 0)
    folder = os.path.join(c.rig.env["WINEPREFIX"], "drive_c", "Program Files", "K.Velta")
    try:
        for name, data in c.zipped("x64").items():
            with open(os.path.join(folder, name), "rb") as f:
                expect(f"installed {name} is the signed one", f.read() == data, True)
            expect_signed(c.pki, os.path.join(folder, name), f"installed {name}")
        expect_signed(c.pki, os.path.join(folder, "uninstall.exe"), "the written uninstaller")
    finally:
        code = uninstall_waiting(c.rig, folder)
        shutil.rmtree(folder, ignore_errors=True)
    expect("waiting uninstaller: exit code", code, 0)


CASES = [case_the_release_says_it_is_signed,
         case_every_shipped_binary_is_signed_and_a_changed_byte_is_caught,
         case_checksums_and_symbols_fit_the_signed_files,
         case_the_manifests_describe_the_files,
         case_the_installed_program_is_the_signed_one]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--tool", required=True, help="kv-wintool.exe")
    parser.add_argument("cases", nargs="*", help="run only these cases")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="kvelta-signed-")
    try:
        with Rig(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.tool))))) \
                as rig:
            context = Context(args, rig, folder)
            context.make()
            return run_cases(CASES, "SignedReleaseTest", context, only=args.cases)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
