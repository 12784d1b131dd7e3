#!/usr/bin/env python3
"""Turns downloaded Debian packages into the folder of Bulgarian catalogs that make_bg_terms.py
reads: CATALOGS/<source package>/<binary package>.<domain>.po, and CATALOGS/packages.tsv with
each package's source, version and licence (from its copyright file).

    apt-get download PACKAGE...          # into DEBS
    data/unpack_bg_catalogs.py DEBS CATALOGS

Needs dpkg-deb and msgunfmt (gettext); reads nothing from the network.
"""

import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

# Bulgarian message catalogs, wherever a package keeps them (LibreOffice, web applications and
# games have folders of their own).
CATALOG_PATH = re.compile(r"/bg(?:_BG)?/LC_MESSAGES/[^/]+\.mo$")


def field(deb, name):
    out = subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True).stdout
    return out.strip()


FREE_TEXT_LICENCES = [
    (r"GNU Lesser General Public License.{0,200}?version (\d)", "LGPL-{}+"),
    (r"GNU Library General Public License.{0,200}?version (\d)", "LGPL-{}+"),
    (r"GNU Affero General Public License.{0,200}?version (\d)", "AGPL-{}+"),
    (r"GNU General Public License.{0,200}?version (\d)", "GPL-{}+"),
    (r"/usr/share/common-licenses/(GPL|LGPL)-(\d)", "{}-{}+"),
    (r"Mozilla Public License.{0,40}?(\d\.\d)", "MPL-{}"),
    (r"Apache License.{0,40}?(\d\.\d)", "Apache-{}"),
    (r"\bMIT\b|Permission is hereby granted, free of charge", "Expat"),
    (r"BSD", "BSD"),
]


def licence_of(copyright_text):
    """The licence of the 'Files: *' paragraph of a machine-readable copyright file, else the
    first licence named; for a free-text file, the first licence it names; empty if none."""
    first = None
    for paragraph in re.split(r"\n\s*\n", copyright_text):
        files = re.search(r"^Files:\s*(.+)$", paragraph, re.M)
        lic = re.search(r"^License:\s*(\S.*)$", paragraph, re.M)
        if not lic or lic.group(1).startswith("Copyright"):
            continue
        if first is None:
            first = lic.group(1).strip()
        if files and files.group(1).strip() == "*":
            return lic.group(1).strip()
    if first:
        return first
    text = " ".join(copyright_text.split())
    found = []
    for pattern, name in FREE_TEXT_LICENCES:
        m = re.search(pattern, text, re.I | re.S)
        if m:
            found.append((m.start(), name.format(*m.groups())))
    return min(found)[1] if found else ""


def unpack(deb, catalogs):
    package = field(deb, "Package")
    version = field(deb, "Version")
    source = field(deb, "Source").split(" ")[0] or package
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        found = []
        copyright_text = ""
        for folder, _, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                rel = path[len(root):]
                if CATALOG_PATH.search(rel) and os.path.isfile(path):
                    found.append(path)
                if rel == f"/usr/share/doc/{package}/copyright" and os.path.isfile(path):
                    with open(path, encoding="utf-8", errors="replace") as f:
                        copyright_text = f.read()
        if not found:
            return None
        out_dir = os.path.join(catalogs, source)
        os.makedirs(out_dir, exist_ok=True)
        for path in sorted(found):
            domain = os.path.basename(path)[:-3]
            target = os.path.join(out_dir, f"{package}.{domain}.po")
            subprocess.run(["msgunfmt", path, "-o", target], check=True)
        return (source, package, version, licence_of(copyright_text), len(found))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    debs, catalogs = sys.argv[1], sys.argv[2]
    os.makedirs(catalogs, exist_ok=True)
    jobs = [(os.path.join(debs, name), catalogs) for name in sorted(os.listdir(debs))
            if name.endswith(".deb")]
    with multiprocessing.Pool(4) as pool:
        rows = [row for row in pool.starmap(unpack, jobs) if row]
    # A package whose documentation is another package's of the same source has its licence.
    by_source = {r[0]: r[3] for r in rows if r[3]}
    rows = [r[:3] + (r[3] or by_source.get(r[0], "see copyright"),) + r[4:] for r in rows]
    with open(os.path.join(catalogs, "packages.tsv"), "w", encoding="utf-8") as f:
        f.write("source\tpackage\tversion\tlicence\tcatalogs\n")
        for row in sorted(rows):
            f.write("\t".join(str(x) for x in row) + "\n")
    print(f"{len(rows)} packages, {len({r[0] for r in rows})} source packages, "
          f"{sum(r[4] for r in rows)} catalogs")


if __name__ == "__main__":
    main()
