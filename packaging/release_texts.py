#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the package's release texts from CHANGELOG.md, so that they never
tell another story than the history people read: the Debian changelog (one
entry a release) and the AppStream metadata's releases.

  release_texts.py CHANGELOG.md VERSION DEB_VERSION MAINTAINER
                   DEBIAN_CHANGELOG_OUT METAINFO_IN METAINFO_OUT

The newest release in CHANGELOG.md must be VERSION, the one version the
build gives the programs; DEB_VERSION is what the package calls it (with a
Debian revision, when it has one)."""

import datetime
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\S+) \u2014 (\d{4}-\d{2}-\d{2})\s*$")


def plain(markdown):
    """The text without Markdown's emphasis and code marks."""
    return markdown.replace("**", "").replace("`", "")


def releases(changelog_text):
    """[(version, date, paragraphs, items)], newest first; the sections
    without a date (Unreleased) are no release."""
    found = []
    for line in changelog_text.splitlines():
        if line.startswith("## "):
            heading = HEADING.match(line)
            found.append([heading.group(1), heading.group(2), [], []] if heading else None)
        elif found and found[-1] is not None:
            add_line(found[-1], line)
    return [(v, d, [plain(p) for p in ps], [plain(i) for i in items])
            for v, d, ps, items in (r for r in found if r is not None)]


def add_line(release, line):
    """Joins a section's lines into its paragraphs and its list items."""
    _, _, paragraphs, items = release
    text = line.strip()
    if line.startswith("- "):
        items.append(text[2:])
    elif not text:
        if paragraphs and paragraphs[-1]:
            paragraphs.append("")
    elif items:
        items[-1] += " " + text
    elif paragraphs and paragraphs[-1]:
        paragraphs[-1] += " " + text
    else:
        paragraphs.append(text)


def debian_entry(version, date, paragraphs, items, maintainer):
    bullets = [p for p in paragraphs if p] + items
    lines = [f"tarnov-derar ({version}) unstable; urgency=medium", ""]
    for bullet in bullets:
        lines += textwrap.wrap(bullet, width=76, initial_indent="  * ", subsequent_indent="    ",
                               break_on_hyphens=False)
    # Noon UTC: the day is what the history gives, the hour only Debian's form.
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(hour=12, tzinfo=datetime.timezone.utc)
    lines += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S %z')}", ""]
    return "\n".join(lines)


def metainfo_release(version, date, paragraphs, items):
    parts = [f'    <release version="{escape(version)}" date="{date}">', "      <description>"]
    parts += [f"        <p>{escape(p)}</p>" for p in paragraphs if p]
    if items:
        parts.append("        <ul>")
        parts += [f"          <li>{escape(i)}</li>" for i in items]
        parts.append("        </ul>")
    parts += ["      </description>", "    </release>"]
    return "\n".join(parts)


def main(changelog, version, deb_version, maintainer, debian_out, metainfo_in, metainfo_out):
    with open(changelog, encoding="utf-8") as f:
        history = releases(f.read())
    if not history or history[0][0] != version:
        newest = history[0][0] if history else "none"
        sys.exit(f"{changelog}: the newest release is {newest}, the build's version {version}")
    entries = [debian_entry(deb_version if i == 0 else v, d, ps, items, maintainer)
               for i, (v, d, ps, items) in enumerate(history)]
    with open(debian_out, "w", encoding="utf-8") as f:
        f.write("\n".join(entries))
    with open(metainfo_in, encoding="utf-8") as f:
        template = f.read()
    notes = "\n".join(metainfo_release(*r) for r in history)
    with open(metainfo_out, "w", encoding="utf-8") as f:
        f.write(template.replace("@TARNOV_RELEASES@", notes))


if __name__ == "__main__":
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    main(*sys.argv[1:])
