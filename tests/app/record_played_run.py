#!/usr/bin/env python3
"""Records the played run that the program tests replay (tests/app/played_run.rec).

Usage: record_played_run.py PATH/TO/clawline [OUTPUT]

It plays the real game headless through the automation protocol, as a player would: waits for
the menu, presses the play field to start, grabs the loose crate beside the path, throws it at a
walker, fires at the pull point to be pulled to it, then at the exit's pull point, which ends the
level and flies the claw on to the next, where it fires once more. Every shot is aimed the way a
finger aims: by dragging until the crosshair says the claw would hit what it should. The program
writes what was pressed where, frame by frame, with --record; the script then replays the file
and checks that it matches.

Run it again whenever the game's behaviour changes on purpose (a new hash is expected then), and
commit the new recording with the change. It steers by what the game reports rather than by
fixed frame counts, so it keeps working when levels or timings move a little; it stops with an
error naming the step it could not finish when they move more than that.
"""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

# The screen the recording is made for: the program's default window size.
WIDTH, HEIGHT = 540, 960
# Where a drag starts: low on the play field, clear of the menu's buttons.
PRESS = (WIDTH / 2, HEIGHT * 0.3)
# A drag across the screen's width turns the claw 100 degrees (about half that over a target).
PIXELS_PER_DEGREE = WIDTH / 100
# Each frame's drag makes up this share of the aiming error, so the aim settles instead of
# swinging past.
GAIN = 0.5
# Degrees off the target, either way, that count as aimed once the crosshair agrees.
AIMED = 1.5


def heading(vector):
    """Yaw (turning right from +z) and pitch (up) of a direction, in degrees."""
    x, y, z = vector
    return math.degrees(math.atan2(x, z)), math.degrees(math.atan2(y, math.hypot(x, z)))


def clamp(pixels, limit=30):
    return max(-limit, min(limit, pixels))


