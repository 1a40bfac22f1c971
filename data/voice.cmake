# The embedding of the built-in voice image is set up here.
