"""The prediction screen closed through the window manager in the middle of a run.

Usage: test_prediction_close.py DIGITROVE DIGITROVE_CLI [unittest arguments]
"""

import os
import sys
import time
import unittest

import test_desktop as desktop
import xharness as xh

# The predict button (384, 366, 116 x 69); the method dialog's predict button (16, 160, 116 x 69).
PREDICT_BUTTON = (442, 400)
DIALOG_PREDICT_BUTTON = (74, 194)
METHOD_DIALOG_SIZE = (386, 233)
# In the tenth row (363, 312, 225 x 41 for NUMBERS3): a point that stays white while the rows are
# shown, and the first digit's place, white until that digit has dropped.
ROW_BACKGROUND = (583, 332)
LAST_ROW_FIRST_DIGIT = (370, 316)
WHITE = (255, 255, 255)


def cpu_seconds(pid):
    """User and system time the process has used, from /proc/PID/stat."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class PredictionCloseTest(unittest.TestCase):
    # The desktop tests' set-up and helpers: a sample data folder, a session, the program.
    setUp = desktop.DesktopTest.setUp
    cli = desktop.DesktopTest.cli
    start = desktop.DesktopTest.start
    wait_menu = desktop.DesktopTest.wait_menu
    open_screen = desktop.DesktopTest.open_screen
    wait_fully_open = desktop.DesktopTest.wait_fully_open
    wait_back_at_menu = desktop.DesktopTest.wait_back_at_menu
    close_menu_and_expect_exit = desktop.DesktopTest.close_menu_and_expect_exit

    def pixel(self, window, point):
        g = self.x.geometry(window)
        return self.x.screenshot(xh.Geometry(g.x + point[0], g.y + point[1], 1, 1)).rows[0][0]

    def start_run(self, app, menu):
        screen = self.open_screen(app, menu, 0)
        self.wait_fully_open(app, menu, screen)
        app.click(screen, *PREDICT_BUTTON)
        dialog = app.wait_window(title=desktop.TITLE, exclude={menu, screen}, size=METHOD_DIALOG_SIZE)
        app.click(dialog, *DIALOG_PREDICT_BUTTON)
        app.wait_gone(dialog)
        return screen

    def test_closing_the_prediction_screen_during_a_run(self):
        results = [self.cli("--today", desktop.TODAY, "results", "--game", str(game), "--csv") for game in (3, 4)]
        app = self.start()
        menu = self.wait_menu(app)

        # In the thinking wait, which lasts about seven seconds.
        screen = self.start_run(app, menu)
        before = cpu_seconds(app.pid)
        time.sleep(2.0)
        used = cpu_seconds(app.pid) - before
        print("CPU time over 2 s of the thinking wait: %.2f s" % used, file=sys.stderr)
        self.assertLess(used, 1.0, "the thinking wait keeps the processor busy")
        self.assertFalse(self.pixel(screen, ROW_BACKGROUND) == WHITE, "the rows already show")
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)

        # While the digits drop: the rows show, the last row's first digit has not dropped yet.
        screen = self.start_run(app, menu)
        xh.wait_until(lambda: self.pixel(screen, ROW_BACKGROUND) == WHITE, 30, "the rows of numbers",
                      interval=0.1)
        self.assertEqual(self.pixel(screen, LAST_ROW_FIRST_DIGIT), WHITE, "the digits had all dropped")
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)

        # The program lives on: the screen opens again and returns.
        screen = self.open_screen(app, menu, 0)
        self.wait_fully_open(app, menu, screen)
        app.click(screen, *desktop.RETURN_BUTTON)
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)
        self.assertEqual([self.cli("--today", desktop.TODAY, "results", "--game", str(game), "--csv") for game in (3, 4)], results)


def main():
    desktop.main(__doc__)


if __name__ == "__main__":
    main()
