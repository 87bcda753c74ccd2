#!/usr/bin/env python3
"""The autoplay bot plays every shipped level from a fresh record and must win them all.

Usage: whole_game.py PATH/TO/clawline [--world W | --levels N] [--budget FRAMES] [--seed N]

One headless run of the real program (clawline --headless --autoplay) from an empty data folder,
so the bot meets the game as a new player does: the consent dialog, the menu, every view and ad
between the levels. Each level must be won within the frame budget (over all its attempts); a
level that is not is named with its line of the bot's report. Without options the run is the
whole game, every world once; --world W plays world W alone, from its first level (the test
run plays the worlds side by side); --levels N the first N levels of the game.

Prints the frames per level (mean, median, the largest and where) and the run's wall time."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED_ASSETS = os.path.join(HERE, "..", "..", "assets")


def shipped_level_counts(program, data):
    """How many levels each world of the shipped catalogue holds."""
    run = subprocess.run([program, "--headless", "--validate-levels", "--data-dir", data],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit("whole game: the shipped levels do not validate:\n" + run.stdout + run.stderr)
    counts = []
    with open(os.path.join(SHIPPED_ASSETS, "levels", "catalogue.json"), encoding="utf-8") as f:
        worlds = json.load(f)["Worlds"]
    for name in worlds:
        with open(os.path.join(SHIPPED_ASSETS, "levels", name), encoding="utf-8") as f:
            counts.append(sum(len(stage["Levels"]) for stage in json.load(f)["Stages"]))
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    choice = parser.add_mutually_exclusive_group()
    choice.add_argument("--levels", type=int, default=0, help="the first N levels only")
    choice.add_argument("--world", type=int, default=0, help="world W alone, counting from 1")
    parser.add_argument("--budget", type=int, default=5400, help="frames a level may take")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if not os.path.exists(args.program):
        sys.exit(f"whole game: no program at {args.program} (build it first)")

    folder = tempfile.mkdtemp(prefix="clawline-whole-game-")
    data = os.path.join(folder, "data")
    report_path = os.path.join(folder, "report.json")
    start = []
    if args.levels:
        expected = args.levels
    else:
        counts = shipped_level_counts(args.program, os.path.join(folder, "check"))
        if args.world:
            if not 1 <= args.world <= len(counts):
                sys.exit(f"whole game: there is no world {args.world} (of {len(counts)})")
            expected = counts[args.world - 1]
            start = ["--level", f"{args.world}:1:1"]
        else:
            expected = sum(counts)
    command = [args.program, "--headless", "--autoplay", "--autoplay-levels", str(expected),
               "--autoplay-budget", str(args.budget), "--autoplay-report", report_path,
               "--data-dir", data, "--seed", str(args.seed), *start]
    started = time.monotonic()
    run = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    seconds = time.monotonic() - started

    failures = []
    if not os.path.exists(report_path):
        sys.exit(f"whole game: the bot wrote no report (exit {run.returncode}):\n"
                 + run.stderr[-4000:])
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    levels = report["levels"]
    for level in levels:
        if level["result"] != "won":
            failures.append(f"level {level['level']} was not finished: {json.dumps(level)}")
    won = [level for level in levels if level["result"] == "won"]
    if len(won) < expected:
        failures.append(f"{len(won)} of {expected} levels won"
                        + (f"; the run stopped: {report['stopped']}" if "stopped" in report else ""))
    if run.returncode != 0:
        failures.append(f"the program ended with {run.returncode}")
    if "runtime error:" in run.stderr or "Sanitizer" in run.stderr:
        failures.append("a sanitizer reported:\n" + run.stderr[-4000:])

    frames = [level["frames"] for level in levels]
    if frames:
        worst = max(levels, key=lambda level: level["frames"])
        print(f"whole game: {len(won)} of {expected} levels won in {seconds:.1f} s; frames a "
              f"level: mean {statistics.mean(frames):.0f}, median {statistics.median(frames):.0f}"
              f", most {worst['frames']} ({worst['level']}); attempts {report['attempts']}, "
              f"kills {report['kills']}, damage taken {report['damageTaken']}")
    print(run.stdout.strip())
    if failures:
        print("whole game FAILED:\n  " + "\n  ".join(failures) + f"\nfiles in {folder}")
        with open(os.path.join(folder, "stderr.txt"), "w") as f:
            f.write(run.stderr)
        return 1
    shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
