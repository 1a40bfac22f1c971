"""The fixed sample of the training material the closed-loop fits take
their loss on: short generated words, sentences and every minimal pair."""

import random

from voicelab.corpus import training_set

SEED = 20261224
# How many words and sentences the sample takes (fit units --words gives
# another count of words for its run).
TRAIN_WORDS = 200
TRAIN_SENTENCES = 70


def is_word(item):
    p = item["phonetic"]
    return "、" not in p and "/" not in p and item["name"].startswith("generated-")


def is_pair(item):
    return item["name"].startswith("pairs-")


def training_sample(cache, words_count=TRAIN_WORDS):
    """The fixed sample of training items the loss is taken on: words
    (words_count of them), sentences and the minimal pairs (all of them,
    in file order)."""
    items = training_set.load_training(cache)
    rng = random.Random(SEED)
    words = [it for it in items if is_word(it)]
    sentences = [it for it in items if not is_word(it) and not is_pair(it)]
    pairs = [it for it in items if is_pair(it)]
    rng.shuffle(words)
    rng.shuffle(sentences)
    return words[:words_count], sentences[:TRAIN_SENTENCES], pairs
