#!/usr/bin/env python3
"""Plays many stages in one process of the sanitizer build and watches its memory.

Usage: soak.py PATH/TO/clawline [--stages N] [--growth PERCENT]

The autoplay bot plays (clawline --headless --autoplay) from a fresh data folder. Every stage the
game completes moves the save file's TotalStage on; at each the program's resident memory is read
from /proc. The run passes when the program ends cleanly after N stages, LeakSanitizer reports
nothing at exit, and the resident memory at the last stage is within PERCENT of that once the
game has been played through once (every stage of the catalogue; so nothing piles up per
stage). Until then the heap grows in steps, each time a stage bigger than any before is built
(the allocator keeps its high-water mark); the growth from the first stage is printed too.
AddressSanitizer holds freed memory back in a quarantine until it is full; the run keeps it
small, so it is full within the first stage and not mistaken for growth."""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SAVE = "Player_v030.Data"
# Levels asked of the bot per stage: more than any stage holds, so the run ends on the stage
# count, not the bot's level count.
LEVELS_PER_STAGE = 8
POLL_SECONDS = 0.2


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def total_stage(folder):
    try:
        with open(os.path.join(folder, SAVE), encoding="utf-8") as f:
            return json.load(f).get("TotalStage")
    except (OSError, ValueError):
        return None  # between a save's rename and the next read, or mid-start


def stages_in_the_game():
    """Stages of the shipped catalogue: one pass through the game."""
    levels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                          "levels")
    with open(os.path.join(levels, "catalogue.json"), encoding="utf-8") as f:
        worlds = json.load(f)["Worlds"]
    total = 0
    for name in worlds:
        with open(os.path.join(levels, name), encoding="utf-8") as f:
            total += len(json.load(f)["Stages"])
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--stages", type=int, default=100)
    parser.add_argument("--growth", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--baseline", type=int, default=0,
                        help="the stage the growth is measured from (default: one pass through "
                             "the game, or the first stage when the run is shorter)")
    args = parser.parse_args()
    baseline = args.baseline or stages_in_the_game()
    if baseline >= args.stages:
        baseline = 1
    usage = subprocess.run([args.program, "--help"], capture_output=True, text=True).stdout
    if "--autoplay" not in usage:
        print(f"soak: {args.program} has no autoplay bot (--autoplay); nothing to play with")
        return 77
    folder = tempfile.mkdtemp(prefix="clawline-soak-")
    data = os.path.join(folder, "data")
    stderr_path = os.path.join(folder, "stderr.txt")
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8"
    command = [args.program, "--headless", "--autoplay", "--autoplay-levels",
               str(args.stages * LEVELS_PER_STAGE), "--data-dir", data, "--seed", str(args.seed)]
    started = time.monotonic()
    with open(stderr_path, "w") as stderr:
        proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=stderr, env=env)
        samples = []  # (stage, rss KiB, seconds)
        last = 0
        while proc.poll() is None:
            stage = total_stage(data)
            if stage is not None and stage > last:
                rss = rss_kib(proc.pid)
                if rss is not None:
                    samples.append((stage, rss, time.monotonic() - started))
                    print(f"stage {stage}: RSS {rss / 1024:.1f} MiB at "
                          f"{samples[-1][2]:.0f} s", flush=True)
                last = stage
                if stage >= args.stages:
                    # Ends the run as Ctrl-C does: the program closes down, and LSan reports.
                    proc.send_signal(signal.SIGINT)
                    break
            time.sleep(POLL_SECONDS)
        code = proc.wait()
    with open(stderr_path, errors="replace") as f:
        log = f.read()
    leaks = "LeakSanitizer" in log or "AddressSanitizer" in log or "runtime error:" in log
    failures = []
    # 1 is the bot's own verdict on a run cut short of the levels it was asked for.
    if code not in (0, 1, 130):
        failures.append(f"the program ended with {code}")
    if leaks:
        failures.append("a sanitizer reported (see " + stderr_path + ")")
    if last < args.stages:
        failures.append(f"only {last} stages were completed")
    if len(samples) >= 2:
        first, final = samples[0][1], samples[-1][1]
        base = next((s for s in samples if s[0] >= baseline), samples[0])
        growth = 100.0 * (final - base[1]) / base[1]
        print(f"soak: {last} stages in {samples[-1][2]:.0f} s; RSS after stage {samples[0][0]} "
              f"{first / 1024:.1f} MiB ({100.0 * (final - first) / first:+.2f} % to the last), "
              f"after stage {base[0]} {base[1] / 1024:.1f} MiB, after stage {samples[-1][0]} "
              f"{final / 1024:.1f} MiB ({growth:+.2f} % since stage {base[0]}); "
              f"peak {max(s[1] for s in samples) / 1024:.1f} MiB")
        if growth > args.growth:
            failures.append(f"RSS grew {growth:.2f} % since stage {base[0]}, more than "
                            f"{args.growth} %")
    if failures:
        print("soak FAILED: " + "; ".join(failures) + f"; files in {folder}")
        return 1
    shutil.rmtree(folder, ignore_errors=True)
    print("soak: no sanitizer report, memory flat")
    return 0


if __name__ == "__main__":
    sys.exit(main())
