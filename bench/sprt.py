"""The statistics of a match played in game pairs (each opening once with each
engine as red), counted as the five pentanomial outcomes of a pair: the first
engine's score in the pair, 0, 1/2, 1, 3/2 or 2, as an index 0 to 4.

A pair's score on a scale of 0 to 1 is the observation: its mean is the
expected score of a game, and its spread, which a pair of games from one
opening has smaller than two lone games, gives the error. Elo is logistic,
-400 log10(1/s - 1). The sequential test is the generalised SPRT in the
normal approximation: for H0, Elo = elo0, against H1, Elo = elo1,
LLR = N (s1 - s0) (2 s - s0 - s1) / (2 var), with N pairs, s their mean and
var their variance, s0 and s1 the scores of elo0 and elo1; it stops at
log(beta / (1 - alpha)) (H0) or log((1 - beta) / alpha) (H1)."""

import math

ALPHA = BETA = 0.05
Z95 = 1.959964
EMPTY_COUNT = 1e-3  # an outcome never seen still counts this much in the LLR
MIN_PAIRS = 20  # before this many pairs, their spread says too little to stop on


def score_of_elo(elo):
    return 1.0 / (1.0 + 10.0 ** (-elo / 400.0))


def elo_of_score(score):
    score = min(max(score, 1e-9), 1.0 - 1e-9)
    return -400.0 * math.log10(1.0 / score - 1.0)


def mean_and_variance(pentanomial):
    """The mean score of a pair (0 to 1) and the variance of one pair's score."""
    pairs = sum(pentanomial)
    mean = sum(count * outcome / 4 for outcome, count in enumerate(pentanomial)) / pairs
    variance = sum(count * (outcome / 4 - mean) ** 2 for outcome, count in enumerate(pentanomial)) / pairs
    return mean, variance


def elo_interval(pentanomial):
    """(Elo, low, high): the estimate and its 95% interval."""
    mean, variance = mean_and_variance(pentanomial)
    margin = Z95 * math.sqrt(variance / sum(pentanomial))
    return elo_of_score(mean), elo_of_score(mean - margin), elo_of_score(mean + margin)


def llr(pentanomial, elo0, elo1):
    """The log-likelihood ratio of H1 over H0 after these pairs."""
    counts = [count or EMPTY_COUNT for count in pentanomial]
    mean, variance = mean_and_variance(counts)
    s0, s1 = score_of_elo(elo0), score_of_elo(elo1)
    return sum(pentanomial) * (s1 - s0) * (2 * mean - s0 - s1) / (2 * variance)


def llr_bounds():
    """(lower, upper): H0 is accepted at the lower, H1 at the upper."""
    return math.log(BETA / (1 - ALPHA)), math.log((1 - BETA) / ALPHA)


def verdict(pentanomial, elo0, elo1):
    """"H1" (the gain elo1 is shown), "H0" (elo0), or None while undecided
    or before MIN_PAIRS."""
    if sum(pentanomial) < MIN_PAIRS:
        return None
    ratio = llr(pentanomial, elo0, elo1)
    lower, upper = llr_bounds()
    return "H1" if ratio >= upper else "H0" if ratio <= lower else None
