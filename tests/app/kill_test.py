#!/usr/bin/env python3
"""Kills the real program at random moments while it saves, and checks what it leaves behind.

Usage: kill_test.py PATH/TO/clawline [--kills N] [--seed S]

Each round starts the program headless on the same data folder, so it first reads with its own
readers whatever the last kill left. It checks through the automation protocol that the save and
the preferences were read without a complaint and that the record is one the last round saved
(saves are written behind the frame, in order, so the file may lag the replies), never a mix.
Then it drives a tight loop of saves (a skin change saves the record at once), preference writes
(the sound switch) and play (taps, frames, won levels, so the analytics log grows), and SIGKILLs
the program after a random delay. Between rounds the files are
checked as they lie: the save a whole record, the preferences a JSON object, every analytics line
a whole JSON object. Any failure names the round and the seed that reproduces it."""

import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import record_played_run as played

SAVE = "Player_v030.Data"
PREFERENCES = "Preferences.json"
ANALYTICS = "analytics.jsonl"
SKINS = 14
# The save file's keys, in the order the game writes them, with the JSON kind of each value.
RECORD = [("LaunchCount", int), ("UnlockProgress", (int, float)), ("CurrentSkin", int),
          ("UnlockedSkins", list), ("ColorsSwitched", int), ("CurrentColor", int),
          ("CurrentHealth", int), ("CurrentKills", int), ("CurrentWorld", int),
          ("TotalLevel", int), ("TotalStage", int), ("CurrentLevel", int), ("CurrentStage", int),
          ("LevelAttempt", int), ("Currency", int), ("LaunchPower", int), ("Vibrate", bool),
          ("LastLogin", str), ("InstallTime", str), ("RewardedWatched", int)]
# What the game logs when a file it reads at start-up is unusable.
READ_COMPLAINTS = ("Failed to read JSON", "[PersistentData]", "Preferences file",
                   "unreadable", "[EventLog]")
# Requests in one burst: far more than a kill window lets through, so the kill lands mid-loop.
BURST = 400


class Failure(Exception):
    pass


def check_files(folder):
    """The files as a kill left them; returns the saved skin."""
    try:
        with open(os.path.join(folder, SAVE), encoding="utf-8") as f:
            record = json.load(f)
    except (OSError, ValueError) as e:
        raise Failure(f"the save file is not a whole record: {e}")
    if list(record.keys()) != [key for key, _ in RECORD]:
        raise Failure(f"the save file's keys are not the record's: {list(record.keys())}")
    for key, kind in RECORD:
        if not isinstance(record[key], kind) or (kind is int and isinstance(record[key], bool)):
            raise Failure(f"the save file's {key} is {record[key]!r}")
    path = os.path.join(folder, PREFERENCES)
    if os.path.exists(path):
        try:
            with open(path, encoding="utf-8") as f:
                if not isinstance(json.load(f), dict):
                    raise Failure("the preferences file is not a JSON object")
        except (OSError, ValueError) as e:
            raise Failure(f"the preferences file does not parse: {e}")
    path = os.path.join(folder, ANALYTICS)
    if os.path.exists(path):
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
        if text and not text.endswith("\n"):
            raise Failure("the analytics log ends in a partial line")
        for number, line in enumerate(text.splitlines(), 1):
            try:
                if not isinstance(json.loads(line), dict):
                    raise ValueError("not an object")
            except ValueError as e:
                raise Failure(f"analytics line {number} does not parse ({e}): {line[:200]}")
    return record["CurrentSkin"]


class Child:
    def __init__(self, program, folder):
        command = [program, "--headless", "--automation", "--data-dir", folder]
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.pending = b""

    def ask(self, cmd, **fields):
        self.proc.stdin.write((json.dumps({"cmd": cmd, **fields}) + "\n").encode())
        line = self.proc.stdout.readline()
        if not line:
            raise Failure(f"the program ended before answering {cmd} (exit {self.proc.wait()})")
        return json.loads(line)

    def send(self, lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines).encode())

    def replies(self):
        """Every whole reply line the program has written so far, without waiting."""
        chunks = []
        while select.select([self.proc.stdout], [], [], 0)[0]:
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                break
            chunks.append(chunk)
        self.pending += b"".join(chunks)
        *whole, self.pending = self.pending.split(b"\n")
        return [json.loads(line) for line in whole]

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()


