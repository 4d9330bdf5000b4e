"""The desktop program under a real X server and window manager, driven as a person drives it.

Usage: test_desktop.py DIGITROVE DIGITROVE_CLI [unittest arguments, e.g. DesktopTest.test_typing]
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

import xharness as xh

DIGITROVE = DIGITROVE_CLI = None

TITLE = "^Digitrove"
MAIN_SIZE = (640, 458)  # the menu and the main screens at scale 1 (the fitted design size)
# Centres of the menu's four areas (design twips / 15): prediction, slot machine, graphs, results table.
AREA_CENTRES = [(163, 180), (472, 181), (163, 354), (472, 354)]
# Inside the return button of every main screen (504 or 496, 366, 116 x 69).
RETURN_BUTTON = (558, 400)
# The results table's add button (24, 366, 116 x 69); the entry screen's register button (16, 267, 116 x 69).
ADD_BUTTON = (82, 400)
REGISTER_BUTTON = (74, 300)

# The slot machine's start picture (32, 360, 339 x 75) and its NUMBERS3 reels (left 32 to 598, top 112).
START_BUTTON = (201, 397)
REELS = (32, 112, 566, 100)

TODAY = "2026-12-11"  # sample data for this day has every past draw's result: no download question
LATER = "2026-12-15"  # with the same data, the draws of 12-11 and 12-14 lack their results


class DesktopTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="digitrove-x11-")
        self.cli("--today", TODAY, "sample-data")
        self.x = xh.XSession()
        self.x.__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        self.addCleanup(shutil.rmtree, self.folder, True)

    def cli(self, *args):
        import subprocess
        return subprocess.run([DIGITROVE_CLI, "--data-dir", self.folder] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def start(self, today=TODAY):
        app = self.x.start_program(DIGITROVE, ["--data-dir", self.folder, "--today", today])
        return app

    def wait_menu(self, app):
        return app.wait_window(title=TITLE, size=MAIN_SIZE)

    def open_screen(self, app, menu, area):
        app.click(menu, *AREA_CENTRES[area])
        return app.wait_window(title=TITLE, exclude={menu})

    def wait_fully_open(self, app, menu, screen):
        xh.wait_until(lambda: self.x.geometry(screen).size == MAIN_SIZE and not self.x.is_viewable(menu),
                      20, "the screen to stand at full height with the menu hidden")

    def wait_back_at_menu(self, app, menu, screen):
        xh.wait_until(lambda: not app.alive() or (screen not in app.windows() and self.x.is_viewable(menu)),
                      20, "the menu to come back")
        self.assertTrue(app.alive(), "the program ended: " + app.output())

    def close_menu_and_expect_exit(self, app, menu):
        self.x.close_window(menu)
        status = app.wait_exit()
        self.assertEqual(status, 0, app.output())

    def assert_not_blank(self, window):
        """A screenshot of the real window shows many colours (its pictures), once it has painted."""
        seen = []

        def painted():
            seen.append(self.x.screenshot(self.x.geometry(window)).distinct_colours())
            return seen[-1] > 100

        try:
            xh.wait_until(painted, 10, "window %s to paint" % window, interval=0.2)
        except xh.HarnessError:
            self.fail("window %s looks blank: %d colours" % (window, seen[-1]))

    # -- the menu and the four main screens --

    def test_each_screen_opens_by_click_and_closes_through_the_window_manager(self):
        app = self.start()
        menu = self.wait_menu(app)
        self.assert_not_blank(menu)
        for area in range(4):
            with self.subTest(area=area):
                screen = self.open_screen(app, menu, area)
                self.wait_fully_open(app, menu, screen)
                self.assert_not_blank(screen)
                self.assertEqual(self.x.geometry(screen).size, MAIN_SIZE)
                self.x.close_window(screen)
                self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def test_closing_a_screen_during_its_opening_curtain(self):
        app = self.start()
        menu = self.wait_menu(app)
        for area in range(4):
            with self.subTest(area=area):
                screen = self.open_screen(app, menu, area)
                self.x.close_window(screen)  # the curtain takes more than a second
                self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def test_closing_a_screen_during_its_closing_curtain(self):
        app = self.start()
        menu = self.wait_menu(app)
        for area in range(4):
            with self.subTest(area=area):
                screen = self.open_screen(app, menu, area)
                self.wait_fully_open(app, menu, screen)
                app.click(screen, *RETURN_BUTTON)
                xh.wait_until(lambda: self.x.is_viewable(menu), 10, "the menu beneath the closing screen")
                self.x.close_window(screen)
                self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def close_menu_during_curtains(self, closing):
        for area in range(4):
            with self.subTest(area=area):
                app = self.start()
                menu = self.wait_menu(app)
                screen = self.open_screen(app, menu, area)
                if closing:
                    self.wait_fully_open(app, menu, screen)
                    app.click(screen, *RETURN_BUTTON)
                    xh.wait_until(lambda: self.x.is_viewable(menu), 10, "the menu beneath the closing screen")
                self.close_menu_and_expect_exit(app, menu)

    def test_closing_the_menu_during_a_screens_curtains_ends_the_program(self):
        self.close_menu_during_curtains(closing=False)

    def test_closing_the_menu_during_a_screens_closing_curtain_ends_the_program(self):
        self.close_menu_during_curtains(closing=True)

    # -- the slot machine's reels --

    def reels_picture(self, screen):
        g = self.x.geometry(screen)
        return self.x.screenshot(xh.Geometry(g.x + REELS[0], g.y + REELS[1], REELS[2], REELS[3])).rows

    def start_reels(self, app, menu):
        screen = self.open_screen(app, menu, 1)
        self.wait_fully_open(app, menu, screen)
        app.click(screen, *START_BUTTON)
        first = self.reels_picture(screen)
        xh.wait_until(lambda: self.reels_picture(screen) != first, 10, "the reels to turn", interval=0.1)
        return screen

    @staticmethod
    def cpu_seconds(pid):
        """User and system time of the process so far (fields 14 and 15 of /proc/PID/stat)."""
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def test_closing_the_slot_machine_while_its_reels_turn(self):
        app = self.start()
        menu = self.wait_menu(app)
        for how in ("window manager", "return button"):
            with self.subTest(how=how):
                screen = self.start_reels(app, menu)
                if how == "window manager":
                    self.x.close_window(screen)
                else:
                    app.click(screen, *RETURN_BUTTON)
                self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def test_turning_reels_leave_the_processor_mostly_idle(self):
        app = self.start()
        menu = self.wait_menu(app)
        screen = self.start_reels(app, menu)
        before, start = self.cpu_seconds(app.pid), time.monotonic()
        time.sleep(5)  # a measurement over a span of time: nothing to wait for
        used, elapsed = self.cpu_seconds(app.pid) - before, time.monotonic() - start
        sys.stderr.write("CPU time of the program during %.1f s of turning reels: %.2f s (%.0f%% of one core)\n"
                         % (elapsed, used, 100 * used / elapsed))
        self.assertLess(used / elapsed, 0.2, "the reels keep a core busy")
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    # -- borders --

    def test_menu_and_screens_have_a_fixed_size_and_no_maximise(self):
        app = self.start()
        menu = self.wait_menu(app)
        actions = self.x.allowed_actions(menu)
        self.assertIn("CLOSE", actions)
        self.assertIn("MINIMIZE", actions)
        self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)
        self.x.run("xdotool", "windowsize", str(menu), "700", "520")
        self.x.run("wmctrl", "-i", "-r", hex(menu), "-b", "add,maximized_vert,maximized_horz")
        time.sleep(0.3)  # the window manager answers asynchronously; nothing may change
        self.assertEqual(self.x.geometry(menu).size, MAIN_SIZE)

        screen = self.open_screen(app, menu, 3)
        self.wait_fully_open(app, menu, screen)
        actions = self.x.allowed_actions(screen)
        self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)

        # The entry screen: a fixed dialog border; the window manager may offer nothing larger.
        app.click(screen, *ADD_BUTTON)
        entry = app.wait_window(title=TITLE, exclude={menu, screen})
        actions = self.x.allowed_actions(entry)
        self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)
        self.assert_not_blank(entry)
        self.x.close_window(entry)
        app.wait_gone(entry)
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    # -- typing into the result entry screen --

    def open_entry_after_declining_the_download(self, app):
        """Start-up on data whose latest past draws lack results: the download question is answered
        No with the Escape key; then the results table and its entry screen (add) are opened."""
        menu = self.wait_menu(app)
        question = app.wait_window(title=TITLE, exclude={menu})
        app.press_keys(question, "Escape")
        app.wait_gone(question)
        screen = self.open_screen(app, menu, 3)
        self.wait_fully_open(app, menu, screen)
        app.click(screen, *ADD_BUTTON)
        entry = app.wait_window(title=TITLE, exclude={menu, screen}, size=(541, 363))
        return menu, screen, entry

    def register_and_exit(self, app, menu, screen, entry):
        app.click(entry, *REGISTER_BUTTON)
        app.wait_gone(entry)
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def new_result_lines(self, before):
        after = self.cli("--today", LATER, "results", "--game", "3", "--csv").splitlines()
        return [line for line in after if line not in set(before)]

    def test_typing_a_winning_number_registers_it(self):
        before = self.cli("--today", LATER, "results", "--game", "3", "--csv").splitlines()
        app = self.start(LATER)
        menu, screen, entry = self.open_entry_after_declining_the_download(app)
        app.type_text(entry, "381")
        app.press_keys(entry, "Return")  # on to the straight prize
        app.type_text(entry, "90000")
        self.register_and_exit(app, menu, screen, entry)
        added = [line for line in self.new_result_lines(before) if ",2026/12/14," in line]
        self.assertEqual(len(added), 1, added)  # the preselected draw: the last one before today
        self.assertRegex(added[0], r"^8305,2026/12/14,381,90000,")

    def test_editing_keys_in_a_full_field(self):
        """Delete, BackSpace and Tab keep their usual meaning in a full number field.
        Fails until the entry screens' key filter lets keys that are not characters through."""
        before = self.cli("--today", LATER, "results", "--game", "3", "--csv").splitlines()
        app = self.start(LATER)
        menu, screen, entry = self.open_entry_after_declining_the_download(app)
        app.type_text(entry, "381")                # full: three digits
        app.press_keys(entry, "BackSpace")         # 38
        app.type_text(entry, "2")                  # 382
        app.press_keys(entry, "Home", "Delete")    # 82, in a field that was full
        app.type_text(entry, "4")                  # 482
        app.press_keys(entry, "Tab")               # a full field lets the focus go on
        app.type_text(entry, "1200")               # the straight prize
        self.register_and_exit(app, menu, screen, entry)
        added = [line for line in self.new_result_lines(before) if ",2026/12/14," in line]
        self.assertEqual(len(added), 1, added)  # the preselected draw: the last one before today
        self.assertRegex(added[0], r"^8305,2026/12/14,482,1200,")

    # -- the keyboard alone --

    def test_the_keyboard_alone_opens_a_screen_moves_through_the_table_and_returns(self):
        """The first area has the focus when the menu opens; Tab goes on to the fourth area (and
        round past the settings button), Enter opens the results table; keys select rows, the
        wheel scrolls; Escape goes back to the menu."""
        app = self.start()
        menu = self.wait_menu(app)
        app.press_keys(menu, "Tab", "Tab", "Tab", "Tab", "Tab")  # areas 1, 2, 3, settings, area 0
        app.press_keys(menu, "shift+Tab", "shift+Tab")            # settings, then the fourth area
        app.press_keys(menu, "Return")
        screen = app.wait_window(title=TITLE, exclude={menu})
        self.wait_fully_open(app, menu, screen)
        # The game switch has the focus; the table comes after the three tools.
        app.press_keys(screen, "Tab", "Tab", "Tab", "Tab")
        table = xh.Geometry(self.x.geometry(screen).x + 24, self.x.geometry(screen).y + 200, 577, 161)
        plain = self.x.screenshot(table).rows
        app.press_keys(screen, "Home")
        # The selected row is drawn in pure red with white text.
        xh.wait_until(lambda: self.red_rows(table) == [0], 10, "the first row to be selected")
        app.press_keys(screen, "Down", "Down")
        xh.wait_until(lambda: self.red_rows(table) == [2], 10, "the selection to move down two rows")
        self.assertNotEqual(self.x.screenshot(table).rows, plain)
        # A wheel notch scrolls by a row and, as the scroll bar does, clears the selection.
        app.click(screen, 300, 300, button=5)
        xh.wait_until(lambda: self.red_rows(table) == [], 10, "the wheel to scroll the table")
        app.press_keys(screen, "Escape")
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def red_rows(self, table):
        """The data rows (0-4) of the results table that are marked: cells filled with pure red."""
        rows = self.x.screenshot(table).rows
        marked = []
        for row in range(5):
            y = row * 32 + 16  # the middle of data row r, from the table's first data row
            if y < len(rows) and sum(1 for pixel in rows[y] if pixel == (255, 0, 0)) > 100:
                marked.append(row)
        return marked


def main(doc=__doc__, extra_paths=0, take_paths=None):
    """Runs the tests of the calling script: the command line gives DIGITROVE, DIGITROVE_CLI, then
    `extra_paths` more paths (handed to `take_paths`), then unittest's own arguments."""
    global DIGITROVE, DIGITROVE_CLI
    first_test_arg = 3 + extra_paths
    if len(sys.argv) < first_test_arg:
        sys.exit(doc)
    DIGITROVE, DIGITROVE_CLI = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if take_paths:
        take_paths([os.path.abspath(p) for p in sys.argv[3:first_test_arg]])
    try:
        xh.require_tools()
    except xh.HarnessError as error:
        sys.exit("FAILED: %s" % error)
    unittest.main(module="__main__", argv=[sys.argv[0]] + sys.argv[first_test_arg:], verbosity=2)


if __name__ == "__main__":
    main()
