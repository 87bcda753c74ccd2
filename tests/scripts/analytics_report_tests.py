#!/usr/bin/env python3
"""scripts/analytics-report against files of event lines as the desktop analytics service
writes them.

Usage: analytics_report_tests.py [unittest names...]"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "analytics-report")


class Lines:
    """Event lines in the writer's form, numbered in order."""

    def __init__(self):
        self.lines = []

    def add(self, time, session, event, **params):
        self.lines.append(json.dumps({"time": time, "session": session,
                                      "seq": len(self.lines) + 1, "event": event,
                                      "params": params}))
        return self

    def raw(self, text):
        self.lines.append(text)
        return self

    def write(self, path):
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(self.lines) + "\n")


def play(lines, time, session, level, outcome):
    lines.add(time, session, "LevelStart", levelNum=float(level), attemptNum=0.0,
              missionType="Level", missionName="Level")
    lines.add(time, session, outcome, level=float(level), attemptNum=0.0)


class AnalyticsReportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="clawline-report-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def report(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True,
                              timeout=60)

    def two_days(self):
        """Day 0: level 1 won, level 2 lost twice then won; day 3: level 3 lost, a video paid."""
        old = Lines()
        play(old, "2024-05-01T10:00:00.000Z", "s1", 1, "LevelComplete")
        play(old, "2024-05-01T10:01:00.000Z", "s1", 2, "LevelFail")
        old.write(self.path("analytics.1.jsonl"))
        new = Lines()
        play(new, "2024-05-01T10:02:00.000Z", "s1", 2, "LevelFail")
        new.add("2024-05-01T10:03:00.000Z", "s1", "LevelRestart", level=2.0, attemptNum=2.0)
        play(new, "2024-05-01T10:04:00.000Z", "s1", 2, "LevelComplete")
        new.add("2024-05-04T09:00:00.000Z", "s2", "d3_retained")
        play(new, "2024-05-04T09:00:05.000Z", "s2", 3, "LevelFail")
        new.add("2024-05-04T09:01:00.000Z", "s2", "RewardVideoStart", placement="retry_level",
                network="unknown")
        new.add("2024-05-04T09:01:30.000Z", "s2", "RewardVideoShow", placement="retry_level",
                network="Net")
        new.add("2024-05-04T09:02:00.000Z", "s2", "RewardVideoCollect", placement="retry_level")
        new.raw("not json").raw("[1, 2]").raw('{"event": 5}').raw("")
        new.add("2024-05-04T09:03:00.000Z", "s2", "LevelStart", levelNum="three")
        new.write(self.path("analytics.jsonl"))

    def test_a_storage_folder_reads_the_rotated_file_first_and_prints_the_funnel(self):
        self.two_days()
        run = self.report(self.folder)
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual(lines[0], "Events: 16 in 2 session(s), 2024-05-01 to 2024-05-04 (UTC)")
        funnel = lines[lines.index("Level funnel (fail rate: fails per start)") + 2:][:3]
        self.assertEqual([line.split() for line in funnel], [
            ["1", "1", "1", "0", "0", "0.0%"],
            ["2", "3", "1", "2", "1", "66.7%"],
            ["3", "1", "0", "1", "0", "100.0%"],
        ])
        self.assertIn("  day 0: 1 session(s), day 3: 1 session(s)", lines)
        self.assertIn("  milestones: d3_retained", lines)
        self.assertEqual(lines[lines.index("Rewarded videos") + 2].split(),
                         ["retry_level", "1", "1", "1"])
        self.assertIn("  paid in all: 1; milestones: none", lines)
        self.assertIn("skipped 3 line(s) that are not events", run.stderr)

    def test_the_chart_draws_one_group_per_level_and_the_fail_rate_to_scale(self):
        self.two_days()
        chart = self.path("funnel.svg")
        run = self.report(self.folder, "--svg", chart)
        self.assertEqual(run.returncode, 0, run.stderr)
        svg = ElementTree.parse(chart).getroot()
        ns = {"svg": "http://www.w3.org/2000/svg"}
        rects = svg.findall("svg:rect", ns)
        for column in ("starts", "completes", "fails"):
            self.assertEqual(len([r for r in rects if r.get("class") == column]), 3, column)
        rates = [float(r.get("height")) for r in rects if r.get("class") == "failrate"]
        self.assertEqual(len(rates), 3)
        self.assertEqual(rates[0], 0.0)
        self.assertAlmostEqual(rates[1] / rates[2], 2 / 3, places=2)
        starts = [float(r.get("height")) for r in rects if r.get("class") == "starts"]
        self.assertEqual(max(starts), starts[1], "level 2 has the most starts")

    def test_no_events_is_said_plainly_and_a_missing_file_is_an_error(self):
        Lines().write(self.path("empty.jsonl"))
        run = self.report(self.path("empty.jsonl"), "--svg", self.path("empty.svg"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("  no level events", run.stdout.splitlines())
        ElementTree.parse(self.path("empty.svg"))
        missing = self.report(self.path("nothing-here.jsonl"))
        self.assertEqual(missing.returncode, 1)
        self.assertIn("cannot read", missing.stderr)
        empty_folder = self.path("folder")
        os.mkdir(empty_folder)
        self.assertEqual(self.report(empty_folder).returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[1:]])