def burst(rng, first_skin):
    """A burst of requests and, for each, the skin it saves (None for the others)."""
    lines, skins = [], []
    skin = first_skin
    x, y = played.PRESS
    for i in range(BURST):
        roll = rng.random()
        if roll < 0.6:
            skin = (skin + 1 + rng.randrange(SKINS - 1)) % SKINS
            lines.append(json.dumps({"cmd": "skin", "index": skin}))
            skins.append(skin)
            continue
        if roll < 0.75:
            request = {"cmd": "sound", "on": rng.random() < 0.5}
        elif roll < 0.85:
            request = {"cmd": "pointer", "action": rng.choice(["down", "up"]), "x": x, "y": y}
        elif roll < 0.95:
            request = {"cmd": "step", "frames": rng.randrange(1, 4)}
        else:
            request = {"cmd": "finish", "outcome": rng.choice(["win", "win", "lose"])}
        lines.append(json.dumps(request))
        skins.append(None)
    return lines, skins


def round_trip(program, folder, rng, expected, number):
    """One start, check, loop and kill; returns the skins the save may now hold."""
    child = Child(program, folder)
    try:
        child.ask("step", frames=100)
        log = child.ask("log", tail=200)["entries"]
        complaints = [e["message"] for e in log
                      if e["type"] in ("Error", "Warning")
                      and any(c in e["message"] for c in READ_COMPLAINTS)]
        if complaints:
            raise Failure(f"the program complained reading what the kill left: {complaints}")
        skin = child.ask("player")["data"]["CurrentSkin"]
        if expected is not None and skin not in expected:
            raise Failure(f"the record holds skin {skin}, neither the old nor the new of "
                          f"{sorted(expected)}")
        lines, skins = burst(rng, skin)
        child.send(lines)
        time.sleep(rng.uniform(0.0, 0.25))
        child.kill()
        answered = child.replies()
    finally:
        if child.proc.poll() is None:
            child.kill()
    # Replies come in request order. The record is written behind the frame, in order, so the
    # file may lag the replies: it holds the round's first record or one asked for since, up to
    # the first one not yet answered, and nothing else.
    saved = [s for s in skins[:len(answered)] if s is not None]
    after = [s for s in skins[len(answered):] if s is not None]
    may_hold = {skin} | set(saved) | ({after[0]} if after else set())
    on_disk = check_files(folder)
    if on_disk not in may_hold:
        raise Failure(f"round {number}: the save holds skin {on_disk}, expected one of "
                      f"{sorted(may_hold)} ({len(answered)} requests answered)")
    return may_hold, len(saved)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="clawline-kill-")
    started = time.monotonic()
    saves = 0
    expected = None
    try:
        for number in range(1, args.kills + 1):
            try:
                expected, done = round_trip(args.program, folder, rng, expected, number)
            except Failure as e:
                print(f"kill test FAILED in round {number} (--seed {seed}): {e}")
                print(f"the files are kept in {folder}")
                return 1
            saves += done
        # One more start reads what the last kill left.
        child = Child(args.program, folder)
        skin = child.ask("player")["data"]["CurrentSkin"]
        child.ask("quit")
        child.proc.wait()
        if skin not in expected:
            print(f"kill test FAILED after the last kill (--seed {seed}): skin {skin}")
            return 1
    except Failure as e:
        print(f"kill test FAILED after the last kill (--seed {seed}): {e}")
        return 1
    shutil.rmtree(folder, ignore_errors=True)
    print(f"kill test: {args.kills} kills, {saves} saves answered before them, every file "
          f"whole and the record old or new (--seed {seed}, {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
