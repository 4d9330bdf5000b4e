#!/usr/bin/env python3
"""follow_help.py CLI BASH_COMPLETION COMPLETION MAN_PAGE

Every command and option that `CLI --help` lists is offered by the bash
completion (the commands for the first word, each command's options after
it, the global options everywhere) and named in the manual page.
"""
import re
import subprocess
import sys


def help_lists(cli):
    text = subprocess.run([cli, "--help"], check=True, capture_output=True, text=True).stdout
    section, globals_, commands = None, set(), {}
    for line in text.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            section = line
            continue
        if section and section.startswith("Global options") and line.startswith("  --"):
            globals_.add(line.split()[0].rstrip(","))
        if section == "Commands:" and re.match(r"^  [a-z]", line):
            usage = re.split(r"\s{2,}", line.strip())[0]
            name = usage.split()[0]
            commands.setdefault(name, set()).update(re.findall(r"--[a-z][a-z-]*", usage))
    return globals_, commands


def complete(bash_completion, completion, words):
    """What the completion offers for the last of `words` (the word being typed)."""
    line = " ".join(words)
    array = " ".join("'%s'" % w for w in words)
    script = f"""
source {bash_completion}
source {completion}
COMP_WORDS=({array}); COMP_CWORD={len(words) - 1}; COMP_LINE='{line}'; COMP_POINT={len(line)}
_digitrove_cli digitrove-cli '{words[-1]}' '{words[-2]}'
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    out = subprocess.run(["bash", "-c", script], check=True, capture_output=True, text=True).stdout
    return set(out.split())


def main():
    cli, bash_completion, completion, man_page = sys.argv[1:5]
    globals_, commands = help_lists(cli)
    assert {"--data-dir", "--today", "--help", "--version"} <= globals_, globals_
    assert len(commands) >= 14, sorted(commands)
    man = open(man_page, encoding="utf-8").read().replace("\\-", "-")
    failures = []

    offered = complete(bash_completion, completion, ["digitrove-cli", ""])
    if offered != set(commands):
        failures.append(f"first word: offered {sorted(offered)}, --help lists {sorted(commands)}")
    offered = complete(bash_completion, completion, ["digitrove-cli", "--"])
    if offered != globals_:
        failures.append(f"global options: offered {sorted(offered)}, --help lists {sorted(globals_)}")
    for name, options in sorted(commands.items()):
        if name == "config":
            offered = complete(bash_completion, completion, ["digitrove-cli", "config", ""])
            expected = {"get", "set"}
        else:
            offered = complete(bash_completion, completion, ["digitrove-cli", name, "--"])
            expected = options | {"--data-dir", "--today"}
        if offered != expected:
            failures.append(f"{name}: offered {sorted(offered)}, --help lists {sorted(expected)}")
        if not re.search(r"\\fB%s\\fR|^\.B[IR]? \"?%s\b" % (re.escape(name), re.escape(name)), man, re.M):
            failures.append(f"{name}: not a command of the manual page")
        for option in sorted(options | globals_):
            if option not in man:
                failures.append(f"{name}: the manual page does not name {option}")
    print(f"{len(commands)} commands, {sum(map(len, commands.values()))} command options checked")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
