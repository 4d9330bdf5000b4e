"""A printout under a real X server: its progress window closed through the window manager mid-print.

Usage: test_print_close.py DIGITROVE DIGITROVE_CLI [unittest arguments]
"""

import os
import subprocess

import test_desktop as desk
import xharness as xh

RESULTS_AREA = 3
PRINT_BUTTON = (442, 400)         # the results table's print button (384, 366, 116 x 69)
DIALOG_PRINT_BUTTON = (74, 206)   # the print range dialog's print button (16, 172, 116 x 69)


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    raise AssertionError("pdfinfo gave no page count: " + out)


class PrintCloseTest(desk.DesktopTest):
    def test_closing_the_progress_window_mid_print(self):
        pdf = os.path.join(self.folder, "results.pdf")
        app = self.x.start_program(desk.DIGITROVE, ["--data-dir", self.folder, "--today", desk.TODAY,
                                                    "--print-pdf", pdf])
        menu = self.wait_menu(app)
        screen = self.open_screen(app, menu, RESULTS_AREA)
        self.wait_fully_open(app, menu, screen)
        app.click(screen, *PRINT_BUTTON)
        dialog = app.wait_window(title=desk.TITLE, exclude={menu, screen})
        app.click(dialog, *DIALOG_PRINT_BUTTON)  # every draw: well over a hundred pages
        notice = app.wait_window(title=desk.TITLE, exclude={menu, screen, dialog})
        self.x.close_window(notice)
        xh.wait_until(lambda: not app.alive() or notice not in app.windows(), 20, "the progress window to close")
        self.assertTrue(app.alive(), "the program ended: " + app.output())
        # The screen is usable again: it goes back to the menu, and the menu ends the program.
        xh.wait_until(lambda: dialog not in app.windows(), 20, "the print dialog to close")
        self.x.close_window(screen)
        self.wait_back_at_menu(app, menu, screen)
        self.close_menu_and_expect_exit(app, menu)
        # What was printed before the stop is a whole document, cut short.
        with open(pdf, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"%PDF") and b"%%EOF" in data[-64:], "the PDF is not whole")
        all_rows = len(self.cli("results", "--game", "3").splitlines())
        pages = pdf_pages(pdf)
        self.assertGreaterEqual(pages, 1)
        self.assertLess(pages * 60, all_rows, "the printout was not stopped: %d pages" % pages)


def main():
    desk.main(__doc__)


if __name__ == "__main__":
    main()
