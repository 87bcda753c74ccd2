#!/usr/bin/env python3
"""A seeded stream of random pointer events through the real program, headless.

Usage: monkey.py PATH/TO/clawline [--events N] [--seed S]

Taps, drags, long holds, presses on the buttons on screen and presses that start on a button
and are let go off it, focus losses and returns, all through the automation protocol, with now
and then a level ended at once so every state and view comes round. The same seed gives the
same stream of requests, so `make monkey SEED=S` replays a run that went wrong. The run fails
on the first crash, failed assertion, sanitizer report or exception, naming the seed and the
event count; at the end it prints the views and states it went through."""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 540, 960
# Lines on stderr that mean the run went wrong even if the program lives on.
FAULTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
          "AddressSanitizer", "UndefinedBehaviorSanitizer", "Assert")
# How often (in gestures) the buttons on screen are looked up again.
LOOK_EVERY = 4


class Fault(Exception):
    pass


class Program:
    def __init__(self, program, folder, log_path, seed):
        self.log = open(log_path, "w")
        # The game gets the seed too: headless frames are fixed, so the whole run repeats.
        command = [program, "--headless", "--automation", "--data-dir", folder,
                   "--seed", str(seed)]
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log, text=True, bufsize=1)

    def batch(self, requests):
        """Sends the requests together, then reads one reply for each."""
        self.proc.stdin.write("".join(json.dumps(r) + "\n" for r in requests))
        self.proc.stdin.flush()
        replies = []
        for request in requests:
            line = self.proc.stdout.readline()
            if not line:
                raise Fault(f"the program ended (exit {self.proc.wait()}) during {request}")
            replies.append(json.loads(line))
        return replies

    def ask(self, cmd, **fields):
        return self.batch([{"cmd": cmd, **fields}])[0]


def point(rng):
    return [round(rng.uniform(0, WIDTH), 1), round(rng.uniform(0, HEIGHT), 1)]


def pointer(action, at):
    return {"cmd": "pointer", "action": action, "x": at[0], "y": at[1]}


def step(frames=1):
    return {"cmd": "step", "frames": frames}


def gesture(rng, buttons):
    """One gesture as requests, and how many pointer or focus events it holds."""
    roll = rng.random()
    if buttons and roll < 0.35:
        # A press on a button: released on it (a click), or dragged off it first.
        at = rng.choice(buttons)
        if rng.random() < 0.7:
            return [pointer("down", at), step(rng.randrange(1, 4)), pointer("up", at), step()], 2
        off = point(rng)
        return [pointer("down", at), step(), pointer("move", off), step(), pointer("up", off),
                step()], 3
    if roll < 0.55:
        at = point(rng)
        return [pointer("down", at), step(), pointer("up", at), step()], 2
    if roll < 0.85:
        # A drag: a few moves a frame, as a fast finger gives.
        at = point(rng)
        requests, events = [pointer("down", at), step()], 1
        for _ in range(rng.randrange(1, 6)):
            for _ in range(rng.randrange(1, 5)):
                at = [min(max(at[0] + rng.gauss(0, 40), -20), WIDTH + 20),
                      min(max(at[1] + rng.gauss(0, 40), -20), HEIGHT + 20)]
                requests.append(pointer("move", [round(at[0], 1), round(at[1], 1)]))
                events += 1
            requests.append(step())
        requests += [pointer("up", [round(at[0], 1), round(at[1], 1)]), step()]
        return requests, events + 1
    if roll < 0.88:
        at = point(rng)
        return [pointer("down", at), step(rng.randrange(30, 90)), pointer("up", at), step()], 2
    if roll < 0.95:
        return [{"cmd": "focus", "focused": False}, step(rng.randrange(1, 30)),
                {"cmd": "focus", "focused": True}, step()], 2
    # Now and then the level ends at once, so the end, retry and offer views come round; while
    # an ad is up it is watched or closed; both are refused harmlessly when out of place.
    pick = rng.random()
    if pick < 0.5:
        outcome = rng.choice(["win", "lose"])
        return [{"cmd": "finish", "outcome": outcome}, step(rng.randrange(1, 60))], 0
    return [{"cmd": rng.choice(["adComplete", "adClose"])}, step()], 0


def visible_buttons(game):
    nodes = game.ask("find", component="Button").get("nodes", [])
    spots = []
    for node in nodes:
        screen = node.get("screen")
        if screen and 0 <= screen[0] <= WIDTH and 0 <= screen[1] <= HEIGHT:
            spots.append([round(screen[0], 1), round(screen[1], 1)])
    return spots


def faults_in(path):
    with open(path, errors="replace") as f:
        return [line.rstrip() for line in f if any(mark in line for mark in FAULTS)]


def run(program, events, seed, folder):
    rng = random.Random(seed)
    log_path = os.path.join(folder, "stderr.txt")
    game = Program(program, os.path.join(folder, "data"), log_path, seed)
    sent, gestures, frames = 0, 0, 0
    views, states = set(), set()
    buttons = []
    started = time.monotonic()
    try:
        game.ask("step", frames=120)
        while sent < events:
            if gestures % LOOK_EVERY == 0:
                buttons = visible_buttons(game)
                state = game.ask("state")
                states.add(f"{state.get('scene')}/{state.get('appState')}/{state.get('levelState')}")
                views.update(v["view"] for v in state.get("openViews") or [])
            requests, count = gesture(rng, buttons)
            for reply, request in zip(game.batch(requests), requests):
                if request["cmd"] in ("pointer", "focus", "step") and not reply.get("ok"):
                    raise Fault(f"{request} was refused: {reply.get('error')}")
                if request["cmd"] == "step":
                    frames += request["frames"]
            sent += count
            gestures += 1
        game.ask("quit")
        code = game.proc.wait(timeout=120)
    except (Fault, OSError, ValueError) as e:
        code = game.proc.poll()
        if code is None:
            game.proc.kill()
            game.proc.wait()
        return False, f"{e} after {sent} events", faults_in(log_path)
    finally:
        game.log.close()
    found = faults_in(log_path)
    if code != 0 or found:
        return False, f"exit {code} after {sent} events", found
    took = time.monotonic() - started
    return True, (f"{sent} events in {gestures} gestures, {frames} frames, {took:.0f} s; "
                  f"views {sorted(views)}; states {sorted(states)}"), []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--events", type=int, default=1_000_000)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    folder = tempfile.mkdtemp(prefix="clawline-monkey-")
    ok, summary, found = run(args.program, args.events, seed, folder)
    if ok:
        shutil.rmtree(folder, ignore_errors=True)
        print(f"monkey (--seed {seed}): {summary}")
        return 0
    print(f"monkey FAILED (--seed {seed}): {summary}; the run's files are in {folder}")
    for line in found[:40]:
        print("  " + line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
