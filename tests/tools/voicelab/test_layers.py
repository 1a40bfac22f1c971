"""The voice lab's stages import downward only: a module may import its own
stage and those below it (voicelab.STAGES, lowest first) and
voicelab.paths, never a stage above, also not inside a function; and no
modules import each other round in a cycle."""

import ast
import os

import voicelab

# Modules at the package's top: paths and synth (the library) are below
# every stage, the command
# is above them all.
BELOW_ALL = {"voicelab.paths", "voicelab.synth"}
ABOVE_ALL = {"voicelab.__main__"}


def modules(root):
    """Module name -> file, for every .py file of the package at root."""
    out = {}
    base = os.path.dirname(root)
    for folder, _, files in os.walk(root):
        for f in files:
            if f.endswith(".py"):
                path = os.path.join(folder, f)
                name = os.path.relpath(path, base)[:-3].replace(os.sep, ".")
                out[name[:-len(".__init__")] if name.endswith(".__init__")
                    else name] = path
    return out


def imports(path, known):
    """(line, module) of every voicelab module the file imports, at any
    depth of the code; `from P import M` names module P.M where it is one."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    out = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            out += [(node.lineno, a.name) for a in node.names]
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            for a in node.names:
                full = node.module + "." + a.name
                out.append((node.lineno, full if full in known else node.module))
    return [(line, m) for line, m in out if m.split(".")[0] == "voicelab"]


def rank(module, stages):
    """Where a module stands: -1 below every stage, len(stages) above, its
    stage's index otherwise; None for a module in no stage."""
    if module in BELOW_ALL:
        return -1
    if module in ABOVE_ALL or module == "voicelab":
        return len(stages)
    parts = module.split(".")
    if len(parts) > 1 and parts[1] in stages:
        return stages.index(parts[1])
    return None


def problems(root, stages):
    """Upward imports, modules outside the stages and import cycles of the
    package at root, as readable lines (none when it keeps its layers)."""
    known = modules(root)
    found, edges = [], {m: set() for m in known}
    for m, path in sorted(known.items()):
        here = rank(m, stages)
        if here is None:
            found.append("%s is in no stage" % m)
            continue
        for line, target in imports(path, known):
            if target in known and target != m:
                edges[m].add(target)
            there = rank(target, stages)
            if there is not None and there > here:
                found.append("%s:%d imports %s, a stage above"
                             % (os.path.relpath(path, root), line, target))
    found += ["cycle: " + " -> ".join(c) for c in cycles(edges)]
    return found


def cycles(edges):
    """One cycle through each group of modules that import each other
    round (depth-first search for a back edge)."""
    state, stack, out = {}, [], []

    def visit(m):
        state[m] = "open"
        stack.append(m)
        for t in sorted(edges[m]):
            if state.get(t) == "open":
                out.append(stack[stack.index(t):] + [t])
            elif t not in state:
                visit(t)
        stack.pop()
        state[m] = "done"

    for m in sorted(edges):
        if m not in state:
            visit(m)
    return out


def test_the_voice_lab_keeps_its_layers():
    root = os.path.dirname(voicelab.__file__)
    assert problems(root, list(voicelab.STAGES)) == []


def test_an_upward_import_inside_a_function_and_a_cycle_are_found(tmp_path):
    files = {
        "__init__.py": "",
        "paths.py": "",
        "low/__init__.py": "",
        "low/a.py": "from voicelab import paths\n\n\ndef f():\n"
                    "    from voicelab.high import b\n",
        "low/c.py": "from voicelab.low import d\n",
        "low/d.py": "import voicelab.low.c\n",
        "high/__init__.py": "",
        "high/b.py": "from voicelab.low import d\n",
        "stray.py": "",
    }
    for name, text in files.items():
        path = tmp_path / "voicelab" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    assert problems(str(tmp_path / "voicelab"), ["low", "high"]) == [
        "low/a.py:5 imports voicelab.high.b, a stage above",
        "voicelab.stray is in no stage",
        "cycle: voicelab.low.d -> voicelab.low.c -> voicelab.low.d",
    ]
