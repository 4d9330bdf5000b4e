"""The desktop program under a real X server and window manager, driven as a person drives it.

Usage: test_desktop.py DIGITROVE DIGITROVE_CLI [unittest arguments, e.g. DesktopTest.test_typing]
"""

import json
import os
import re
import shutil
import subprocess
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

    def start(self, today=TODAY, extra=()):
        app = self.x.start_program(DIGITROVE, ["--data-dir", self.folder, "--today", today] + list(extra))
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
        # The game switch has the focus; the table comes after the four tools.
        app.press_keys(screen, "Tab", "Tab", "Tab", "Tab", "Tab")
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

    # -- the player's windows, by the keyboard --

    def open_by_keys(self, app, area):
        """The first area has the focus when the menu opens: Tab on to the area, Enter opens its screen."""
        menu = self.wait_menu(app)
        app.press_keys(menu, *(["Tab"] * area + ["Return"]))
        screen = app.wait_window(title=TITLE, exclude={menu})
        self.wait_fully_open(app, menu, screen)
        return menu, screen

    def window_name(self, window):
        # xdotool's --name search does not match Japanese titles here: compare the names instead.
        return self.x.run("xdotool", "getwindowname", str(window)).strip()

    def wait_new_window(self, app, known, name=None):
        window = app.wait_window(exclude=set(known))
        if name is not None:
            self.assertEqual(self.window_name(window), name)
        return window

    def frame_extents(self, window):
        text = self.x.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        values = [int(v) for v in text.split("=")[-1].split(",")] if "=" in text else [0, 0, 0, 0]
        return values  # left, right, top, bottom

    def assert_fits_the_screen(self, window):
        """The window with the window manager's frame is no larger than the 1024 x 768 screen."""
        g = self.x.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        outer = (g.width + left + right, g.height + top + bottom)
        sys.stderr.write("%s: client %d x %d at (%d, %d), with its frame %d x %d\n"
                         % (self.window_name(window), g.width, g.height, g.x, g.y, outer[0], outer[1]))
        self.assertLessEqual(outer[0], self.x.width, self.window_name(window))
        self.assertLessEqual(outer[1], self.x.height, self.window_name(window))

    def results_by_draw(self):
        lines = self.cli("--today", TODAY, "results", "--game", "3", "--csv").splitlines()[1:]
        fields = [line.split(",") for line in lines]
        return {int(f[0]): f[2] for f in fields if f[2]}

    def leave_screen_and_exit(self, app, menu, screen):
        app.press_keys(screen, "Escape")
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)

    def test_the_finder_by_keys_moves_the_results_tables_selection(self):
        """番号検索 by Tab and Enter; a number of the sample data; Enter on its newest hit selects that
        draw in the results table; Escape gives the table the keyboard again, and its delete button
        (reached by Tab) clears the result of the draw the finder chose."""
        before = self.results_by_draw()
        number = before[2]
        found = json.loads(self.cli("--today", TODAY, "find", "--game", "3", "--number", number, "--json"))
        newest = found["last"]
        self.assertNotIn(newest, range(1, 6), "the hit must lie beyond the rows the table first shows")
        app = self.start()
        menu, screen = self.open_by_keys(app, 3)
        app.press_keys(screen, "Tab", "Return")  # the game switch, then 番号検索
        finder = self.wait_new_window(app, {menu, screen}, "NUMBERS3 番号検索")
        app.type_text(finder, number)
        app.press_keys(finder, "Return")                        # searches at once; the newest hit is current
        app.press_keys(finder, "Tab", "Tab", "Tab", "Return")   # the box and range choices, then the hits
        app.press_keys(finder, "Escape")
        app.wait_gone(finder)
        xh.wait_until(lambda: self.x.active_window() == screen, 10, "the results table to have the keyboard again")
        # From 番号検索 on: import, export, check, the table, add, update, delete.
        app.press_keys(screen, *(["Tab"] * 7 + ["Return"]))
        question = self.wait_new_window(app, {menu, screen})
        app.press_keys(question, "Return")  # はい
        app.wait_gone(question)
        after = self.results_by_draw()
        self.assertEqual(sorted(set(before) - set(after)), [newest])
        self.assertEqual({d: n for d, n in before.items() if d != newest}, after)
        self.leave_screen_and_exit(app, menu, screen)

    def test_the_ticket_book_by_keys_adds_a_ticket_and_closes_through_the_window_manager(self):
        app = self.start()
        menu, screen = self.open_by_keys(app, 3)
        app.press_keys(screen, "Tab", "Tab", "Tab", "Tab", "Return")  # on to 当せん照合
        book = self.wait_new_window(app, {menu, screen}, "購入記録")
        app.type_text(book, "381")          # the number field has the focus
        app.press_keys(book, "Return")      # 追加, the default button

        def listed():
            tickets = json.loads(self.cli("tickets", "list", "--json"))["tickets"]
            return [t for t in tickets if t["number"] == "381"]

        tickets = xh.wait_until(listed, 10, "the ticket in the book")
        self.assertEqual(len(tickets), 1, tickets)
        self.x.close_window(book)
        app.wait_gone(book)
        xh.wait_until(lambda: self.x.active_window() == screen, 10, "the results table to have the keyboard again")
        self.leave_screen_and_exit(app, menu, screen)
        self.assertEqual(len(listed()), 1)

    def test_closing_the_back_test_through_the_window_manager_while_it_runs(self):
        report = os.path.join(self.folder, "YOSO_RESULT.dat")
        app = self.start()
        menu, screen = self.open_by_keys(app, 0)
        app.press_keys(screen, "ctrl+shift+b")
        window = self.wait_new_window(app, {menu, screen}, "NUMBERS3 予想の検証")
        self.assert_fits_the_screen(window)
        app.activate(window)
        # Enter starts the run (the default button); the close request follows at once, while it runs.
        subprocess.run(["sh", "-c", 'xdotool key Return && wmctrl -i -c "$1"', "sh", hex(window)],
                       env=self.x.env(), check=True, timeout=30)
        app.wait_gone(window)
        self.assertTrue(app.alive(), app.output())
        xh.wait_until(lambda: self.x.active_window() == screen, 10, "the prediction screen to have the keyboard again")
        self.assertTrue(self.x.is_viewable(screen))
        # The run stopped and wrote what it had: whole lines of draw, number and hits.
        with open(report, "rb") as f:
            data = f.read()
        lines = data.split(b"\r\n")
        self.assertEqual(lines[-1], b"", "the report ends inside a line")
        whole = re.compile(rb"\d+\x89\xf1 +\d+[^\r\n]* ")  # 回 in code page 932; the hit marks; a blank
        self.assertEqual([line for line in lines[:-1] if not whole.fullmatch(line)], [])
        # The whole run's report (the window's default range, draw 200 on, and method) has more lines.
        full = os.path.join(self.folder, "full-run.dat")
        self.cli("--today", TODAY, "backtest", "--game", "3", "--last", str(max(self.results_by_draw()) - 199),
                 "--out", full)
        with open(full, "rb") as f:
            full_lines = f.read().count(b"\r\n")
        sys.stderr.write("the stopped run's report holds %d lines, the whole run's %d\n" % (len(lines) - 1, full_lines))
        self.assertLess(len(lines) - 1, full_lines, "the run had ended before the window closed")
        # The program still answers: the window opens again, and Escape closes it.
        app.press_keys(screen, "ctrl+shift+b")
        window = self.wait_new_window(app, {menu, screen}, "NUMBERS3 予想の検証")
        app.press_keys(window, "Escape")
        app.wait_gone(window)
        self.leave_screen_and_exit(app, menu, screen)

    def test_the_statistics_window_and_the_generator_by_keys(self):
        pdf = os.path.join(self.folder, "stats.pdf")
        app = self.start(extra=["--print-pdf", pdf])
        # 詳しい統計: Tab from the graph screen's page arrows' hidden focus to the game switch, then the button.
        menu, screen = self.open_by_keys(app, 2)
        app.press_keys(screen, "Tab", "Tab", "Return")
        stats = self.wait_new_window(app, {menu, screen}, "NUMBERS3 詳しい統計")
        self.assert_fits_the_screen(stats)
        self.assert_not_blank(stats)
        g = self.x.geometry(stats)
        pages = xh.Geometry(g.x, g.y + g.height // 4, g.width, g.height * 3 // 4)
        first = self.x.screenshot(pages).rows
        app.press_keys(stats, "ctrl+Tab")
        xh.wait_until(lambda: self.x.screenshot(pages).rows != first, 10, "Ctrl+Tab to show the next page", interval=0.1)
        app.press_keys(stats, "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")  # round the four pages to the first again
        xh.wait_until(lambda: self.x.screenshot(pages).rows == first, 10, "the first page again", interval=0.1)
        # Alt+P prints the page on view, here into the PDF file given at start-up.
        app.press_keys(stats, "alt+p")
        xh.wait_until(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, 20, "the printout in " + pdf,
                      interval=0.1)
        with open(pdf, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        app.press_keys(stats, "Escape")
        app.wait_gone(stats)
        xh.wait_until(lambda: self.x.active_window() == screen, 10, "the graph screen to have the keyboard again")
        app.press_keys(screen, "Escape")
        self.wait_back_at_menu(app, menu, screen)

        # 数字の絞り込み: from the prediction screen's game switch, past 過去の予想と結果.
        app.press_keys(menu, "shift+Tab", "shift+Tab", "Return")  # the menu's focus is on the graphs area
        screen = app.wait_window(title=TITLE, exclude={menu})
        self.wait_fully_open(app, menu, screen)
        app.press_keys(screen, "Tab", "Tab", "Return")
        generator = self.wait_new_window(app, {menu, screen}, "NUMBERS3 数字の絞り込み")
        self.assert_fits_the_screen(generator)
        self.assert_not_blank(generator)
        app.press_keys(generator, "Escape")
        app.wait_gone(generator)
        xh.wait_until(lambda: self.x.active_window() == screen, 10, "the prediction screen to have the keyboard again")
        self.leave_screen_and_exit(app, menu, screen)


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
