#!/usr/bin/env python3
"""The real program end to end: the automation protocol over its stdin and stdout, and runs
recorded headless and replayed headless and in a window under a virtual display.

Usage: program_tests.py PATH/TO/clawline [unittest names...]
Exits with 77 when every test that ran was skipped (CTest's SKIP_RETURN_CODE)."""

import array
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import record_played_run as played

PROGRAM = ""
HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED_ASSETS = os.path.join(HERE, "..", "..", "assets")
ANALYTICS_REPORT = os.path.join(HERE, "..", "..", "scripts", "analytics-report")
# A run of the game played through its first level and into the second, kept to catch any
# change to what the game does with the same input.
PLAYED_RUN = os.path.join(HERE, "played_run.rec")
ISO_UTC = r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$"
ECHO = "[analytics.jsonl] "
HASH_LINE = re.compile(r"^state-hash ([0-9a-f]{16})$")
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
# Written out in full so the windowed runs step exactly as the headless ones do.
DELTA = "0.016666668"


def request(cmd, **fields):
    return json.dumps({"cmd": cmd, **fields})


def drag_requests():
    """Half a second of stillness, a 20-frame drag, a release, then still frames up to 120."""
    lines = [request("step", frames=30), request("pointer", action="down", x=270, y=300)]
    for i in range(1, 21):
        lines.append(request("pointer", action="move", x=270 + 5 * i, y=300 - 3 * i))
        lines.append(request("step", frames=1))
    lines.append(request("pointer", action="up", x=370, y=240))
    lines.append(request("step", frames=70))
    lines.append(request("quit"))
    return lines


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="clawline-program-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def run_program(self, *args, lines=None, window=False, game=False, data="data", timeout=180):
        # The renderer's test scene unless a test asks for the game itself.
        scene = [] if game else ["--test-scene"]
        command = [PROGRAM, "--data-dir", self.path(data), *scene, *args]
        env = dict(os.environ)
        if window:
            command = XVFB + command
            # Mesa and SDL keep a few allocations until exit that LeakSanitizer would report.
            env["ASAN_OPTIONS"] = "detect_leaks=0"
        text = None if lines is None else "".join(line + "\n" for line in lines)
        stdin = subprocess.DEVNULL if text is None else None
        run = subprocess.run(command, input=text, stdin=stdin, capture_output=True, text=True,
                             timeout=timeout, env=env)
        if window and run.returncode != 0 and ("cannot open the window" in run.stderr or
                                               "Xvfb failed" in run.stderr):
            self.skipTest("no virtual display could be had:\n" + run.stderr)
        return run

    def hash_of(self, run):
        """The state hash, which must be the last line of stdout."""
        out = run.stdout.splitlines()
        self.assertTrue(out, "nothing on stdout; stderr:\n" + run.stderr)
        match = HASH_LINE.match(out[-1])
        self.assertIsNotNone(match, f"last line {out[-1]!r} is not the state hash")
        return match.group(1)

    def end_of_stage(self, outcome, after, **save):
        """Plays into the last level of the first stage from a save (with `save`'s fields over
        it), ends it with `outcome` and sends `after`; the states and the nodes found from the
        end on, and the saved record last."""
        os.makedirs(self.path("data"))
        with open(os.path.join(self.path("data"), "Player_v030.Data"), "w") as f:
            json.dump({"CurrentLevel": 3, "TotalLevel": 11, "TotalStage": 2, "CurrentKills": 7,
                       "CurrentHealth": 3, "LaunchCount": 2, "UnlockedSkins": [0], **save}, f)
        lines = [*START_PLAY, request("finish", outcome=outcome),
                 request("step", frames=2), request("state"), *after, request("player"),
                 request("quit")]
        run = self.run_program("--headless", "--automation", "--ads",
                               "consent=DoesNotApply,interstitial=1,rewarded=1,closeAfter=1",
                               lines=lines,
                               game=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        replies = [json.loads(line) for line in run.stdout.splitlines()]
        for reply in replies:
            self.assertTrue(reply["ok"], reply)
        return [reply for reply in replies[7:] if {"openViews", "nodes", "data"} & reply.keys()]

    def view(self, state, name):
        views = {v["view"]: v["texts"] for v in state["openViews"]}
        self.assertIn(name, views, state["openViews"])
        return views[name]

    def record_drag(self, recording):
        run = self.run_program("--headless", "--automation", "--fixed-delta", DELTA, "--record",
                               recording, "--state-hash", lines=drag_requests())
        self.assertEqual(run.returncode, 0, run.stderr)
        return self.hash_of(run)


# From the start of the program, or a reload, through the menu into play.
START_PLAY = [request("step", frames=400), request("pointer", action="down", x=270, y=500),
              request("step", frames=20), request("pointer", action="up", x=270, y=500),
              request("step", frames=10)]


class HeadlessProgram(ProgramTest):
    def test_every_request_gets_one_reply_line_and_stdout_holds_nothing_else(self):
        lines = [
            request("step", frames=3, id=1),
            request("state"),
            request("find", name="Exit"),
            "this is not json",
            request("node", path="No/Such/Node"),
            request("click", path="Exit", id="c"),
            request("step", frames=2),
            request("state"),
            request("screenshot", file=self.path("shot.png")),
            request("quit"),
            request("step", frames=1),  # after quit: no reply, no frames
        ]
        run = self.run_program("--headless", "--automation", "--state-hash", lines=lines)
        self.assertEqual(run.returncode, 0, run.stderr)
        out = run.stdout.splitlines()
        self.assertEqual(len(out), 11, "one line per request up to quit, then the hash:\n" +
                         run.stdout)
        self.assertIsNotNone(HASH_LINE.match(out[-1]), out[-1])
        replies = [json.loads(line) for line in out[:-1]]
        for reply in replies:
            self.assertEqual(next(iter(reply)), "ok", reply)
        step, state, find, malformed, missing, click, step2, state2, shot, quit_ = replies

        self.assertEqual((step["ok"], step["id"], step["frame"]), (True, 1, 3))
        self.assertEqual((state["scene"], state["frame"]), ("TestScene", 3))
        self.assertTrue(find["ok"])
        self.assertEqual([n["path"] for n in find["nodes"]], ["Exit"])
        self.assertFalse(malformed["ok"])
        self.assertIn("error", malformed)
        self.assertFalse(missing["ok"])
        self.assertIn("No/Such/Node", missing["error"])
        # The click goes where the camera shows the node, and reaches the engine's pointer.
        self.assertTrue(click["ok"], click)
        self.assertEqual(click["id"], "c")
        exit_screen = find["nodes"][0]["screen"]
        self.assertAlmostEqual(click["x"], exit_screen[0], places=3)
        self.assertAlmostEqual(click["y"], exit_screen[1], places=3)
        self.assertEqual(step2["frame"], 5)
        pointer = state2["pointer"]
        self.assertFalse(pointer["held"])
        self.assertAlmostEqual(pointer["x"], click["x"], places=3)
        self.assertAlmostEqual(pointer["y"], click["y"], places=3)
        self.assertFalse(shot["ok"], "headless has nothing to take a screenshot of")
        self.assertEqual(quit_, {"ok": True})
        self.assertNotIn("headless:", run.stdout)

    def test_the_game_starts_in_the_loading_scene_and_a_touch_starts_play(self):
        lines = [
            request("step", frames=1),
            request("state"),
            request("step", frames=400),  # warm-up, game scene, the boss introduction
            request("state"),
            request("pointer", action="down", x=270, y=500),
            request("step", frames=20),
            request("state"),
            request("skin", index=8),
            request("skin", index=14),
            request("player"),
            request("quit"),
        ]
        run = self.run_program("--headless", "--automation", lines=lines, game=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        replies = [json.loads(line) for line in run.stdout.splitlines()]
        _, loading, _, menu, _, _, playing, skin, bad_skin, player, _ = replies
        self.assertEqual(skin, {"ok": True, "skin": 8})
        self.assertFalse(bad_skin["ok"])
        self.assertEqual(player["data"]["CurrentSkin"], 8, "the swap is saved")
        self.assertEqual(loading["scene"], "Loading")
        self.assertEqual((menu["scene"], menu["appState"], menu["levelState"]),
                         ("Game", "MenuState", "Waiting"))
        self.assertEqual((playing["appState"], playing["levelState"]), ("GameState", "Started"))
        self.assertEqual([v["view"] for v in menu["openViews"]], ["UIViewTop", "UIViewMenu"])
        self.assertEqual([v["view"] for v in playing["openViews"]], ["UIViewTop", "UIViewGame"])
        top, menu_view = menu["openViews"]
        self.assertEqual(top["texts"], ["LEVEL 1", "0"], "stage number and balance")
        self.assertIn("TAP TO PLAY", menu_view["texts"])
        self.assertIn("DRAG TO AIM", playing["openViews"][1]["texts"], "the first level's hint")
        self.assertEqual((menu["currency"], playing["currency"]), (0, 0))
        self.assertEqual(menu["haptics"], [])
        self.assertEqual(playing["haptics"], ["MediumImpact"], "the tap that started the level")
        self.assertEqual(player["data"]["LaunchCount"], 1)
        self.assertEqual(player["data"]["TotalLevel"], 1)

    def test_the_played_run_reaches_analytics_jsonl_the_echo_and_the_report(self):
        # The kept run wins the first level and starts the second.
        run = self.run_program("--headless", "--replay", PLAYED_RUN, "--analytics-log", "-",
                               game=True)
        self.assertEqual(run.returncode, 0, run.stderr[-3000:])
        with open(self.path(os.path.join("data", "analytics.jsonl")), encoding="utf-8") as f:
            events = [json.loads(line) for line in f]
        levels = [(e["event"], e["params"]) for e in events if e["event"].startswith("Level")]
        mission = {"missionType": "Level", "missionName": "Level"}
        self.assertEqual(levels, [
            ("LevelStart", {"levelNum": 1, "attemptNum": 0, **mission}),
            ("LevelComplete", {"level": 1, "attemptNum": 0, **mission}),
            ("LevelStart", {"levelNum": 2, "attemptNum": 0, **mission}),
        ])
        self.assertEqual([e["seq"] for e in events], list(range(1, len(events) + 1)))
        self.assertEqual(len({e["session"] for e in events}), 1)
        echoed = [json.loads(line[len(ECHO):]) for line in run.stderr.splitlines()
                  if line.startswith(ECHO)]
        self.assertEqual(echoed, events, "--analytics-log - echoes exactly what is written")
        with open(self.path(os.path.join("data", "Player_v030.Data")), encoding="utf-8") as f:
            record = json.load(f)
        self.assertRegex(record["InstallTime"], ISO_UTC)
        self.assertRegex(record["LastLogin"], ISO_UTC)

        report = subprocess.run([sys.executable, ANALYTICS_REPORT, self.path("data")],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(report.returncode, 0, report.stderr)
        rows = [line.split() for line in report.stdout.splitlines()]
        self.assertIn(["1", "1", "1", "0", "0", "0.0%"], rows, report.stdout)
        self.assertIn(["2", "1", "0", "0", "0", "0.0%"], rows, report.stdout)

    def test_the_first_levels_walkers_come_on_and_punch_a_claw_that_waits(self):
        lines = [
            request("step", frames=400),
            request("pointer", action="down", x=270, y=500),  # held: the claw never fires
            request("step", frames=10),
            request("state"),
            request("step", frames=540),
            request("state"),
            request("quit"),
        ]
        run = self.run_program("--headless", "--automation", lines=lines, game=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        replies = [json.loads(line) for line in run.stdout.splitlines()]
        start, later = replies[3], replies[5]
        self.assertEqual([e["kind"] for e in start["enemies"]], ["Walker", "Walker"])
        self.assertEqual([e["name"] for e in start["enemies"]], ["Walker 1", "Walker 2"])
        for e in start["enemies"]:
            self.assertEqual((e["CurrentState"], e["face"], e["IsDead"], e["Deactivated"]),
                             ("MoveForward", "Angry", False, False), e)
            self.assertEqual((e["Health"], e["MaxHealth"]), (0, 0))
            self.assertIsNotNone(e["screen"], "in front of the camera")
        for before, after in zip(start["enemies"], later["enemies"]):
            self.assertLess(after["position"][2], before["position"][2] - 4, "walked up")
        self.assertEqual(start["health"], 3)
        self.assertLess(later["health"], 3, "and punched the claw")

    def test_a_recorded_game_replays_from_a_fresh_save_to_its_hash(self):
        recording = self.path("game.rec")
        lines = [request("step", frames=420), request("pointer", action="down", x=270, y=300),
                 request("step", frames=20)]
        for i in range(1, 11):
            lines += [request("pointer", action="move", x=270 + 4 * i, y=300 + 2 * i),
                      request("step", frames=1)]
        lines += [request("pointer", action="up", x=310, y=320), request("step", frames=120),
                  request("quit")]
        played = self.run_program("--headless", "--automation", "--record", recording,
                                  "--state-hash", lines=lines, game=True, data="first")
        self.assertEqual(played.returncode, 0, played.stderr)
        replay = self.run_program("--headless", "--replay", recording, "--state-hash", game=True,
                                  data="second")
        self.assertEqual(replay.returncode, 0, replay.stderr)
        self.assertEqual(self.hash_of(replay), self.hash_of(played))

    def test_the_kept_played_run_replays_as_recorded(self):
        with open(PLAYED_RUN) as f:
            rows = [json.loads(line) for line in f]
        end = rows[-1]
        self.assertTrue(end.get("end"), "the kept recording ends cleanly")
        replay = self.run_program("--headless", "--replay", PLAYED_RUN, "--state-hash", game=True)
        if replay.returncode == 1:
            self.fail("the game no longer plays the kept run as it was recorded. If that change "
                      "is meant, record it again and commit the new file: python3 "
                      "tests/app/record_played_run.py build/ci/app/clawline\n" +
                      replay.stderr[-3000:])
        self.assertEqual(replay.returncode, 0, replay.stderr[-3000:])
        self.assertIn(f"replay of {end['frames']} frames matches the recording", replay.stderr)
        self.assertEqual(self.hash_of(replay), end["h"])
        # The throw killed and the first level was won, so the checks above covered real play.
        with open(self.path("data/Player_v030.Data")) as f:
            record = json.load(f)
        self.assertEqual((record["CurrentKills"], record["CurrentLevel"], record["TotalLevel"]),
                         (1, 1, 2))

    def test_a_won_stage_pays_the_meter_multiplies_and_continue_starts_the_next(self):
        after = [request("step", frames=400), request("state"),
                 request("click", path="UI/UIViewEnd/SafeArea/CoinRVButton"),
                 request("step", frames=200), request("state"),
                 request("click", path="UI/UIViewEnd/SafeArea/ContinueButton"),
                 request("step", frames=300), request("state")]
        won, meter, paid, next_stage, player = self.end_of_stage("win", after)
        self.assertEqual(won["currency"], 74, "paid as the view opens, before it fades in")
        texts = self.view(meter, "UIViewEnd")
        self.assertIn("PERFECT!", texts)
        self.assertIn("+74  <sprite=0>", texts, "(7 kills + 3 stages) x 5 + 12 levels x 2")
        self.assertIn("<sprite=0> 74", texts, "continue with the plain coins")
        self.assertNotIn("UIViewTop", [v["view"] for v in meter["openViews"]])
        factor = paid["currency"] // 74
        self.assertEqual(paid["currency"], 74 * factor, "the video paid the meter's factor")
        self.assertIn(factor, (2, 3, 4, 5))
        self.assertIn(f"+{paid['currency']}  <sprite=0>", self.view(paid, "UIViewEnd"))
        self.assertIn("CONTINUE", self.view(paid, "UIViewEnd"))
        self.assertEqual((next_stage["appState"], next_stage["currency"]),
                         ("MenuState", paid["currency"]))
        self.assertEqual(self.view(next_stage, "UIViewTop")[0], "LEVEL 4")
        self.assertEqual((player["data"]["CurrentLevel"], player["data"]["CurrentKills"]), (0, 0))

    def test_a_lost_level_offers_the_retry_then_shows_the_loss_and_starts_the_stage_again(self):
        after = [request("step", frames=200), request("state"),
                 request("step", frames=400), request("state"),
                 request("click", path="UI/UIViewEnd/SafeArea/ContinueButton"),
                 request("step", frames=300), request("state")]
        retry, _, lost, again, player = self.end_of_stage("lose", after)
        self.assertEqual(self.view(retry, "UIViewRetry")[:2], ["RETRY?", "5"])
        self.assertNotIn("UIViewEnd", [v["view"] for v in retry["openViews"]])
        self.assertEqual(self.view(lost, "UIViewEnd"), ["0", "YOU DIED", "CONTINUE"])
        self.assertEqual(again["appState"], "MenuState")
        self.assertEqual((player["data"]["CurrentLevel"], player["data"]["TotalLevel"]), (0, 8))
        self.assertEqual(player["data"]["LevelAttempt"], 1)

    def test_closing_the_input_ends_the_run_like_quit(self):
        run = self.run_program("--headless", "--automation", "--state-hash",
                               lines=[request("step", frames=2)])
        self.assertEqual(run.returncode, 0, run.stderr)
        out = run.stdout.splitlines()
        self.assertEqual(len(out), 2, run.stdout)
        self.assertEqual(json.loads(out[0])["frame"], 2)
        self.assertIsNotNone(HASH_LINE.match(out[1]))

    def test_a_recorded_run_replays_to_its_hash_and_a_changed_one_fails(self):
        recording = self.path("run.jsonl")
        recorded = self.record_drag(recording)
        with open(recording) as f:
            rows = [json.loads(line) for line in f]
        self.assertTrue(any("p" in row for row in rows), "the drag is in the recording")
        self.assertEqual(rows[-1]["frames"], 120)
        # The drag shows in the hash, so a replay that lost the input could not match it.
        still = self.run_program("--headless", "--frames", "120", "--fixed-delta", DELTA,
                                 "--state-hash")
        self.assertNotEqual(self.hash_of(still), recorded)

        replay = self.run_program("--headless", "--replay", recording, "--state-hash")
        self.assertEqual(replay.returncode, 0, replay.stderr)
        self.assertEqual(self.hash_of(replay), recorded)
        self.assertIn("matches the recording", replay.stderr)

        # One frame a little longer: the run parts from the recording, and the exit says so.
        changed = self.path("changed.jsonl")
        first_frame = next(i for i, row in enumerate(rows) if "d" in row)
        rows[first_frame]["d"] = 0.02
        with open(changed, "w") as f:
            f.writelines(json.dumps(row) + "\n" for row in rows)
        diverged = self.run_program("--headless", "--replay", changed, "--state-hash")
        self.assertEqual(diverged.returncode, 1, diverged.stderr)
        self.assertIn("replay diverged by frame", diverged.stderr)
        self.assertNotEqual(self.hash_of(diverged), recorded)

    def test_a_recording_that_cannot_be_read_stops_the_program_before_it_runs(self):
        bad = self.path("bad.jsonl")
        with open(bad, "w") as f:
            f.write('{"format":"something-else"}\n')
        run = self.run_program("--headless", "--replay", bad, "--state-hash")
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertEqual(run.stdout, "")
        self.assertIn("bad.jsonl:1", run.stderr)


    def test_requests_the_parser_must_not_take_as_they_come_are_answered_as_malformed(self):
        deep = "[" * 5000 + "]" * 5000
        lines = [
            '{"cmd":"state","id":' + deep + '}',
            '{"id":7,"cmd":"pointer","action":"down","x":1e309,"y":0}',
            request("step", frames=2, id=8),
            request("quit"),
        ]
        run = self.run_program("--headless", "--automation", lines=lines, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        nested, overflow, step, quit_ = (json.loads(line) for line in run.stdout.splitlines())
        self.assertEqual(nested, {"ok": False, "error": "malformed JSON: the request nests 5001 "
                                  "levels deep, more than 32"})
        self.assertEqual(overflow, {"ok": False, "id": 7, "error": "malformed JSON: number "
                                    "overflow parsing '1e309'"})
        self.assertEqual((step["ok"], step["id"], step["frame"]), (True, 8, 2))
        self.assertEqual(quit_, {"ok": True})

    def test_a_recording_that_is_nested_deep_or_no_file_stops_the_program_before_it_runs(self):
        deep = self.path("deep.rec")
        with open(deep, "w") as f:
            f.write('{"format":"clawline-input","version":1,"seed":1,"meta":' +
                    "[" * 100000 + "]" * 100000 + "}\n")
        fifo = self.path("fifo.rec")
        os.mkfifo(fifo)
        endless = self.path("endless.rec")
        os.symlink("/dev/zero", endless)
        for file, error in [(deep, "deep.rec:1: the line nests 100001 levels deep, more than 32"),
                            (fifo, "fifo.rec: the file is not a regular file"),
                            (endless, "endless.rec: the file is not a regular file")]:
            with self.subTest(file=os.path.basename(file)):
                run = self.run_program("--headless", "--replay", file, "--state-hash", timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr[-2000:])
                self.assertEqual(run.stdout, "")
                self.assertIn(error, run.stderr)

    def test_data_files_that_are_pipes_are_logged_and_the_game_plays_on(self):
        assets = self.path("assets")
        shutil.copytree(SHIPPED_ASSETS, assets)
        for name in ["levels/rooftops.json", "strings/strings.tsv"]:
            os.remove(os.path.join(assets, name))
            os.mkfifo(os.path.join(assets, name))
        data = self.path("data")
        os.makedirs(data)
        save = os.path.join(data, "Player_v030.Data")
        os.mkfifo(save)
        run = self.run_program("--headless", "--frames", "200", "--assets", assets, game=True,
                               timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        self.assertIn("Failed to read JSON at filePath: " + save, run.stderr)
        self.assertIn("rooftops.json: /: the file is not a regular file", run.stderr)
        self.assertIn("strings.tsv cannot be used (the file is not a regular file)", run.stderr)
        with open(save) as f:
            self.assertEqual(json.load(f)["LaunchCount"], 1, "a fresh record took the pipe's place")

        validate = self.run_program("--validate-levels", "--assets", assets, timeout=60)
        self.assertEqual(validate.returncode, 1, validate.stdout + validate.stderr)
        self.assertIn("rooftops.json: /: the file is not a regular file", validate.stdout)

    def test_level_validation_reads_the_assets_folder_given_and_fails_on_a_problem(self):
        good = self.run_program("--validate-levels", "--assets", SHIPPED_ASSETS)
        self.assertEqual(good.returncode, 0, good.stdout + good.stderr)
        self.assertIn("0 problems", good.stdout)

        levels = self.path("assets/levels")
        os.makedirs(levels)
        with open(os.path.join(levels, "catalogue.json"), "w") as f:
            f.write('{"Worlds": ["gone.json"]}\n')
        bad = self.run_program("--validate-levels", "--assets", self.path("assets"))
        self.assertEqual(bad.returncode, 1, bad.stdout + bad.stderr)
        self.assertIn("gone.json", bad.stdout)


class OffersProgram(ProgramTest):
    """The video offers as the real program opens them: from play and from the end view."""

    def test_a_full_skin_bar_hands_over_to_the_unlock_offer_whose_video_equips_the_skin(self):
        skins = request("find", component="ClawSkin")
        after = [request("step", frames=300), request("state"), skins,
                 request("click", path="UI/UIViewUnlock/SafeArea/ClaimButton"),
                 request("step", frames=200), request("state"), skins,
                 request("find", name="Unlocked")]
        # One skin owned and a perfect stage: 0.4 + 0.8 fills the bar.
        _, offer, before, back, wearing, icons, player = self.end_of_stage("win", after,
                                                                           UnlockProgress=0.4)
        self.assertEqual([v["view"] for v in offer["openViews"]], ["UIViewUnlock"],
                         "the end view hides while the offer shows")

        def worn(found):
            return [n["name"] for n in found["nodes"] if n["activeInHierarchy"]]

        self.assertEqual(worn(before), ["Default"])
        self.assertNotIn("UIViewUnlock", [v["view"] for v in back["openViews"]])
        self.assertIn("100%", self.view(back, "UIViewEnd"), "the end view came back")
        data = player["data"]
        self.assertNotEqual(data["CurrentSkin"], 0)
        self.assertEqual(data["UnlockedSkins"], [0, data["CurrentSkin"]])
        self.assertEqual(data["UnlockProgress"], 0)
        self.assertEqual(len(worn(wearing)), 1)
        self.assertNotEqual(worn(wearing), ["Default"], "the claw wears the new skin at once")
        icon = [n for n in icons["nodes"] if n["path"].startswith("UI/UIViewEnd/")]
        self.assertEqual([n["activeInHierarchy"] for n in icon], [True],
                         "the bar's badge shows the skin instead of the lock")

    def test_the_retry_video_replays_the_level_and_a_second_death_goes_to_the_loss(self):
        after = [request("step", frames=30),
                 request("click", path="UI/UIViewRetry/SafeArea/RetryButton"),
                 request("step", frames=400), request("state"), *START_PLAY,
                 request("finish", outcome="lose"), request("step", frames=30), request("state"),
                 request("step", frames=200), request("state")]
        offered, replay, second, lost, player = self.end_of_stage("lose", after)
        self.assertEqual(self.view(offered, "UIViewRetry")[:2], ["RETRY?", "5"])
        self.assertEqual(replay["appState"], "MenuState")
        self.assertEqual(self.view(replay, "UIViewTop")[0], "LEVEL 3", "the same stage again")
        views = [v["view"] for v in second["openViews"]]
        self.assertNotIn("UIViewRetry", views, "the stage's retry is used")
        self.assertIn("UIViewEnd", views)
        self.assertIn("YOU DIED", self.view(lost, "UIViewEnd"))
        data = player["data"]
        self.assertEqual((data["CurrentLevel"], data["TotalLevel"]), (3, 11),
                         "the video replays the level it was lost on")
        self.assertEqual((data["LevelAttempt"], data["RewardedWatched"]), (2, 1))

    def test_the_super_launch_crate_pauses_play_for_its_offer_and_the_video_powers_the_claw(self):
        data = self.path("data")
        os.makedirs(data)
        with open(os.path.join(data, "Player_v030.Data"), "w") as f:
            json.dump({"CurrentWorld": 1, "CurrentStage": 1, "LaunchCount": 2}, f)
        game = played.Game(PROGRAM, data, "--ads", "consent=DoesNotApply,rewarded=1,closeAfter=1")
        self.addCleanup(game.proc.wait)
        self.addCleanup(game.proc.kill)
        game.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        game.step(30)
        game.press()
        game.release()
        game.wait_for("play to start", lambda s: s.get("levelState") == "Started", 120)
        crates = game.ask("find", component="SuperLaunchPickup")["nodes"]
        self.assertEqual(len(crates), 1, "the level's super-launch crate")

        def offered(state):
            return "UIViewSuperRv" in [v["view"] for v in state["openViews"]]

        def fire():
            return game.node("Player/Claw/Fire")["activeInHierarchy"]

        game.shoot(crates[0]["path"], "Grab", lambda s: offered(s) or s["raycastState"] == "Launch")
        paused = game.wait_for("the offer", offered, 300)
        self.assertEqual((paused["timeScale"], paused["playerState"]), (0, "Inactive"))
        game.step(30)
        self.assertEqual(game.state()["time"], paused["time"], "play stands still")
        self.assertFalse(fire())
        game.ask("click", path="UI/UIViewSuperRv/SafeArea/ClaimButton")
        resumed = game.wait_for("the video's reward and its end",
                                lambda s: not offered(s) and s["ads"]["showing"] is None, 300)
        self.assertEqual((resumed["timeScale"], resumed["playerState"]), (1, "Aiming"))
        self.assertEqual(resumed["ads"]["lastOutcome"], "closed after the reward")
        self.assertTrue(fire(), "the super launch is on")
        game.ask("quit")


class WindowedProgram(ProgramTest):
    def setUp(self):
        if shutil.which("xvfb-run") is None:
            self.skipTest("xvfb-run is not installed, so there is no display for a window")
        super().setUp()

    def test_the_skin_icons_are_drawn_from_the_models_in_a_window_and_not_headless(self):
        lines = [request("step", frames=3), request("log", tail=200), request("quit")]
        drawn = "[SkinIcon] 14 skin icons drawn from their models"
        for window in (True, False):
            args = ["--automation"] + ([] if window else ["--headless"])
            run = self.run_program(*args, lines=lines, window=window, game=True,
                                   data="window" if window else "headless")
            self.assertEqual(run.returncode, 0, run.stderr)
            log = [e["message"] for e in json.loads(run.stdout.splitlines()[1])["entries"]]
            self.assertEqual(drawn in log, window, log)

    def test_a_headless_recording_replays_in_the_window_to_the_same_hash(self):
        recording = self.path("run.jsonl")
        recorded = self.record_drag(recording)
        replay = self.run_program("--replay", recording, "--state-hash", window=True)
        self.assertEqual(replay.returncode, 0, replay.stderr)
        self.assertEqual(self.hash_of(replay), recorded)
        self.assertIn("replay of 120 frames matches the recording", replay.stderr)

    def test_a_headless_game_replays_in_the_window_with_its_dialogs_and_banner_alike(self):
        # From a fresh record the consent dialog opens and a banner comes up: headless, nobody
        # answers the dialog, so it closes by itself; in a window it would wait. The replay
        # answers as its recording did, and the interface is laid out alike before each hash.
        recording = self.path("game.rec")
        lines = [request("step", frames=150), request("quit")]
        played = self.run_program("--headless", "--automation", "--record", recording,
                                  "--state-hash", lines=lines, game=True, data="first")
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertIn("[Consent] dialog closed", played.stderr)
        replay = self.run_program("--replay", recording, "--state-hash", game=True,
                                  data="second", window=True)
        self.assertEqual(replay.returncode, 0, replay.stderr[-3000:])
        self.assertIn("replay of 150 frames matches the recording", replay.stderr)
        self.assertIn("replaying with the recording's simulated services", replay.stderr)
        self.assertEqual(self.hash_of(replay), self.hash_of(played))

    def test_a_changed_level_file_rebuilds_the_level_and_a_broken_one_keeps_it(self):
        game = LevelFilesGame(self)
        try:
            game.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        except SystemExit as stop:
            log = game.finish()
            if "cannot open the window" in log or "Xvfb failed" in log:
                self.skipTest("no virtual display could be had:\n" + log)
            raise AssertionError(f"{stop}\n{log[-3000:]}")
        before = game.exit_position()
        built = game.state()["level"]["ref"]
        with open(game.world_file()) as f:
            world = json.load(f)
        good = json.dumps(world)
        world["Stages"][0]["Levels"][0]["Exit"]["Position"][0] += 2.0
        with open(game.world_file(), "w") as f:
            json.dump(world, f)
        state = game.after_a_look(lambda s: s["levelFiles"]["reloads"] == 1 and
                                  s["level"]["ref"] != built and s["appState"] == "MenuState")
        built = state["level"]["ref"]
        moved = state["level"]["exit"]["position"]
        self.assertAlmostEqual(moved[0], before[0] + 2.0, places=3, msg="the level is rebuilt")
        self.assertEqual(state["levelFiles"]["problems"], [])

        # Broken: an exit with no position. Logged, shown, and the level stays as it was.
        world["Stages"][0]["Levels"][0]["Exit"] = {}
        with open(game.world_file(), "w") as f:
            json.dump(world, f)
        state = game.after_a_look(lambda s: s["levelFiles"]["problems"])
        self.assertEqual(state["levelFiles"]["reloads"], 1)
        self.assertEqual(game.exit_position(), moved)
        self.assertIn("Exit", " ".join(state["levelFiles"]["problems"]))
        shot = self.path("notice.png")
        self.assertTrue(game.ask("screenshot", file=shot)["ok"])

        # Mended: read again, and the notice goes.
        with open(game.world_file(), "w") as f:
            f.write(good)
        state = game.after_a_look(lambda s: s["levelFiles"]["reloads"] == 2 and
                                  s["level"]["ref"] != built and s["appState"] == "MenuState")
        self.assertEqual(state["levelFiles"]["problems"], [])
        self.assertAlmostEqual(game.exit_position()[0], before[0], places=3)
        log = game.finish()
        self.assertIn("[Levels] the level files changed: the stage is built again", log)
        self.assertRegex(log, r"\[Levels\] the level files changed but have \d+ problems?; "
                              r"the level being played is kept")

    def test_automation_in_the_window_steps_frames_and_shoots_the_last_one(self):
        shot = self.path("automation.png")
        lines = [request("screen"), request("step", frames=30),
                 request("screenshot", file=shot), request("quit")]
        run = self.run_program("--automation", "--fixed-delta", DELTA, "--state-hash",
                               lines=lines, window=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        out = run.stdout.splitlines()
        self.assertEqual(len(out), 5, run.stdout)
        screen, step, screenshot, quit_ = (json.loads(line) for line in out[:4])
        self.assertEqual((screen["width"], screen["height"]), (540, 960))
        self.assertEqual(step["frame"], 30)
        self.assertTrue(screenshot["ok"], screenshot)
        self.assertEqual(quit_, {"ok": True})

        # The same 30 frames shot inside the frame loop: the picture and the state agree.
        reference = self.path("reference.png")
        plain = self.run_program("--screenshot", reference, "--at-frame", "30", "--frames", "30",
                                 "--fixed-delta", DELTA, "--state-hash", window=True)
        self.assertEqual(plain.returncode, 0, plain.stderr)
        self.assertEqual(self.hash_of(plain), self.hash_of(run))
        with open(shot, "rb") as a, open(reference, "rb") as b:
            self.assertTrue(a.read() == b.read(), "the automation screenshot is not frame 30")


class LoggedGame(played.Game):
    """A game process under automation whose log goes to a file of the test, read at the end."""

    def __init__(self, test, command, env):
        self.log_path = test.path("stderr.txt")
        self.log_file = open(self.log_path, "w")
        test.addCleanup(self.log_file.close)
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log_file, text=True, bufsize=1, env=env)
        self.pointer = played.PRESS

    def finish(self):
        self.ask("quit")
        self.proc.stdout.read()
        self.proc.wait()
        self.log_file.flush()
        with open(self.log_path) as f:
            return f.read()


class LevelFilesGame(LoggedGame):
    """The game in a window under automation, on a copy of the shipped levels that the test
    edits while it runs."""

    def __init__(self, test):
        self.assets = test.path("assets")
        shutil.copytree(os.path.join(SHIPPED_ASSETS, "levels"), os.path.join(self.assets, "levels"))
        for folder in ("strings", "settings"):
            os.symlink(os.path.abspath(os.path.join(SHIPPED_ASSETS, folder)),
                       os.path.join(self.assets, folder))
        command = XVFB + [PROGRAM, "--automation", "--assets", self.assets, "--data-dir",
                          test.path("data"), "--ads", "consent=DoesNotApply", "--fixed-delta",
                          DELTA]
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        super().__init__(test, command, env)

    def world_file(self):
        return os.path.join(self.assets, "levels", "yard.json")

    def exit_position(self):
        return self.state()["level"]["exit"]["position"]

    def after_a_look(self, test):
        """Real time for the files to be looked at, then frames until `test` holds."""
        time.sleep(0.7)
        return self.wait_for("the level files to be read", test, 600)


class AdGame(LoggedGame):
    """The game under automation, on its second launch, with a save past the interstitials'
    start level and the player's log kept for reading."""

    def __init__(self, test, *args, window=False, total_level=5):
        data = test.path("data")
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(data, "Player_v030.Data"), "w") as f:
            json.dump({"LaunchCount": 1, "TotalLevel": total_level}, f)
        command = [PROGRAM, "--automation", "--data-dir", data, "--verbose", *args]
        env = dict(os.environ)
        if window:
            command = XVFB + command
            env["ASAN_OPTIONS"] = "detect_leaks=0"
        else:
            command.insert(1, "--headless")
        super().__init__(test, command, env)

    def ads(self):
        return self.state()["ads"]

    def wait_for_ads(self, what, test, limit):
        return self.wait_for(what, lambda s: s.get("ads") is not None and test(s["ads"]), limit)

    def to_the_exit(self):
        """Starts the first level and pulls through it onto its exit."""
        level = "Stage First Steps/Level 0"
        self.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        self.step(30)
        self.press()
        self.release()
        self.wait_for("play to start", lambda s: s.get("levelState") == "Started", 120)
        self.shoot(f"{level}/PullPoint", "Pull", lambda s: s["playerState"] == "Aiming")
        self.shoot(f"{level}/Exit/Pull", "Pull", lambda s: s["playerState"] == "Exit")


class SavedGame(played.Game):
    """The game under automation, headless, entered at a saved level of the shipped catalogue."""

    def __init__(self, test, world, stage, level):
        data = test.path("data")
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(data, "Player_v030.Data"), "w") as f:
            json.dump({"CurrentWorld": world, "CurrentStage": stage, "CurrentLevel": level}, f)
        super().__init__(PROGRAM, data)

    def start(self):
        self.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        self.step(30)
        self.press()
        self.release()
        return self.wait_for("play to start", lambda s: s.get("levelState") == "Started", 120)

    def finish(self):
        self.ask("quit")
        self.proc.stdout.read()
        self.proc.wait()


class ThrowablesProgram(ProgramTest):
    def test_a_bomb_taken_shows_held_unarmed_and_thrown_it_blows_up_the_enemies(self):
        game = SavedGame(self, 0, 0, 1)
        start = game.start()
        self.assertIsNone(start["held"])
        for enemy in start["enemies"]:
            self.assertEqual((enemy["shield"], enemy["crown"]), (False, False), enemy)
        level = "Stage First Steps/Level 1"
        held = game.shoot(f"{level}/Bomb", "Grab", lambda s: s["raycastState"] == "Launch")
        self.assertEqual(held["held"], {"name": "Bomb", "Activated": False})
        game.wait_for("the claw home", lambda s: s["playerState"] == "Aiming", 120)
        puncher = next(e for e in game.state()["enemies"] if e["kind"] == "Puncher")
        # Enemies stand at the top of the scene once they have started.
        target = game.ask("find", name="Puncher")["nodes"][0]["path"]
        game.shoot(target, "Launch", lambda s: s["held"] is None, lift=1)
        after = game.wait_for("the blast", lambda s: "Vibrate" in s["haptics"], 120)
        self.assertTrue(next(e for e in after["enemies"] if e["kind"] == "Puncher")["IsDead"])
        explosions = game.ask("find", name="Explosion")["nodes"]
        self.assertEqual(len(explosions), 1, "one explosion goes off")
        self.assertLess(abs(explosions[0]["position"][2] - puncher["position"][2]), 3)
        # Thrown, it left its level for the top of the scene; spent, it is hidden there.
        self.assertNotIn("Bomb", [n["path"] for n in game.ask("find", name="Bomb")["nodes"]])
        game.finish()

    def test_the_state_says_which_enemies_hold_a_shield_or_wear_a_crown(self):
        for stage, level, carried in [(0, 2, {"ShieldBearer": (True, False),
                                              "Walker": (False, False)}),
                                      (1, 2, {"Puncher": (False, True),
                                              "Walker": (False, True)})]:
            with self.subTest(stage=stage, level=level):
                game = SavedGame(self, 0, stage, level)
                state = game.start()
                self.assertEqual({e["kind"]: (e["shield"], e["crown"]) for e in state["enemies"]},
                                 carried)
                game.finish()
                shutil.rmtree(self.path("data"))


class AdsProgram(ProgramTest):
    def test_a_won_level_shows_an_interstitial_and_the_skip_button_a_paying_video(self):
        game = AdGame(self, "--ads", "consent=DoesNotApply,latency=0.5")
        game.to_the_exit()
        shown = game.wait_for_ads("the interstitial", lambda a: a["showing"] == "Interstitial",
                                  120)
        self.assertEqual(shown["timeScale"], 0.0, "the game stops under the ad")
        self.assertEqual(shown["ads"]["lastPlacement"], "NextLevel")
        game.step(60)
        self.assertEqual(game.state()["time"], shown["time"], "game time stood still")
        self.assertEqual(game.ask("adClose"), {"ok": True, "closed": "Interstitial",
                                               "rewardGranted": False})
        game.step(2)
        after = game.state()
        self.assertEqual((after["ads"]["showing"], after["ads"]["lastOutcome"]),
                         (None, "closed"))
        self.assertEqual(after["timeScale"], 1.0)

        # The top bar's skip button: a video closed early pays nothing, one watched pays.
        skip = game.ask("find", name="SkipButton")["nodes"][0]["path"]
        game.wait_for_ads("a video", lambda a: a["rewardedLoaded"], 120)
        game.ask("click", path=skip)
        game.wait_for_ads("the video", lambda a: a["showing"] == "Rewarded", 10)
        game.step(120)
        game.ask("adClose")
        game.step(2)
        self.assertEqual(game.ads()["lastOutcome"], "closed without the reward")
        self.assertEqual(game.ask("player")["data"]["TotalLevel"], 6, "the win alone")
        game.wait_for_ads("the next video", lambda a: a["rewardedLoaded"], 120)
        game.ask("click", path=skip)
        game.wait_for_ads("the video", lambda a: a["showing"] == "Rewarded", 10)
        # Headless, it plays its 15 s and closes by itself.
        game.wait_for_ads("the video's end", lambda a: a["lastOutcome"] ==
                          "closed after the reward", 15 * 60 + 10)
        record = game.ask("player")["data"]
        self.assertEqual((record["TotalLevel"], record["RewardedWatched"]), (7, 1),
                         "the level was skipped")
        log = game.finish()
        self.assertIn('[Ads] Interstitial ad shown at "NextLevel"', log)

        # Every impression reached the publisher's reports, analytics and attribution.
        def events(name):
            with open(os.path.join(self.path("data"), name)) as f:
                return [json.loads(line) for line in f]
        reported = [(e["event"], e["params"].get("placement")) for e in events("analytics.jsonl")]
        for report in [("InterstitialStart", "NextLevel"), ("InterstitialEnd", "NextLevel"),
                       ("RewardVideoStart", "level_skip"), ("RewardVideoCollect", "level_skip")]:
            self.assertIn(report, reported)
        # The menu asks for the banner too, which pays for its own impressions.
        impressions = [e for e in events("analytics.jsonl") if e["event"] == "ad_impression"]
        banners = [e for e in impressions if e["params"]["ad_format"] == "Banner"]
        revenue = [e for e in events("attribution.jsonl") if e["event"] == "ad_revenue" and
                   e["params"]["placement"] != "BottomCenter"]
        self.assertEqual(len(impressions) - len(banners), 3, "an interstitial and two videos")
        self.assertGreaterEqual(len(banners), 1, "the menu's banner")
        self.assertEqual(len(revenue), 3)

        # Even with --verbose, the publisher's identifiers never reach the log.
        with open(os.path.join(SHIPPED_ASSETS, "settings", "SDKSettings.json")) as f:
            settings = json.load(f)
        secrets = [value for key, value in settings.items()
                   if isinstance(value, str) and value]
        secrets += list(settings["ExtraParameters"].values())
        for secret in secrets:
            self.assertNotIn(secret, log)

    def test_the_command_line_and_the_settings_file_set_up_the_simulated_network(self):
        game = AdGame(self, "--ads", "fill=0,latency=0.25,consent=DoesNotApply")
        game.wait_for_ads("the first answers", lambda a: a["initialized"], 120)
        game.step(240)
        ads = game.ads()
        self.assertFalse(ads["interstitialLoaded"] or ads["rewardedLoaded"], "nothing fills")
        self.assertTrue(ads["personalised"], "the consent rules do not apply")
        game.finish()

        bad = self.run_program("--headless", "--ads", "fill=2", game=True)
        self.assertNotEqual(bad.returncode, 0)
        self.assertIn("--ads: /fill: must be a number from 0 to 1", bad.stderr)

        assets = self.path("assets")
        shutil.copytree(SHIPPED_ASSETS, assets)
        with open(os.path.join(assets, "settings", "ads.json"), "w") as f:
            f.write("{not json")
        broken = self.run_program("--headless", "--frames", "120", "--assets", assets,
                                  game=True)
        self.assertEqual(broken.returncode, 0, broken.stderr[-2000:])
        self.assertIn("settings cannot be read; the defaults play", broken.stderr)
        self.assertIn("ads.json: /: the file is not valid JSON", broken.stderr)
        self.assertIn("[Ads] initialised", broken.stderr)


class RemoteConfigProgram(ProgramTest):
    def write(self, name, text):
        os.makedirs(self.path("data"), exist_ok=True)
        with open(self.path(name), "w") as f:
            f.write(text)

    def preferences(self):
        with open(self.path(os.path.join("data", "Preferences.json"))) as f:
            return json.load(f)

    def test_the_server_file_is_read_cached_and_the_cache_serves_when_it_cannot_be(self):
        self.write(os.path.join("data", "remote_config.json"),
                   '{"interstitialTimer": "30", "appOpenAds": "1", "adaptiveBanner": "abc"}')
        served = self.run_program("--headless", "--frames", "60", game=True)
        self.assertEqual(served.returncode, 0, served.stderr[-2000:])
        self.assertIn("Remote Config:\nfromCache :  ab_experiment_name : \n"
                      "fromServer :  interstitialTimer : 30\n", served.stderr)
        self.assertIn("fromServer :  adaptiveBanner : 0", served.stderr)
        prefs = self.preferences()
        self.assertEqual((prefs["maxinterstitialTimer"], prefs["maxappOpenAds"],
                          prefs["maxadaptiveBanner"]), (30, 1, 0))

        # A file named on the command line that is broken: logged once, and the cache serves.
        self.write("broken.json", '{"interstitialTimer": "5",')
        broken = self.run_program("--headless", "--frames", "60", "--remote-config",
                                  self.path("broken.json"), game=True)
        self.assertEqual(broken.returncode, 0, broken.stderr[-2000:])
        self.assertEqual(broken.stderr.count("The remote configuration"), 1, broken.stderr)
        self.assertIn("broken.json: /: the file is not valid JSON", broken.stderr)
        self.assertIn("fromCache :  interstitialTimer : 30", broken.stderr)

        # A server that answers after the game has read it is no answer at all.
        late = self.run_program("--headless", "--frames", "60", "--remote-config-delay", "5",
                                game=True)
        self.assertEqual(late.returncode, 0, late.stderr[-2000:])
        self.assertIn("fromCache :  interstitialTimer : 30", late.stderr)
        self.assertNotIn("fromServer", late.stderr)


class AppOpenProgram(ProgramTest):
    def start(self, ads, cached_flag=1):
        """The second launch, with the flag an earlier run cached."""
        os.makedirs(self.path("data"), exist_ok=True)
        with open(self.path(os.path.join("data", "Preferences.json")), "w") as f:
            json.dump({"maxappOpenAds": cached_flag}, f)
        return AdGame(self, "--ads", ads, total_level=1)

    def test_an_ad_shows_during_loading_and_again_on_a_return_after_the_delay(self):
        game = self.start("consent=DoesNotApply")
        shown = game.wait_for_ads("the app-open ad",
                                  lambda a: a["showing"] == "AppOpen", 240)
        self.assertEqual(shown["scene"], "Loading", "it arrived while the loading scene was up")
        game.wait_for("the game scene", lambda s: s["scene"] == "Game" and
                      s["ads"]["showing"] is None, 1200)
        early = game.ask("focus", focused=False)
        game.ask("focus", focused=True)
        self.assertEqual(early, {"ok": True, "focused": False})
        game.step(2)
        self.assertIsNone(game.ads()["showing"], "not within the foreground delay")
        game.wait_for("30 s since the start", lambda s: s["realtime"] >= 31, 2400)
        game.ask("focus", focused=False)
        game.ask("focus", focused=True)
        game.wait_for_ads("the ad on the return", lambda a: a["showing"] == "AppOpen", 10)
        log = game.finish()
        for line in ["[APP OPEN AD] cached AB value: 1", "[APP OPEN AD] Launch count: 2",
                     "[APP OPEN AD] Initializing", "[APP OPEN AD] Loaded",
                     "[APP OPEN AD] Showing", "[APP OPEN AD] Shown", "[APP OPEN AD] closed",
                     "[APP OPEN AD] Scene loading completed", "[APP OPEN AD] CHECK"]:
            self.assertIn(line, log)
        self.assertRegex(log, r"\[APP OPEN AD\] Foreground not time yet: [0-9.]+s left")
        self.assertEqual(log.count('[Ads] AppOpen ad shown at ""'), 2)

    def test_the_consent_dialog_blocks_the_ad_that_arrives_while_it_is_open(self):
        # The dialog opens as the network initialises; headless it closes by itself a second
        # later, after the ad has come.
        game = self.start("latency=0.5")
        game.wait_for("the game scene", lambda s: s["scene"] == "Game", 1200)
        self.assertIsNone(game.ads()["showing"])
        log = game.finish()
        self.assertIn("[APP OPEN AD] not showing - is blocked", log)
        self.assertNotIn('[Ads] AppOpen ad shown', log)
        self.assertLess(log.count("[APP OPEN ADS] waiting..."), 60, "the ad ended the wait")

    def test_a_flag_of_zero_sets_nothing_up(self):
        game = self.start("consent=DoesNotApply", cached_flag=0)
        game.wait_for("the game scene", lambda s: s["scene"] == "Game", 1200)
        log = game.finish()
        self.assertIn("[APP OPEN AD] AB Disabled", log)
        self.assertNotIn("[APP OPEN AD] Initializing", log)


class ReviewProgram(ProgramTest):
    def test_the_introduction_at_total_level_four_asks_a_desktop_that_has_no_store(self):
        game = AdGame(self, "--ads", "consent=DoesNotApply", total_level=4)
        game.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        # The boss introduction takes 4.25 s, then each of the store's steps 0.2 s.
        game.step(6 * 60)
        log = game.finish()
        lines = [line for line in log.splitlines()
                 if "ReviewFlow" in line or "RequestFlow" in line or "StoreAppMissing" in line]
        self.assertEqual(len(lines), 3, log[-3000:])
        self.assertIn("Request ReviewFlow", lines[0])
        self.assertIn("RequestFlow result: RequestReviewFlow operation (done: True, error: 3 "
                      "StoreAppMissing)", lines[1])
        self.assertEqual(lines[2], "[Error] StoreAppMissing")
        self.assertNotIn("Launch Review Flow", log)


class MenuShopProgram(ProgramTest):
    """The main menu's tracker and buy buttons, and the skin shop, as the real program shows them
    from a saved record."""

    MENU = "UI/UIViewMenu/SafeArea/MenuButtons/"
    SHOP = "UI/UIViewShop/SafeArea/"

    def play_from(self, record, lines, ads="consent=DoesNotApply,rewarded=1,closeAfter=1"):
        os.makedirs(self.path("data"))
        with open(self.path(os.path.join("data", "Player_v030.Data")), "w") as f:
            json.dump(record, f)
        lines = [request("step", frames=400), request("state"), *lines, request("player"),
                 request("quit")]
        run = self.run_program("--headless", "--automation", "--ads", ads, lines=lines,
                               game=True)
        self.assertEqual(run.returncode, 0, run.stderr[-3000:])
        replies = [json.loads(line) for line in run.stdout.splitlines()]
        for reply in replies:
            self.assertTrue(reply["ok"], reply)
        return replies

    def events(self, name):
        with open(self.path(os.path.join("data", "analytics.jsonl"))) as f:
            return [e for e in map(json.loads, f) if e["event"] == name]

    @staticmethod
    def shipped_worlds():
        folder = os.path.join(SHIPPED_ASSETS, "levels")
        with open(os.path.join(folder, "catalogue.json")) as f:
            files = json.load(f)["Worlds"]
        worlds = []
        for name in files:
            with open(os.path.join(folder, name)) as f:
                worlds.append(json.load(f))
        return worlds

    def texts(self, state, view):
        views = {v["view"]: v["texts"] for v in state["openViews"]}
        self.assertIn(view, views, state["openViews"])
        return views[view]

    def test_the_menu_tracks_the_last_world_and_its_buttons_buy_for_coins(self):
        worlds = self.shipped_worlds()
        last = len(worlds) - 1
        stages = len(worlds[last]["Stages"])
        # The second stage of the last world: the stages before it are numbered on from theirs.
        before = sum(len(w["Stages"]) for w in worlds[:last])
        record = {"CurrentLevel": 0, "TotalLevel": 12, "TotalStage": before + 1,
                  "CurrentStage": 1, "CurrentWorld": last, "Currency": 500,
                  "UnlockedSkins": [0]}
        bombs = request("find", component="Bomb")
        replies = self.play_from(record, [
            request("click", path=self.MENU + "LaunchPowerButton"), request("step", frames=5),
            request("state"), bombs,
            request("click", path=self.MENU + "BuyBombButton"), request("step", frames=5),
            request("state"), bombs])
        menu, upgraded, no_bomb, bought, dropped, player = (
            replies[1], replies[4], replies[5], replies[8], replies[9], replies[10])
        self.assertEqual(menu["appState"], "MenuState")
        texts = self.texts(menu, "UIViewMenu")
        numbers = [str(before + i + 1) for i in range(stages)]
        self.assertEqual(texts[:stages], numbers, "a badge per stage of the world")
        for text in ("TAP TO PLAY", "LV.1", "50  <sprite=0>", "30  <sprite=0>", "SHOP"):
            self.assertIn(text, texts)

        self.assertEqual(upgraded["currency"], 450)
        self.assertIn("LV.2", self.texts(upgraded, "UIViewMenu"))
        self.assertEqual(upgraded["appState"], "MenuState", "a press on a button starts nothing")
        self.assertEqual(bought["currency"], 450 - 30)
        self.assertIn("60  <sprite=0>", self.texts(bought, "UIViewMenu"), "the next bomb's price")
        self.assertEqual(len(dropped["nodes"]), len(no_bomb["nodes"]) + 1, "a bomb drops")
        self.assertEqual(player["data"]["LaunchPower"], 1)
        # A coin bomb is reported twice: with the level in the stage, and with the total level.
        used = [(e["params"]["missionName"], e["params"]["missionId"], e["params"]["powerUpName"])
                for e in self.events("powerUpUsed")]
        total = str(player["data"]["TotalLevel"])
        self.assertEqual(sorted(used), [(total, "0", "bomb"), (total, total, "bomb")])

    def test_the_shop_unlocks_for_coins_and_a_video_tells_a_short_balance_and_closes_back(self):
        record = {"CurrentLevel": 0, "TotalLevel": 12, "TotalStage": 3, "CurrentStage": 1,
                  "CurrentWorld": 1, "Currency": 250, "UnlockedSkins": [0]}
        shop = self.SHOP + "Panel/"
        unlock = shop + "Unlock/"
        controls = [request("node", path=unlock + name)
                    for name in ("CoinUnlockRandom", "RvUnlockButton", "KeepPlayingText")]
        replies = self.play_from(record, [
            request("click", path=self.MENU + "ShopButton"), request("step", frames=30),
            request("state"),
            request("click", path=unlock + "CoinUnlockRandom"), request("step", frames=30),
            request("player"),
            request("click", path=unlock + "CoinUnlockRandom"), request("step", frames=10),
            request("state"),
            request("click", path=shop + "Tabs/TabRARE"), request("step", frames=5), *controls,
            request("click", path=unlock + "RvUnlockButton"), request("step", frames=200),
            request("player"),
            request("click", path=shop + "Tabs/TabEPIC"), request("step", frames=5), *controls,
            request("click", path=self.SHOP + "CloseButton"), request("step", frames=10),
            request("state")])
        opened, coin_buy, short = replies[4], replies[7], replies[10]
        rare = [n["activeInHierarchy"] for n in replies[13:16]]
        video_buy = replies[18]
        epic = [n["activeInHierarchy"] for n in replies[21:24]]
        closed, player = replies[26], replies[27]

        self.assertIn("<sprite=0> 200", self.texts(opened, "UIViewShop"))
        self.assertEqual(opened["appState"], "MenuState", "the press on the shop starts nothing")
        common = coin_buy["data"]
        self.assertEqual(common["Currency"], 50)
        self.assertEqual(len(common["UnlockedSkins"]), 2)
        self.assertEqual(common["CurrentSkin"], common["UnlockedSkins"][1], "worn at once")
        self.assertIn("NOT ENOUGH COINS!", self.texts(short, "UIViewShop"))
        self.assertEqual(short["currency"], 50)
        self.assertEqual(rare, [False, True, False], "a video only")
        rare_skins = video_buy["data"]["UnlockedSkins"]
        self.assertEqual(len(rare_skins), 3, "the video paid a skin")
        self.assertEqual(video_buy["data"]["CurrentSkin"], rare_skins[2])
        self.assertEqual(epic, [False, False, True], "kept for playing")
        self.assertNotIn("UIViewShop", [v["view"] for v in closed["openViews"]])
        self.assertIn("TAP TO PLAY", self.texts(closed, "UIViewMenu"), "the prompt is back")
        self.assertEqual(player["data"]["UnlockedSkins"], rare_skins)
        self.assertEqual([e["params"]["shopName"] for e in self.events("ShopEntered")], ["shop"])


class SoundGame(LoggedGame):
    """The game under automation from a fresh save; in a window its sound goes to `audio` through
    SDL's file-writing driver, at the pace a speaker would take it."""

    def __init__(self, test, window=False, audio=None):
        command = [PROGRAM, "--automation", "--data-dir", test.path("data"), "--ads",
                   "consent=DoesNotApply"]
        env = dict(os.environ)
        if window:
            command = XVFB + command
            env["ASAN_OPTIONS"] = "detect_leaks=0"
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = audio
        else:
            command.insert(1, "--headless")
        super().__init__(test, command, env)

    def into_play(self):
        self.wait_for("the menu", lambda s: s.get("appState") == "MenuState", 1200)
        self.step(30)
        self.press()
        self.release()
        self.wait_for("play to start", lambda s: s.get("levelState") == "Started", 120)

    def pull(self, target):
        self.shoot(f"Stage First Steps/Level 0/{target}", "Pull",
                   lambda s: s["playerState"] in ("Aiming", "Exit"))


def levels(samples):
    """Peak and RMS (0..1 of full scale) of 16-bit samples, and how many sit at full scale."""
    if not samples:
        return 0.0, 0.0, 0
    peak = max(abs(s) for s in samples) / 32767
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32767
    return peak, rms, sum(1 for s in samples if abs(s) >= 32767)


class SoundProgram(ProgramTest):
    SILENT = "[Audio] No sound is heard in this run: "

    def test_headless_the_sounds_are_asked_for_unheard_and_the_switch_is_kept(self):
        game = SoundGame(self)
        game.into_play()
        game.pull("PullPoint")
        sound = game.state()["sound"]
        self.assertEqual(sound["played"][-3:], ["fire", "whip", "pull"])
        self.assertEqual((sound["on"], sound["heard"], sound["volume"]), (True, False, 0.5))
        self.assertEqual(game.ask("sound", on=False), {"ok": True, "on": False})
        with self.assertRaisesRegex(RuntimeError, 'sound needs a boolean "on"'):
            game.ask("sound")
        game.pull("Exit/Pull")
        after = game.state()["sound"]
        self.assertEqual(after["played"], sound["played"], "nothing asked for with sound off")
        self.assertFalse(after["on"])
        log = game.finish()
        self.assertEqual(log.count(self.SILENT), 1, log[-3000:])
        self.assertIn(self.SILENT + "a headless run opens no audio device", log)
        with open(os.path.join(self.path("data"), "Preferences.json")) as f:
            self.assertEqual(json.load(f)["Sound"], 0, "kept for the next start")

    def test_in_the_window_a_shot_is_heard_unclipped_and_the_switch_off_is_silence(self):
        if shutil.which("xvfb-run") is None:
            self.skipTest("xvfb-run is not installed, so there is no display for a window")
        audio = self.path("audio.raw")
        game = SoundGame(self, window=True, audio=audio)
        try:
            game.into_play()
        except SystemExit as stop:
            log = game.finish()
            if "cannot open the window" in log or "Xvfb failed" in log:
                self.skipTest("no virtual display could be had:\n" + log)
            raise AssertionError(f"{stop}\n{log[-3000:]}")
        game.pull("PullPoint")
        time.sleep(0.8)  # the snap, the whip and the zip play out
        self.assertTrue(game.state()["sound"]["heard"])
        game.ask("sound", on=False)
        # What the device had taken before the switch may still be on its way to the file.
        heard_until = os.path.getsize(audio) // 2 + 4096
        game.pull("Exit/Pull")
        time.sleep(0.8)
        log = game.finish()
        self.assertNotIn(self.SILENT, log)

        samples = array.array("h")
        with open(audio, "rb") as f:
            samples.frombytes(f.read())
        if sys.byteorder == "big":
            samples.byteswap()
        on, off = samples[:heard_until], samples[heard_until:]
        sounding = [s for s in on if s != 0]
        peak, rms, clipped = levels(sounding)
        self.assertGreater(len(sounding), 44100 // 10, "a shot sounds for a tenth of a second")
        self.assertGreater(rms, 0.01)
        self.assertLess(peak, 0.6, "quiet by default")
        self.assertEqual(clipped, 0)
        self.assertGreater(len(off), 44100 // 2, "the device ran on after the switch")
        self.assertEqual(max(map(abs, off)), 0, "the switch off is silence")
        if shutil.which("sox"):
            stat = subprocess.run(["sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16",
                                   "-c", "1", audio, "-n", "stat"], capture_output=True,
                                  text=True)
            found = {name: float(value) for name, value in re.findall(
                r"^(Maximum|Minimum) amplitude:\s+([-\d.]+)", stat.stderr, re.M)}
            sox_peak = max(found["Maximum"], -found["Minimum"])
            self.assertAlmostEqual(sox_peak, peak, places=3, msg=stat.stderr)
            self.assertLess(sox_peak, 0.6)


def floor_and_plane(length=20, z=7):
    return [{"Type": "Floor", "Position": [0, -0.25, z], "Size": [14, 0.5, length]},
            {"Type": "DeathPlane", "Position": [0, -8, z]}]


# Small levels the bot must finish, one stage each: the level itself, then a plain boss level
# that only makes the stage whole (the bot plays just the first). Each names what the report must
# show besides the win.
BOT_LEVELS = {
    "pull_straight_ahead": ({"Exit": {"Position": [0, 1.75, 14]},
                             "Props": [{"Type": "PullPoint", "Position": [0, 1.8, 7]}]}, {}),
    # The only way on is a pull point 60 degrees to the right, near the 65-degree limit.
    "pull_at_the_aiming_limit": ({"Exit": {"Position": [6.9, 1.75, 13]},
                                  "Props": [{"Type": "PullPoint", "Position": [6.9, 1.5, 4]}]}, {}),
    # A puncher with a health bar cannot be grabbed: the crate thrown at it kills it.
    "grab_and_throw_kill": ({"Exit": {"Position": [0, 1.75, 11]},
                             "Enemies": [{"Kind": "Puncher", "Position": [0, 0, 8],
                                          "MaxHealth": 1}],
                             "Props": [{"Type": "Grabbable", "Position": [1.5, 0.5, 4]}]},
                            {"kills": 1}),
    # Hits do nothing while the shield is up: the claw takes it away, then the bearer.
    "shield_to_strip_first": ({"Exit": {"Position": [0, 1.75, 11]},
                               "Enemies": [{"Kind": "ShieldBearer", "Position": [0, 0, 7]}]},
                              {"kills": 1}),
    # A gate stands before the exit; a crate thrown onto the button lifts it.
    "button_to_press": ({"Exit": {"Position": [0, 1.75, 10]},
                         "Props": [{"Type": "Mover", "Id": "gate", "Position": [0, 2, 6],
                                    "EndPosition": [0, 9, 6], "Size": [14, 4, 0.5],
                                    "StartDisabled": False, "CompleteTime": 0.5},
                                   {"Type": "Button", "Position": [2.5, 0.05, 4],
                                    "Size": [1.2, 0.1, 1.2],
                                    "OnPressed": [{"Node": "gate", "Call": "TransformMove.Move"}]},
                                   {"Type": "Grabbable", "Position": [-1.5, 0.5, 3]}]}, {}),
}
# The exit stands behind a wall: nothing the claw does gets the crosshair on it.
IMPOSSIBLE_LEVEL = {"Exit": {"Position": [0, 1.75, 10]},
                    "Props": [{"Type": "Wall", "Position": [0, 2, 5], "Size": [14, 4, 0.5]}]}


def bot_stage(name, level):
    level = {"Origin": [0, 0, 0], "Spawn": [0, 1.5, 0], **level}
    level["Props"] = floor_and_plane() + level.get("Props", [])
    boss = {"Origin": [0, 0, 40], "Spawn": [0, 1.5, 0], "Exit": {"Position": [0, 1.75, 14]},
            "Props": floor_and_plane() + [{"Type": "Grabbable", "Position": [0, 0.5, 4]}]}
    return {"Name": name, "Levels": [level, boss], "Boss": {"Position": [0, 0, 10]}}


class AutoplayProgram(ProgramTest):
    """The bot on small levels built for it, each a stage of its own in one world."""

    def setUp(self):
        super().setUp()
        assets = self.path("assets")
        os.makedirs(os.path.join(assets, "levels"))
        for folder in ("strings", "settings"):
            os.symlink(os.path.abspath(os.path.join(SHIPPED_ASSETS, folder)),
                       os.path.join(assets, folder))
        self.stages = list(BOT_LEVELS) + ["impossible"]
        stages = [bot_stage(n, BOT_LEVELS[n][0]) for n in BOT_LEVELS]
        stages.append(bot_stage("impossible", IMPOSSIBLE_LEVEL))
        with open(os.path.join(assets, "levels", "catalogue.json"), "w") as f:
            json.dump({"Worlds": ["bot.json"]}, f)
        with open(os.path.join(assets, "levels", "bot.json"), "w") as f:
            json.dump({"Name": "Bot", "Stages": stages}, f)
        check = self.run_program("--assets", assets, "--validate-levels", game=True)
        # A stage with a problem would be left out and move every later one.
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def play(self, name, *args):
        level = f"1:{self.stages.index(name) + 1}:1"
        report = self.path(name + ".json")
        run = self.run_program("--headless", "--assets", self.path("assets"), "--level", level,
                               "--autoplay", "--autoplay-levels", "1", "--autoplay-report",
                               report, *args, game=True, data=name)
        self.assertTrue(os.path.exists(report), run.stderr[-3000:])
        with open(report) as f:
            return run, json.load(f)

    def test_each_built_level_is_finished_as_a_player_would(self):
        for name, (_, expected) in BOT_LEVELS.items():
            with self.subTest(name):
                run, report = self.play(name)
                levels = report["levels"]
                self.assertEqual(len(levels), 1, report)
                self.assertEqual(levels[0]["result"], "won", report)
                self.assertEqual(levels[0]["level"], f"1:{self.stages.index(name) + 1}:1")
                self.assertEqual(levels[0]["attempts"], 1, report)
                self.assertGreaterEqual(levels[0]["kills"], expected.get("kills", 0), report)
                self.assertEqual(run.returncode, 0, run.stderr[-3000:])
                self.assertRegex(run.stdout, r"(?m)^autoplay: 1 of 1 levels won, 0 failed;")

    def test_a_level_that_cannot_be_finished_is_reported_failed_not_hung(self):
        run, report = self.play("impossible", "--autoplay-budget", "600")
        self.assertEqual(run.returncode, 1)
        level = report["levels"][0]
        self.assertEqual((level["result"], level["reason"]),
                         ("failed", "not finished within 600 frames"), report)
        self.assertLessEqual(level["frames"], 601)
        at = f"1:{self.stages.index('impossible') + 1}:1"
        self.assertRegex(run.stdout, rf"(?m)^autoplay: 0 of 1 levels won, 1 failed \({at}\);")
        self.assertIn(f"[Autoplay] level {at} given up", run.stderr)

    def test_a_designers_level_leaves_the_saved_record_as_it_was(self):
        os.makedirs(self.path("kept"))
        save = os.path.join(self.path("kept"), "Player_v030.Data")
        with open(save, "w") as f:
            json.dump({"CurrentLevel": 0, "TotalLevel": 0, "Currency": 7}, f)
        with open(save) as f:
            before = f.read()
        run = self.run_program("--headless", "--assets", self.path("assets"), "--level", "1:1:1",
                               "--autoplay", "--autoplay-levels", "1", game=True, data="kept")
        self.assertEqual(run.returncode, 0, run.stderr[-3000:])
        with open(save) as f:
            self.assertEqual(f.read(), before)
        run = self.run_program("--headless", "--assets", self.path("assets"), "--level", "1:9:1",
                               game=True, data="kept")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn(f"--level 1:9:1: world 1 has {len(self.stages)} stages", run.stderr)


class FrameCostProgram(ProgramTest):
    """What each frame of the kept played run costs, as the program measures it itself."""

    # Frames that build texts or walk the interface on purpose, by what the frame line says they
    # did, with why. The rest of play must not touch the heap at all.
    EXCUSED = {
        "a level report: analytics texts, and the save's words at a won level":
            lambda row: row["reported"] > 0,
        "a log line: its text": lambda row: row["logged"] > 0,
    }

    def replay_costs(self):
        costs = self.path("costs.jsonl")
        run = self.run_program("--headless", "--replay", PLAYED_RUN, "--frame-costs", costs,
                               game=True)
        self.assertEqual(run.returncode, 0, run.stderr[-3000:])
        with open(costs) as f:
            return [json.loads(line) for line in f]

    def test_a_replayed_level_plays_without_a_heap_allocation(self):
        rows = self.replay_costs()
        with open(PLAYED_RUN) as f:
            frames = json.loads(f.readlines()[-1])["frames"]
        self.assertEqual([row["frame"] for row in rows], list(range(1, frames + 1)))
        # Counting works in this build: building the game scene cannot be done without the heap,
        # so a counter that saw nothing there would make every zero below meaningless.
        self.assertGreater(max(row["allocs"] for row in rows), 1000,
                           "no allocation was counted anywhere: is the counter linked?")
        playing = [row for row in rows if row["state"] == "GameState"]
        excused = [row for row in playing
                   if any(test(row) for test in self.EXCUSED.values())]
        checked = [row for row in playing if row not in excused]
        # The whole first level, its exit flight and the start of the second are checked.
        self.assertGreater(len(checked), 380)
        self.assertLess(len(excused), 15, excused)
        allocating = [row for row in checked if row["allocs"] > 0]
        self.assertEqual(allocating, [], "heap allocations while playing:\n" + "\n".join(
            f"  frame {row['frame']}: {row['allocs']} allocation(s), {row['us']} us"
            for row in allocating) + "\nfind the code with a breakpoint on operator new at that "
            "frame (gdb --args clawline --headless --replay tests/app/played_run.rec)")

    def test_each_line_names_its_frame_and_what_the_game_did(self):
        rows = self.replay_costs()
        self.assertEqual(set(rows[0]), {"frame", "us", "allocs", "state", "pointer", "logged",
                                        "reported"})
        self.assertEqual(rows[0]["state"], "None", "the loading scene has no state machine")
        self.assertIn("MenuState", {row["state"] for row in rows})
        presses = [row["frame"] for row in rows if row["pointer"] == "down"]
        releases = [row["frame"] for row in rows if row["pointer"] == "up"]
        self.assertTrue(presses and len(presses) == len(releases), (presses, releases))
        self.assertTrue(all(down < up for down, up in zip(presses, releases)))
        # The first level started and was won, and the second started: three level reports.
        self.assertEqual(sum(row["reported"] for row in rows), 3)

    def test_a_frame_cost_file_that_cannot_be_written_stops_the_run(self):
        run = self.run_program("--headless", "--frames", "5", "--frame-costs",
                               self.path("missing/costs.jsonl"))
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn("--frame-costs: cannot write", run.stderr)


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    names = sys.argv[2:]
    loader = unittest.TestLoader()
    module = sys.modules[__name__]
    if names:
        suite = loader.loadTestsFromNames(names, module)
    else:
        suite = loader.loadTestsFromModule(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if result.testsRun and len(result.skipped) == result.testsRun else 0)


if __name__ == "__main__":
    main()
