"""A voice's recipe: the file tools/voicelab/recipes/NAME.toml, which names
its builder, register, the image's header and the fitted files that the
builder applies on top of the analysed voice.  `python3 -m voicelab
rebuild` builds each shipped voice from its recipe into build/voicelab/
and compares it with the image the repository ships; the fits that start
from a voice as it ships (fit obstruents) read the same files."""

import dataclasses
import os
import tomllib

from voicelab import paths

# The voices the repository ships, by recipe name.
SHIPPED = ("default", "large")
FITTED_KINDS = ("timing", "sets", "units", "obstruents")


@dataclasses.dataclass(frozen=True)
class Recipe:
    """A recipe with its paths made absolute; a fitted kind the recipe
    does not name is None."""
    name: str
    builder: str
    register: float = 1.0
    header: str = None
    shipped: str = None
    shipped_text_form: str = None
    timing: str = None
    sets: str = None
    units: str = None
    obstruents: str = None

    def without(self, *kinds):
        """The recipe with the fitted kinds named left out."""
        return dataclasses.replace(self, **{k: None for k in kinds})

    def out_dir(self):
        """Where the build puts the voice's text form (its image goes
        beside it as NAME.voice)."""
        return os.path.join(paths.VOICES, self.name)


def path_of(name):
    return os.path.join(paths.RECIPES, name + ".toml")


def load(name_or_path):
    """The recipe named NAME (recipes/NAME.toml) or at a .toml path."""
    path = name_or_path if name_or_path.endswith(".toml") \
        else path_of(name_or_path)
    with open(path, "rb") as f:
        data = tomllib.load(f)
    base = os.path.dirname(os.path.abspath(path))
    fitted = data.pop("fitted", {})
    unknown = (set(data) - {"builder", "register", "header", "shipped",
                            "shipped_text_form"}) | (set(fitted) - set(FITTED_KINDS))
    if unknown:
        raise ValueError("%s: unknown keys %s" % (path, ", ".join(sorted(unknown))))

    def where(p):
        return None if p is None else os.path.normpath(os.path.join(base, p))
    return Recipe(
        name=os.path.splitext(os.path.basename(path))[0],
        builder=data["builder"],
        register=float(data.get("register", 1.0)),
        header=where(data.get("header")),
        shipped=where(data.get("shipped")),
        shipped_text_form=where(data.get("shipped_text_form")),
        **{k: where(fitted.get(k)) for k in FITTED_KINDS})
