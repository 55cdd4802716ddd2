#!/usr/bin/env python3
"""Prints the project's benchmark figures as ratios to the best peer, row by row, from the
summary that ../shared/peer-bench/run.sh writes (bench, case, median ns, cv per line).

    python3 bench/ratios.py BUILD_DIR/summary-cpuN.tsv [--cpu-time]

Every row names the project's case and the peer cases it stands beside; the best (fastest) peer
of each row is the reference. Rows that compare the project with itself (a set with a listener
elsewhere, class lookup with more classes) give the ratio to the project's own reference case.
The row of the per-property cost is an increment in ns, the unit its goal is set in.

The summary holds wall-clock medians. With --cpu-time the medians of CPU time are read instead,
from the JSON files run.sh leaves beside the summary: on a machine whose other work takes the
pinned core now and then, they move less."""
import csv
import glob
import json
import os
import re
import sys

PEER_NAMES = {
    "qobject_bench": "Qt",
    "gobject_bench": "GObject",
    "rttr_bench": "RTTR",
    "baseline_bench": "C++",
}

CREATE = ["BM_Qt_NewDelete_QObject", "BM_Qt_NewDelete_BenchObj", "BM_GObject_New_Unref",
          "BM_Rttr_CreateDestroy"]

# (operation, project case, peer cases, must reach, aim)
PEER_ROWS = [
    ("create + destroy a handle object without properties", "BM_CreateDestroy_HandleObject",
     CREATE, 1.5, 1.0),
    ("method call, resolved (C++ method)", "BM_MethodCall_Resolved/language:0",
     ["BM_Rttr_MethodInvoke", "BM_Qt_MetaMethodInvoke"], 1.5, 1.0),
    ("method call, resolved (language method)", "BM_MethodCall_Resolved/language:1",
     ["BM_Rttr_MethodInvoke", "BM_Qt_MetaMethodInvoke"], 1.5, 1.0),
    ("method call by name", "BM_MethodCall_ByName", ["BM_Qt_InvokeMethodByName"], 1.0, 0.8),
    ("property get by name", "BM_GetByName",
     ["BM_Rttr_GetByName", "BM_Qt_PropertyByName", "BM_GObject_GetByName",
      "BM_GObject_GetPropertyGValue"], 1.5, 0.8),
    ("property set by name, access check, nobody listening", "BM_SetByName_NoListener",
     ["BM_Rttr_SetByName", "BM_Qt_SetPropertyByName_NoHandler", "BM_GObject_SetByName_NoHandler"],
     1.5, 1.0),
    ("property get through a resolved property", "BM_PropertyGet_Resolved",
     ["BM_Rttr_PropertyGet", "BM_Qt_MetaPropertyRead"], 1.5, 1.0),
    ("property set through a resolved property", "BM_PropertySet_Resolved",
     ["BM_Rttr_PropertySet"], 1.5, 1.0),
    ("set by name with one PostSet listener", "BM_SetByName_PostSetListeners/listeners:1",
     ["BM_Qt_SetPropertyByName_1Handler", "BM_GObject_SetByName_1Notify",
      "BM_GObject_SetPropertyGValue_1Notify"], 1.0, 0.7),
    ("notify to 0 listeners", "BM_Notify/listeners:0",
     ["BM_Qt_EmitLambda/0", "BM_GObject_Emit/0"], None, None),
    ("notify to 1 listener", "BM_Notify/listeners:1",
     ["BM_Qt_EmitLambda/1", "BM_Qt_EmitToReceivers/1", "BM_GObject_Emit/1"], None, None),
    ("notify to 10 listeners", "BM_Notify/listeners:10",
     ["BM_Qt_EmitLambda/10", "BM_Qt_EmitToReceivers/10", "BM_GObject_Emit/10"], 1.0, 0.8),
    ("listener add + remove", "BM_ListenerAddRemove",
     ["BM_Qt_ConnectDisconnect", "BM_GObject_ConnectDisconnect"], 1.0, 0.8),
    ("handle copy", "BM_HandleCopy", ["BM_GObject_Ref_Unref"], None, None),
]

# (operation, project case, the project's reference case, must reach, aim)
SELF_ROWS = [
    ("set with a listener only on another event of the object",
     "BM_SetByName_ListenerOnOtherEvent", "BM_SetByName_NoListener", 1.1, 1.0),
    ("class lookup by name with 1,000 classes registered",
     "BM_ClassLookupByName/classes:1000", "BM_ClassLookupByName/classes:10", "flat", "flat"),
    ("class lookup by name with 10,000 classes registered",
     "BM_ClassLookupByName/classes:10000", "BM_ClassLookupByName/classes:10", "flat", "flat"),
    ("class lookup of the same 8 names with 10,000 classes registered",
     "BM_ClassLookupByName_SameNames/classes:10000", "BM_ClassLookupByName_SameNames/classes:10",
     "flat", "flat"),
]

# (series, cases from the first to the last)
GROWTH = [
    ("create + destroy, properties with a factory default 0 / 1 / 10 / 50",
     [f"BM_CreateDestroy_DefaultedProperties/properties:{n}" for n in (0, 1, 10, 50)]),
    ("create + destroy, properties per class 1 / 10 / 50 / 200",
     [f"BM_CreateDestroy_PropertiesPerClass/properties:{n}" for n in (1, 10, 50, 200)]),
    ("get by name, properties per class 1 / 10 / 50 / 200",
     [f"BM_GetByName_PropertiesPerClass/properties:{n}" for n in (1, 10, 50, 200)]),
    ("set by name, PostSet listeners 0 / 1 / 10 / 100",
     [f"BM_SetByName_PostSetListeners/listeners:{n}" for n in (0, 1, 10, 100)]),
    ("notify, listeners 0 / 1 / 10 / 100", [f"BM_Notify/listeners:{n}" for n in (0, 1, 10, 100)]),
    ("class lookup by name, classes 10 / 100 / 1,000 / 10,000",
     [f"BM_ClassLookupByName/classes:{n}" for n in (10, 100, 1000, 10000)]),
    ("class lookup by name in a package, classes 10 / 100 / 1,000",
     [f"BM_ClassLookupByName_InPackage/classes:{n}" for n in (10, 100, 1000)]),
]

