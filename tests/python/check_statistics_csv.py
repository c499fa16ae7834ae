#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the quality statistics' two CSV files (the summary and the
histogram beside it) as a script would read them: Python's csv module after
the '#' lines, each value converted to its type, the figures of the two
files agreeing with each other.

    check_statistics_csv.py SUMMARY HISTOGRAM --program "NAME VERSION" --port DEVICE --count N

Prints each problem found and ends with status 1, or ends with 0.
"""
import argparse
import csv
import math
import sys

from check_measurement_csv import check_metadata

SUMMARY_TITLE = "# TARNOV quality statistics"
HISTOGRAM_TITLE = "# TARNOV quality statistics: histogram of Mvalue"
WHOLE = ["tVal_px", "tol_px", "lower_limit_px", "upper_limit_px", "count",
         "Mvalue_min_px", "Mvalue_max_px", "umValue_min_um", "umValue_max_um", "out_of_band"]
REAL = ["Mvalue_mean_px", "Mvalue_s_px", "umValue_mean_um", "umValue_s_um", "out_of_band_share", "Cp", "Cpk"]
NAMES = ["tVal_px", "tol_px", "lower_limit_px", "upper_limit_px", "count",
         "Mvalue_mean_px", "Mvalue_s_px", "Mvalue_min_px", "Mvalue_max_px",
         "umValue_mean_um", "umValue_s_um", "umValue_min_um", "umValue_max_um",
         "out_of_band", "out_of_band_share", "Cp", "Cpk"]


def read(path, title, program, port, problems):
    """The metadata and the records after the '#' lines of the file at path."""
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if not text.endswith("\n") or "\r" in text:
        problems.append(f"{path}: lines must end in LF, the last one too")
    lines = text.split("\n")[:-1]
    comments = [line for line in lines if line.startswith("#")]
    if lines[:len(comments)] != comments:
        problems.append(f"{path}: a '#' line after the data began")
    meta = check_metadata(comments, program, port, problems, title)
    records = list(csv.reader(line for line in lines if not line.startswith("#")))
    if records and meta.get("units") is not None:
        named = [entry.strip().split(" ")[0] for entry in meta["units"].split(";")]
        expected = [name for name in ["name", "value", "_px", "count"]
                    if any(column == name or (name[0] == "_" and column.endswith(name)) for column in records[0])]
        if named != expected:
            problems.append(f"{path}: the units line names {named}, its columns need {expected}")
    return meta, records


def typed(text, kind, what, problems):
    """text as kind (int or float), None for an empty field."""
    if text == "":
        return None
    try:
        return kind(text)
    except ValueError:
        problems.append(f"{what}: not a {kind.__name__}: {text!r}")
        return None


def check_summary(records, count, problems):
    """The summary's values by name, typed."""
    if not records or records[0] != ["name", "value"]:
        problems.append(f"summary columns {records[:1]}, expected ['name', 'value']")
        return {}
    rows = records[1:]
    if [row[0] for row in rows] != NAMES or any(len(row) != 2 for row in rows):
        problems.append(f"summary rows {rows}")
        return {}
    values = {name: typed(value, int if name in WHOLE else float, name, problems) for name, value in rows}
    if any(values[name] is None for name in NAMES):
        problems.append(f"summary values missing: {values}")
        return {}
    if values["count"] != count:
        problems.append(f"count {values['count']}, expected {count}")
    tval, tol = values["tVal_px"], values["tol_px"]
    if (values["lower_limit_px"], values["upper_limit_px"]) != (tval - tol, tval + tol):
        problems.append(f"limits {values['lower_limit_px']}..{values['upper_limit_px']} of {tval} ± {tol}")
    if not values["Mvalue_min_px"] <= values["Mvalue_mean_px"] <= values["Mvalue_max_px"]:
        problems.append("Mvalue's mean lies outside its min and max")
    if not math.isclose(values["out_of_band_share"], values["out_of_band"] / count, rel_tol=1e-12):
        problems.append(f"out_of_band_share {values['out_of_band_share']} of {values['out_of_band']} / {count}")
    s, mean = values["Mvalue_s_px"], values["Mvalue_mean_px"]
    for name, expected in [("Cp", 2 * tol / (6 * s)), ("Cpk", min(tval + tol - mean, mean - tval + tol) / (3 * s))]:
        if values[name] is None or not math.isclose(values[name], expected, rel_tol=1e-9):
            problems.append(f"{name} {values[name]}, from the summary's own figures {expected}")
    return values


def check_histogram(records, summary, problems):
    if not records or records[0] != ["from_px", "to_px", "count"]:
        problems.append(f"histogram columns {records[:1]}, expected ['from_px', 'to_px', 'count']")
        return
    bins = [[typed(field, int, f"histogram row {n}", problems) for field in row]
            for n, row in enumerate(records[1:], start=1)]
    if len(bins) < 3 or bins[0][0] is not None or bins[-1][1] is not None:
        problems.append(f"the first row must count those below, the last those above: {records[1:2]} {records[-1:]}")
        return
    for before, after in zip(bins, bins[1:]):
        if after[0] != before[1] + 1:
            problems.append(f"the bins {before} and {after} do not meet")
    if sum(row[2] for row in bins) != summary["count"]:
        problems.append(f"the histogram counts {sum(row[2] for row in bins)}, the summary {summary['count']}")
    lower, upper = summary["lower_limit_px"], summary["upper_limit_px"]
    outside = sum(row[2] for row in bins
                  if (row[1] is not None and row[1] < lower) or (row[0] is not None and row[0] > upper))
    inside = sum(row[2] for row in bins[1:-1] if row[0] >= lower and row[1] <= upper)
    if outside > summary["out_of_band"] or inside > summary["count"] - summary["out_of_band"]:
        problems.append(f"out of band {summary['out_of_band']}, the histogram has {outside} outside, {inside} inside")


def check(summary_path, histogram_path, program, port, count):
    """The problems found in the two files, none when they are sound."""
    problems = []
    summary_meta, summary_records = read(summary_path, SUMMARY_TITLE, program, port, problems)
    histogram_meta, histogram_records = read(histogram_path, HISTOGRAM_TITLE, program, port, problems)
    for key in ["started", "sensor_type", "firmware", "parameters"]:
        if summary_meta.get(key) != histogram_meta.get(key):
            problems.append(f"{key}: the summary says {summary_meta.get(key)!r}, the histogram {histogram_meta.get(key)!r}")
    summary = check_summary(summary_records, count, problems)
    if summary:
        check_histogram(histogram_records, summary, problems)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("summary")
    parser.add_argument("histogram")
    parser.add_argument("--program", required=True)
    parser.add_argument("--port", required=True)
    parser.add_argument("--count", type=int, required=True)
    args = parser.parse_args()
    problems = check(args.summary, args.histogram, args.program, args.port, args.count)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
