#!/usr/bin/env python3
"""What a newcomer's machine sees, measured in real windows beside the bare SDL2 floors.

Runs each measure in rounds on $DISPLAY (start Xvfb first) and prints the medians as a
Markdown table:
- the first drawn frame, first start (nothing stored) and later start (a stored profile and
  kept rasters), from the moment the program is started to its first line of output;
- the resident memory and threads of a match, paused 20 s in, at 540x960 and 1080x1920;
- the processor share of the home screen left still for ten seconds.
The game runs as a newcomer starts it (default renderer) and with FENZO_RENDERER=software.
The floors: fenzo_floor_start showing ready-made pictures (first frame, memory) and
fenzo_floor_still drawing only on events (still screen).
Usage: bench/measure_in_windows.py BUILD_DIR [--rounds N] [--skip-memory] [--skip-still]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

SIZES = ["540x960", "1080x1920"]


def scratch_env(home, renderer):
    env = dict(os.environ)
    env["HOME"] = home
    env["XDG_DATA_HOME"] = home
    env.pop("FENZO_RENDERER", None)
    if renderer:
        env["FENZO_RENDERER"] = renderer
    return env


def ms_to_first_output(args, env):
    # A window opened just after another closed waits on the display server's clean-up (a
    # bare SDL2 start takes twice as long back to back here): every timed start gets a rest.
    time.sleep(0.5)
    start = time.perf_counter()
    child = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    child.stdout.readline()
    elapsed = (time.perf_counter() - start) * 1000.0
    child.stdout.read()
    child.wait()
    return elapsed if child.returncode == 0 else float("nan")


def first_frame(build, size, later, renderer):
    home = tempfile.mkdtemp(prefix="fenzo-measure-")
    try:
        env = scratch_env(home, renderer)
        args = [os.path.join(build, "fenzo"), "--exit-after-first-frame", "--size", size]
        if later:
            ms_to_first_output(args, env)  # the first start keeps the profile and rasters
        return ms_to_first_output(args, env)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def floor_command(build, size):
    """The start-up floor showing its ready-made pictures, written once per size (not timed)."""
    floor = os.path.join(build, "bench", "fenzo_floor_start")
    folder = os.path.join(tempfile.gettempdir(), f"fenzo-floor-pictures-{size}")
    if not os.path.isdir(folder):
        os.makedirs(folder)
        subprocess.run([floor, "--make-pictures", folder, size], check=True,
                       stdout=subprocess.DEVNULL)
    return [floor, "--pictures", folder, size]


def floor_first_frame(build, size):
    home = tempfile.mkdtemp(prefix="fenzo-measure-")
    try:
        return ms_to_first_output(floor_command(build, size), scratch_env(home, None))
    finally:
        shutil.rmtree(home, ignore_errors=True)


def status_of(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def match_memory(build, size, renderer):
    """Peak resident MB and threads of a match paused 20 s in (a later start)."""
    home = tempfile.mkdtemp(prefix="fenzo-measure-")
    try:
        env = scratch_env(home, renderer)
        game = os.path.join(build, "fenzo")
        subprocess.run([game, "--exit-after-first-frame", "--size", size], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        child = subprocess.Popen([game, "--size", size, "--pause-after", "20", "--run-seconds",
                                  "23"], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        time.sleep(22)
        fields = status_of(child.pid)
        child.wait()
        return int(fields["VmHWM"].split()[0]) / 1024.0, int(fields["Threads"])
    finally:
        shutil.rmtree(home, ignore_errors=True)


def floor_memory(build, size):
    home = tempfile.mkdtemp(prefix="fenzo-measure-")
    try:
        child = subprocess.Popen(floor_command(build, size), env=scratch_env(home, None),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        return usage.ru_maxrss / 1024.0, 1
    finally:
        shutil.rmtree(home, ignore_errors=True)


def processor_seconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def still_share(program, args, env):
    child = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    time.sleep(3)
    before = processor_seconds(child.pid)
    start = time.perf_counter()
    time.sleep(10)
    share = (processor_seconds(child.pid) - before) / (time.perf_counter() - start)
    child.wait()
    return share * 100.0


def still_home(build, renderer):
    home = tempfile.mkdtemp(prefix="fenzo-measure-")
    try:
        env = scratch_env(home, renderer)
        game = os.path.join(build, "fenzo")
        # A later start: the first one's profile dialog is answered by a stored profile.
        subprocess.run([game, "--exit-after-first-frame"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return still_share(game, ["--run-seconds", "14"], env)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def median(values):
    values = [v for v in values if v == v]
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--skip-still", action="store_true")
    parser.add_argument("--skip-memory", action="store_true")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    columns = [("default start", None), ("FENZO_RENDERER=software", "software")]
    rows = []
    for size in SIZES:
        for later in (False, True):
            # Each round runs the floor and every column one after the other, so that a
            # machine whose load changes meanwhile weighs on all of them alike.
            runs = [[] for _ in columns]
            floors = []
            for _ in range(options.rounds):
                floors.append(floor_first_frame(build, size))
                for column, (_, renderer) in enumerate(columns):
                    runs[column].append(first_frame(build, size, later, renderer))
            cells = [median(run) for run in runs]
            floor = median(floors)
            label = f"first frame, {size}, {'later' if later else 'first'} start"
            rows.append((label, [f"{c:.0f} ms ({c / floor:.2f}x)" for c in cells] +
                         [f"{floor:.0f} ms"]))
    for size in [] if options.skip_memory else SIZES:
        cells = []
        threads = []
        for _, renderer in columns:
            found = [match_memory(build, size, renderer) for _ in range(min(options.rounds, 3))]
            cells.append(median(mb for mb, _ in found))
            threads.append(max(t for _, t in found))
        floor = median(floor_memory(build, size)[0] for _ in range(options.rounds))
        rows.append((f"resident memory, {size} match",
                     [f"{c:.1f} MB ({c / floor:.2f}x)" for c in cells] + [f"{floor:.1f} MB"]))
        rows.append((f"threads, {size} match", [str(t) for t in threads] + ["1"]))
    if not options.skip_still:
        cells = [median(still_home(build, renderer) for _ in range(3)) for _, renderer in columns]
        floor = median(still_share(os.path.join(build, "bench", "fenzo_floor_still"),
                                   ["--run-seconds", "14"], scratch_env(tempfile.gettempdir(),
                                                                        None))
                       for _ in range(3))
        rows.append(("still home screen, % of a core, 540x960",
                     [f"{c:.3f} %" for c in cells] + [f"{floor:.3f} %"]))
    print("| | " + " | ".join(name for name, _ in columns) + " | bare SDL2 floor |")
    print("|---|" + "---|" * (len(columns) + 1))
    for label, cells in rows:
        print(f"| {label} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