FLAT = 1.1  # what counts as flat for a growth ratio


def read(path):
    project, peers = {}, {}
    with open(path, newline="") as f:
        for row in csv.reader(f, delimiter="\t"):
            if len(row) < 3:
                continue
            bench, case, ns = row[0], row[1], float(row[2])
            if bench.startswith("tesk"):
                project[case] = ns
            else:
                peers[case] = (PEER_NAMES.get(bench, bench), ns)
    return project, peers


def read_cpu_times(path):
    """The CPU-time medians of the JSON files of the same run as the summary."""
    cpu = re.search(r"summary-cpu(\d+)\.tsv$", path)
    if not cpu:
        sys.exit("--cpu-time needs the summary's own name, summary-cpuN.tsv")
    project, peers = {}, {}
    scale = {"ns": 1, "us": 1e3, "ms": 1e6}
    for name in glob.glob(os.path.join(os.path.dirname(path), f"*.cpu{cpu.group(1)}.json")):
        tag = os.path.basename(name).split(".cpu")[0]
        with open(name) as f:
            runs = json.load(f)["benchmarks"]
        for b in runs:
            if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
                continue
            if b.get("run_type") == "iteration" and any(r.get("aggregate_name") for r in runs):
                continue
            ns = b["cpu_time"] * scale[b["time_unit"]]
            if tag.startswith("tesk"):
                project[b["run_name"]] = ns
            else:
                peers[b["run_name"]] = (PEER_NAMES.get(tag, tag), ns)
    return project, peers


MEMORY = [
    ("a handle object without properties", "BM_CreateDestroy_HandleObject", "object"),
    ("a handle object with one defaulted double property",
     "BM_CreateDestroy_DefaultedProperties/properties:1", "object"),
    ("each further defaulted double property (of 50)",
     "BM_CreateDestroy_DefaultedProperties/properties:50", "property"),
]


def read_memory(path):
    """The allocation counters of the project's creation cases, from the run's JSON file."""
    cpu = re.search(r"summary-cpu(\d+)\.tsv$", path)
    name = os.path.join(os.path.dirname(path), f"tesk_bench_bench.cpu{cpu.group(1)}.json") if cpu else ""
    if not os.path.exists(name):
        return {}
    with open(name) as f:
        return {b["run_name"]: b for b in json.load(f)["benchmarks"]
                if b.get("aggregate_name", "median") == "median"}


def fmt(ratio):
    return f"{ratio:.1f}×" if ratio >= 10 else f"{ratio:.2f}×"


def met(value, goal):
    if goal is None:
        return "—"
    if goal == "flat":
        return "yes" if value <= FLAT else "no"
    return "yes" if value <= goal else "no"


def goal_text(goal):
    if goal is None:
        return "—"
    return goal if isinstance(goal, str) else f"{goal:g}×"


def main(argv):
    args = [a for a in argv[1:] if a != "--cpu-time"]
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    project, peers = read_cpu_times(args[0]) if "--cpu-time" in argv else read(args[0])
    missing = []
    print("| operation | now | must reach | aim | reached |")
    print("|---|---|---|---|---|")
    for name, case, peer_cases, must, aim in PEER_ROWS:
        known = [(peers[c][1], peers[c][0]) for c in peer_cases if c in peers]
        if case not in project or not known:
            missing.append(name)
            continue
        best_ns, best = min(known)
        ratio = project[case] / best_ns
        print(f"| {name} | {fmt(ratio)} {best} | {goal_text(must)} | {goal_text(aim)} | {met(ratio, must)} |")
    zero = project.get("BM_CreateDestroy_DefaultedProperties/properties:0")
    fifty = project.get("BM_CreateDestroy_DefaultedProperties/properties:50")
    if zero is not None and fifty is not None:
        step = (fifty - zero) / 50
        print(f"| each further property with a factory default | {step:+.0f} ns | +5 ns | +2 ns | "
              f"{'yes' if step <= 5 else 'no'} |")
    else:
        missing.append("each further property with a factory default")
    for name, case, reference, must, aim in SELF_ROWS:
        if case not in project or reference not in project:
            missing.append(name)
            continue
        ratio = project[case] / project[reference]
        print(f"| {name} | {fmt(ratio)} the reference case | {goal_text(must)} | {goal_text(aim)} | "
              f"{met(ratio, must)} |")
    print()
    print("| growth series | ratio of each case to the first |")
    print("|---|---|")
    for name, cases in GROWTH:
        if not all(c in project for c in cases):
            missing.append(name)
            continue
        first = project[cases[0]]
        print(f"| {name} | " + " / ".join(fmt(project[c] / first) for c in cases) + " |")
    memory = read_memory(args[0])
    if memory:
        print()
        print("| memory | allocations | bytes |")
        print("|---|---|---|")
        for name, case, prefix in MEMORY:
            b = memory.get(case, {})
            if f"{prefix}_allocs" in b:
                print(f"| {name} | {b[prefix + '_allocs']:.1f} | {b[prefix + '_bytes']:.0f} |")
    if missing:
        print(f"\nnot in the summary: {'; '.join(missing)}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
