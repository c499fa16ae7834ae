#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tarnovctl measure against the simulated sensor, its CSV read with
Python's csv module: the '#' lines, the columns and their units, and a
firmware text full of CSV's own characters that must not break a row.

    tarnovctl_measure_csv_test.py SIMULATOR TARNOVCTL VERSION
"""
import os
import subprocess
import sys
import tempfile

from check_measurement_csv import check

# A line end, quotes, a comma and a '#': each could start a row or a field.
FIRMWARE = 'FW "2.40", # one\r\nrow,"x'
FIRMWARE_WRITTEN = "FW '2.40', # one\u240d\u240arow,'x"


def main(simulator, tarnovctl, version):
    sim = subprocess.Popen([simulator, "--instant", "--firmware-text", FIRMWARE],
                           stdout=subprocess.PIPE, text=True)
    try:
        device = sim.stdout.readline().strip()
        with tempfile.TemporaryDirectory() as place:
            path = os.path.join(place, "m.csv")
            run = subprocess.run([tarnovctl, "measure", "--port", device, "--count", "5", "--csv", path],
                                 capture_output=True, text=True, timeout=60)
            if run.returncode != 0:
                print(f"tarnovctl ended with {run.returncode}: {run.stderr}", file=sys.stderr)
                return 1
            problems = check(path, f"tarnovctl {version}", device, 5)
            with open(path, encoding="utf-8") as f:
                firmware = [line for line in f if line.startswith("# firmware: ")]
            if not firmware or not firmware[0].startswith("# firmware: " + FIRMWARE_WRITTEN):
                problems.append(f"the firmware text as written: {firmware}")
    finally:
        sim.terminate()
        sim.wait(timeout=30)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
