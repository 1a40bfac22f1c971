# Sources of the number-word and counter tables are added here.