class Game:
    """One game process driven over the automation protocol."""

    def __init__(self, program, data, *args):
        self.proc = subprocess.Popen(
            [program, "--headless", "--automation", "--data-dir", data, *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            bufsize=1)
        self.pointer = PRESS

    def ask(self, cmd, **fields):
        self.proc.stdin.write(json.dumps({"cmd": cmd, **fields}) + "\n")
        self.proc.stdin.flush()
        reply = json.loads(self.proc.stdout.readline())
        if not reply["ok"]:
            raise RuntimeError(f"{cmd}: {reply['error']}")
        return reply

    def step(self, frames=1):
        return self.ask("step", frames=frames)

    def state(self):
        return self.ask("state")

    def wait_for(self, what, test, limit):
        for _ in range(limit):
            state = self.state()
            if test(state):
                return state
            self.step()
        sys.exit(f"record: gave up waiting for {what} after {limit} frames: {self.state()}")

    def press(self):
        self.pointer = PRESS
        self.ask("pointer", action="down", x=PRESS[0], y=PRESS[1])
        self.step(2)

    def move(self, dx, dy):
        x = min(max(self.pointer[0] + dx, 0), WIDTH - 1)
        y = min(max(self.pointer[1] + dy, 0), HEIGHT - 1)
        self.pointer = (x, y)
        self.ask("pointer", action="move", x=x, y=y)
        self.step()

    def release(self):
        self.ask("pointer", action="up", x=self.pointer[0], y=self.pointer[1])
        self.step()

    def node(self, path):
        return self.ask("node", path=path)

    def nearest_enemy(self):
        """The living enemy nearest the claw, wherever the scene keeps it."""
        claw = self.node("Player")["position"]
        enemies = self.ask("find", component="EnemyController")["nodes"]
        if not enemies:
            sys.exit("record: no enemy to throw at")
        return min(enemies, key=lambda n: math.dist(n["position"], claw))["path"]

    def aim(self, path, wanted, limit=120, lift=0.0):
        """Drags until the crosshair reports `wanted` with the firing point turned at the target
        (`lift` metres above its node). The press must be down already."""
        for _ in range(limit):
            # The firing point turns; the claw head (and what it holds) sets off from in front
            # of it, so that is where the line to the target starts.
            yaw, pitch = heading(self.node("Player")["forward"])
            at = self.node(path)["position"]
            at[1] += lift
            to_target = [t - c for t, c in zip(at, self.node("Player/Claw")["position"])]
            target_yaw, target_pitch = heading(to_target)
            yaw_error = (target_yaw - yaw + 180) % 360 - 180
            pitch_error = target_pitch - pitch
            if abs(yaw_error) < AIMED and abs(pitch_error) < AIMED and \
                    self.state()["raycastState"] == wanted:
                return
            # Dragging right turns right and dragging up pitches up.
            self.move(clamp(GAIN * yaw_error * PIXELS_PER_DEGREE),
                      clamp(GAIN * pitch_error * PIXELS_PER_DEGREE))
        sys.exit(f"record: could not aim at {path} ({wanted}) within {limit} frames: "
                 f"{self.state()}")

    def shoot(self, path, wanted, settled, wake=False, lift=0.0):
        """One aimed shot: press, aim, release, then wait until the claw is done. With wake, the
        level is still asleep, and the press's first drag is what starts it."""
        if not wake:
            self.wait_for("the claw to be ready", lambda s: s["playerState"] == "Aiming", 300)
        self.press()
        if wake:
            for _ in range(30):
                if self.state()["playerState"] == "Aiming":
                    break
                self.move(0, 2)
            else:
                sys.exit(f"record: the first drag did not start the level: {self.state()}")
        self.aim(path, wanted, lift=lift)
        self.release()
        done = self.wait_for(f"the shot at {path}", settled, 300)
        print(f"frame {done['frame']}: shot at {path} ({wanted})")
        return done

    def quit(self):
        self.ask("quit")
        rest = self.proc.stdout.read()
        self.proc.wait()
        return rest.strip().splitlines()[-1]


def play(game):
    level = "Stage First Steps/Level 0"
    game.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
    game.step(30)
    game.press()
    game.release()
    game.wait_for("play to start", lambda s: s.get("levelState") == "Started", 120)

    # The crate beside the path: out, grab, home holding it; then thrown at the nearer walker.
    game.shoot(f"{level}/Grabbable", "Grab", lambda s: s["raycastState"] == "Launch")
    game.shoot(game.nearest_enemy(), "Launch",
               lambda s: s["playerState"] == "Aiming" and s["raycastState"] != "Launch", lift=1)
    game.step(60)
    # The pull point, then the exit's: the second pull ends the level and flies on.
    game.shoot(f"{level}/PullPoint", "Pull", lambda s: s["playerState"] == "Aiming")
    game.shoot(f"{level}/Exit/Pull", "Pull", lambda s: s["playerState"] == "Exit")
    # The next level sleeps until its first drag; one shot there.
    game.wait_for("the flight to the next level", lambda s: s["playerState"] == "Inactive", 600)
    game.step(60)
    game.shoot("Stage First Steps/Level 1/PullPoint", "Pull",
               lambda s: s["playerState"] == "Aiming", wake=True)
    game.step(60)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "played_run.rec")
    folder = tempfile.mkdtemp(prefix="clawline-record-")
    try:
        # Recording and replay each start from a fresh save, as the test's replay does.
        game = Game(program, os.path.join(folder, "record"), "--width", str(WIDTH), "--height",
                    str(HEIGHT), "--record", out, "--state-hash")
        play(game)
        recorded = game.quit()
        replay = subprocess.run([program, "--headless", "--data-dir",
                                 os.path.join(folder, "replay"), "--replay", out, "--state-hash"],
                                capture_output=True, text=True)
        if replay.returncode != 0 or replay.stdout.strip() != recorded:
            sys.exit(f"record: the new recording does not replay to {recorded}:\n{replay.stderr}")
        with open(os.path.join(folder, "replay", "Player_v030.Data")) as f:
            record = json.load(f)
    finally:
        shutil.rmtree(folder, True)
    # What the program tests check the replay's save for: the throw killed, the level was won.
    outcome = (record["CurrentKills"], record["CurrentLevel"], record["TotalLevel"])
    if outcome != (1, 1, 2):
        sys.exit(f"record: the run did not go to plan (kills, level, total level = {outcome}, "
                 "not (1, 1, 2)); the first level has changed, so change the plan with it")
    with open(out) as f:
        frames = sum(1 for line in f if line.startswith('{"d"'))
    print(f"{out}: {frames} frames, {recorded}")


if __name__ == "__main__":
    main()
