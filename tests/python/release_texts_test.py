#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release texts tell one story: every program's --version, CMake's
project version, the Debian changelog, the AppStream releases and the
package's description agree with CHANGELOG.md and the build's one version.

  release_texts_test.py VERSION PROJECT_VERSION SOURCE_DIR BUILD_DIR PROGRAM...
"""

import email.utils
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def words(text):
    """The text as a reader sees it: no Markdown marks, single spaces."""
    return " ".join(text.replace("**", "").replace("`", "").split())


def released_sections(changelog):
    """{version: (date, [item text])} of every dated section."""
    sections = {}
    for match in re.finditer(r"^## (\S+) \u2014 (\S+)\n(.*?)(?=^## |\Z)", changelog, re.M | re.S):
        items = re.findall(r"^- (.*?)(?=^- |^\s*$|\Z)", match.group(3), re.M | re.S)
        sections[match.group(1)] = (match.group(2), [words(i) for i in items])
    return sections


def parsed_changelog(path, field):
    return subprocess.run(["dpkg-parsechangelog", "-l", path, "-S", field],
                          check=True, capture_output=True, text=True).stdout.strip()


def check_versions(version, project_version, programs):
    check(re.match(r"\d+(\.\d+)*", version).group(0) == project_version,
          f"CMake's project version {project_version} is not the start of {version}")
    for program in programs:
        out = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
        name = os.path.basename(program)
        check(out.strip().endswith(" " + version), f"{name} --version says {out.strip()!r}, not {version}")


def check_debian_changelog(path, version, date, items):
    check(parsed_changelog(path, "Version") == version, f"the Debian changelog's newest entry is not {version}")
    day = email.utils.parsedate_to_datetime(parsed_changelog(path, "Date")).date().isoformat()
    check(day == date, f"the Debian changelog's newest entry is of {day}, the release of {date}")
    changes = words(re.sub(r"^ *\* ", "", parsed_changelog(path, "Changes"), flags=re.M))
    for item in items:
        check(item in changes, f"the Debian changelog lacks: {item[:60]}...")


def check_metainfo(path, sections, newest):
    root = ET.parse(path).getroot()
    releases = root.findall("releases/release")
    check(releases and releases[0].get("version") == newest, "the metainfo's newest release is not " + newest)
    for release in releases:
        date, items = sections.get(release.get("version"), (None, []))
        check(release.get("date") == date, f"the metainfo's release {release.get('version')} is not dated {date}")
        notes = words(" ".join(release.find("description").itertext()))
        for item in items:
            check(item in notes, f"the metainfo's {release.get('version')} notes lack: {item[:60]}...")
    return [b.text for b in root.findall("provides/binary")]


def check_description(path, binaries):
    with open(path, encoding="utf-8") as f:
        description = f.read()
    for binary in binaries:
        check(re.search(rf"\b{re.escape(binary)}\b", description), f"the package description never names {binary}")


def check_refuses_another_version(source_dir):
    """A CHANGELOG.md whose newest release is not the build's stops the build."""
    with tempfile.TemporaryDirectory() as scratch:
        changelog = os.path.join(scratch, "CHANGELOG.md")
        with open(changelog, "w", encoding="utf-8") as f:
            f.write("# Changelog\n\n## Unreleased\n\n- Next.\n\n## 9.9 \u2014 2027-01-01\n\n- Old.\n")
        out = os.path.join(scratch, "out")
        run = subprocess.run([sys.executable, os.path.join(source_dir, "packaging", "release_texts.py"),
                              changelog, "10.0", "10.0", "Someone <a@b.c>", out,
                              os.path.join(source_dir, "packaging", "io.github.tarnov.derar.metainfo.xml.in"), out],
                             capture_output=True, text=True)
        check(run.returncode != 0 and "9.9" in run.stderr and not os.path.exists(out),
              f"a CHANGELOG.md of 9.9 made release texts for 10.0: {run.returncode} {run.stderr!r}")


def main(version, project_version, source_dir, build_dir, *programs):
    with open(os.path.join(source_dir, "CHANGELOG.md"), encoding="utf-8") as f:
        sections = released_sections(f.read())
    check(version in sections, f"CHANGELOG.md has no release {version}")
    date, items = sections.get(version, ("", []))
    check(items, f"CHANGELOG.md's release {version} lists nothing")
    check_versions(version, project_version, programs)
    check_debian_changelog(os.path.join(build_dir, "packaging", "changelog"), version, date, items)
    binaries = check_metainfo(os.path.join(build_dir, "packaging", "io.github.tarnov.derar.metainfo.xml"),
                              sections, version)
    check(set(binaries) == {os.path.basename(p) for p in programs}, f"the metainfo provides {binaries}")
    check_description(os.path.join(source_dir, "packaging", "description.txt"), binaries)
    check_refuses_another_version(source_dir)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
