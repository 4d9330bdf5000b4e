"""The download screen under a real X server: closed through the window manager mid-download.

Usage: test_download_close.py DIGITROVE DIGITROVE_CLI TROVE_SERVER_SCRIPT [unittest arguments]
"""

import json
import os
import subprocess
import sys
import tempfile
import shutil

import test_desktop as desk
import xharness as xh

SERVER_SCRIPT = None
DATA_FILES = ("Tousen.Dat", "Tousen4.Dat", "Tyusen.Dat", "SAMPLE-DATA.txt")
SCREEN_SIZE = (449, 200)


def read(path):
    """The file's bytes; its name is matched without regard to letter case, as the program does."""
    folder, name = os.path.split(path)
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            with open(os.path.join(folder, entry), "rb") as f:
                return f.read()
    raise FileNotFoundError(path)


class DownloadCloseTest(desk.DesktopTest):
    def start_server(self):
        root = tempfile.mkdtemp(prefix="digitrove-server-")
        self.addCleanup(shutil.rmtree, root, True)
        os.makedirs(os.path.join(root, "files"))
        for name, size in (("tousen.dat", 1200), ("tousen4.dat", 3000), ("tyusen.dat", 16), ("news.txt", 0)):
            with open(os.path.join(root, "files", name), "wb") as f:
                f.write(b"0\r\n" if name == "news.txt" else b"x" * size)
        # The second file stops after its first read and stays silent.
        with open(os.path.join(root, "rules.json"), "w") as f:
            json.dump({"tousen4.dat": {"stall_after": 500}}, f)
        server = subprocess.Popen([sys.executable, SERVER_SCRIPT, root], stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        line = server.stdout.readline()
        self.assertTrue(line.startswith("PORT "), line)
        return root, "http://127.0.0.1:%d/trovedata/" % int(line.split()[1])

    def test_closing_the_download_screen_mid_download(self):
        root, url = self.start_server()
        originals = {name: read(os.path.join(self.folder, name)) for name in DATA_FILES}
        # A later day lacks results: the program offers the download.
        app = self.x.start_program(desk.DIGITROVE, ["--data-dir", self.folder, "--today", desk.LATER],
                                   extra_env={"TROVEDOWN_URL": url, "TROVEDOWN_STALL_MS": "3000"})
        menu = self.wait_menu(app)
        question = app.wait_window(title=desk.TITLE, exclude={menu})
        app.press_keys(question, "Return")  # Yes
        app.wait_gone(question)
        screen = app.wait_window(title=desk.TITLE, size=SCREEN_SIZE, exclude={menu, question})
        # The folder holds sample data: the screen asks before it downloads.
        samples = app.wait_window(title=desk.TITLE, exclude={menu, question, screen})
        app.press_keys(samples, "Return")  # Yes
        app.wait_gone(samples)

        def asked_second_file():
            try:
                with open(os.path.join(root, "requests.log"), encoding="latin-1") as log:
                    return "tousen4.dat" in log.read()
            except OSError:
                return False
        xh.wait_until(asked_second_file, 20, "the download of the second file")
        self.x.close_window(screen)  # acts as the stop button; the library is waiting for the server
        # The library gives up on the silent server; the stop message comes.
        message = app.wait_window(title=desk.TITLE, exclude={menu, question, screen, samples}, timeout=30)
        app.press_keys(message, "Return")
        xh.wait_until(lambda: not app.alive() or (screen not in app.windows() and message not in app.windows()),
                      20, "the download screen to close")
        self.assertTrue(app.alive(), "the program ended: " + app.output())
        xh.wait_until(lambda: self.x.is_viewable(menu), 20, "the menu")
        for name in DATA_FILES:
            self.assertEqual(read(os.path.join(self.folder, name)), originals[name], name)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "Sample_Backup")))
        self.close_menu_and_expect_exit(app, menu)


def main():
    def take(paths):
        global SERVER_SCRIPT
        SERVER_SCRIPT = paths[0]
    desk.main(__doc__, 1, take)


if __name__ == "__main__":
    main()
