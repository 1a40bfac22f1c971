# The package's version: the version of the library it is released with.
__version__ = "0.1.0"
