"""python3 -m voicelab: every command names a stage module with a main(),
and a missing or unknown command is a usage error."""

import importlib

import pytest

from voicelab import __main__ as command


@pytest.mark.parametrize("module", sorted(
    {m for m, _ in command.COMMANDS.values()}
    | set(command.BUILDERS.values()) | set(command.FITTERS.values())))
def test_each_command_runs_a_main(module):
    assert callable(importlib.import_module("voicelab." + module).main)


@pytest.mark.parametrize("argv", [[], ["build"], ["build", "small"],
                                  ["fit", "everything"], ["train"],
                                  ["rebuild", "now"]])
def test_usage_errors_exit_2(argv, capsys):
    assert command.main(argv) == 2
    assert capsys.readouterr().err
