#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a measurement CSV (the GUI's recording, tarnovctl measure) as a
script would read it: Python's csv module after the '#' lines, which pandas'
read_csv(comment='#') and R's read.csv(comment.char='#') skip alike.

    check_measurement_csv.py FILE --program "NAME VERSION" --port DEVICE --rows N

Prints each problem found and ends with status 1, or ends with 0.
"""
import argparse
import csv
import datetime
import re
import sys

TITLE = "# TARNOV measurement log"
KEYS = ["program", "started", "sensor_type", "firmware", "port", "parameters", "units"]
COLUMNS = ["time_iso8601", "time_s", "Ledge_px", "Redge_px", "Mvalue_px", "umValue_um",
           "tVal_px", "tol_px", "edcnt", "anaMax_px", "anaMin_px"]
PARAMETERS = ["power", "rs232Mode", "vThd", "anaMode", "polarity", "eMode", "eBeg", "eEnd", "tVal",
              "tTol", "opMode", "eHardware", "slope", "intersect", "average", "deltaTol", "trigMode"]
ISO_8601_MS = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d")


def wall_time(text, problems, what):
    if not ISO_8601_MS.fullmatch(text):
        problems.append(f"{what}: not ISO 8601 with milliseconds and offset: {text!r}")
        return None
    return datetime.datetime.fromisoformat(text)


def check_metadata(comments, program, port, problems, title=TITLE):
    if not comments or comments[0] != title:
        problems.append(f"the first line is not {title!r}: {comments[:1]}")
        return {}
    meta = {}
    for line in comments[1:]:
        key, sep, value = line[2:].partition(": ")
        if not line.startswith("# ") or not sep:
            problems.append(f"not a '# key: value' line: {line!r}")
        meta[key] = value
    if list(meta) != KEYS:
        problems.append(f"metadata keys {list(meta)}, expected {KEYS}")
    if meta.get("program") != program:
        problems.append(f"program {meta.get('program')!r}, expected {program!r}")
    if meta.get("port") != port:
        problems.append(f"port {meta.get('port')!r}, expected {port!r}")
    started = wall_time(meta.get("started", ""), problems, "started")
    if started is not None and started.tzinfo is None:
        problems.append("started has no UTC offset")
    names = [pair.partition("=")[0] for pair in meta.get("parameters", "").split(" ")]
    if names != PARAMETERS or not all(p.partition("=")[2].isdigit() for p in meta["parameters"].split(" ")):
        problems.append(f"parameters: {meta.get('parameters')!r}")
    if not meta.get("sensor_type", "").startswith("ccdtype "):
        problems.append(f"sensor_type: {meta.get('sensor_type')!r}")
    meta["started"] = started
    return meta


def check_rows(records, rows, started, problems):
    if not records or records[0] != COLUMNS:
        problems.append(f"columns {records[:1]}, expected {COLUMNS}")
        return
    data = records[1:]
    if len(data) != rows:
        problems.append(f"{len(data)} measurements, expected {rows}")
    last_wall, last_seconds = started, 0.0
    for n, record in enumerate(data, start=1):
        if len(record) != len(COLUMNS):
            problems.append(f"measurement {n}: {len(record)} fields: {record}")
            continue
        at = wall_time(record[0], problems, f"measurement {n}")
        if at is not None and last_wall is not None and at < last_wall:
            problems.append(f"measurement {n}: the wall-clock time goes back: {record[0]}")
        last_wall = at or last_wall
        seconds = float(record[1])
        if seconds < last_seconds:
            problems.append(f"measurement {n}: time_s goes back: {record[1]}")
        last_seconds = seconds
        if not all(re.fullmatch(r"-?\d+", value) for value in record[2:]):
            problems.append(f"measurement {n}: not whole numbers: {record[2:]}")


def check(path, program, port, rows):
    """The problems found in the CSV at path, none when it is sound."""
    problems = []
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if not text.endswith("\n") or "\r" in text:
        problems.append("lines must end in LF, the last one too")
    lines = text.split("\n")[:-1]
    comments = [line for line in lines if line.startswith("#")]
    if lines[:len(comments)] != comments:
        problems.append("a '#' line after the data began")
    # A reader that knows no comments must still see one record a line: no
    # outside text in a '#' line may open a quoted field across line ends.
    everything = list(csv.reader(lines))
    if len(everything) != len(lines):
        problems.append(f"{len(lines)} lines read as {len(everything)} records")
    meta = check_metadata(comments, program, port, problems)
    records = list(csv.reader(line for line in lines if not line.startswith("#")))
    check_rows(records, rows, meta.get("started"), problems)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--program", required=True)
    parser.add_argument("--port", required=True)
    parser.add_argument("--rows", type=int, required=True)
    args = parser.parse_args()
    problems = check(args.file, args.program, args.port, args.rows)
    for problem in problems:
        print(f"{args.file}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
