"""The recipes of the shipped voices, and the unit templates' timings as a
parameter."""

import json
import os

import pytest

from voicelab.artefacts import kept
from voicelab.build import recipes
from voicelab.voice import units


@pytest.mark.parametrize("name", recipes.SHIPPED)
def test_a_shipped_recipe_names_existing_files_that_hold_only_what_a_build_reads(name):
    r = recipes.load(name)
    assert r.builder == name and os.path.exists(r.shipped)
    assert os.path.exists(os.path.join(r.shipped_text_form, "units.json"))
    assert os.path.exists(r.header)
    for kind in recipes.FITTED_KINDS:
        path = getattr(r, kind)
        if path is None:
            continue
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        # No search state (rounds, steps, losses) in the tree.
        assert set(data) == {"about"} | set(kept.FIELDS[kind]), (path, set(data))


def test_a_recipe_with_an_unknown_key_is_refused(tmp_path):
    (tmp_path / "odd.toml").write_text('builder = "large"\nregistr = 0.4\n')
    with pytest.raises(ValueError, match="registr"):
        recipes.load(str(tmp_path / "odd.toml"))
    (tmp_path / "odd2.toml").write_text('builder = "large"\n[fitted]\nset = "x"\n')
    with pytest.raises(ValueError, match="set"):
        recipes.load(str(tmp_path / "odd2.toml"))


def test_units_are_built_with_the_timings_given_and_nothing_else():
    longer = units.timing({"part_a": 600})
    assert units.steady_unit((1, 1), longer).duration == 720
    # The designed values are untouched by a build with other ones.
    assert units.steady_unit((1, 1), units.timing()).duration == 620
    with pytest.raises(AssertionError):
        units.timing({"no_such_value": 1})
