#!/usr/bin/env python3
"""Checks the application's layers: a source includes only headers of its own layer or lower ones.

Foundation -> Controllers -> Views -> Dashboard/Common -> Dashboard/Inspector -> feature areas -> App.
Feature areas never include one another.
Below the views nothing includes a widget header. Exits 1 and names each offending include.
"""
import pathlib
import re
import sys

FEATURES = ["Screen", "Project", "Dashboard", "Styleguide", "Notes", "Flows", "Notifications",
            "Import", "Extensions", "Integrations", "Search", "Onboarding"]
RANK = {"Foundation": 0, "Controllers": 1, "Views": 2, "App": 4}
RANK.update({name: 3 for name in FEATURES})
# The dashboard's shared controls and inspector: below every feature area, the dashboard's own included.
RANK.update({"Dashboard/Common": 2.3, "Dashboard/Inspector": 2.6})
WIDGET_HEADERS = re.compile(r"^(QtWidgets/|Q(Widget|Dialog|Label|PushButton|AbstractButton|LineEdit|"
                            r"TextEdit|MainWindow|Menu|MenuBar|Action|Application|ScrollArea|"
                            r"AbstractScrollArea|Layout|BoxLayout|GridLayout|StackedWidget|Frame|"
                            r"Style|StyleOption|ToolTip|ToolButton|ComboBox|ListView|TreeView|TableView)\b)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def layer_of(relative):
    if len(relative.parts) > 2 and "/".join(relative.parts[:2]) in RANK:
        return "/".join(relative.parts[:2])
    return relative.parts[0] if relative.parts and relative.parts[0] in RANK else None


def main(root):
    root = pathlib.Path(root)
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "tests" in path.parts or "bench" in path.parts:
            continue
        relative = path.relative_to(root)
        layer = layer_of(relative)
        if layer is None:
            continue
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            if included.startswith("Moxary/"):
                target = layer_of(pathlib.PurePath(included).relative_to("Moxary"))
                if target is None:
                    continue
                if RANK[target] > RANK[layer] or (RANK[target] == 3 and RANK[layer] == 3 and target != layer):
                    problems.append(f"{relative}: {layer} must not include {included}")
            elif RANK[layer] < RANK["Views"] and WIDGET_HEADERS.match(included):
                problems.append(f"{relative}: {layer} is below the views and must not include <{included}>")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} layer violations")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "Moxary"))
