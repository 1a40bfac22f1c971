# Sources of the symbol and kana tables are added here.
