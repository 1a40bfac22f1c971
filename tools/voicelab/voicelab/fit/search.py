"""The step of coordinate descent that the fits share: joining the moves
that each lowered the loss on their own."""


def joined_moves(values, base, best, loss):
    """One step of a coordinate descent from values (whose loss is base),
    given best: name -> (loss, new value) for each value whose own move
    lowered the loss.  All those moves together are taken when they score
    at least as well as the best single one, otherwise that one alone:
    (values, their loss, {name: new value} of the moves taken)."""
    if not best:
        return values, base, {}
    combined = dict(values)
    for n, (_, v) in best.items():
        combined[n] = v
    lc = loss(combined)
    single = min(best.items(), key=lambda kv: kv[1][0])
    if lc <= single[1][0]:
        return combined, lc, {n: v for n, (_, v) in best.items()}
    out = dict(values)
    out[single[0]] = single[1][1]
    return out, single[1][0], {single[0]: single[1][1]}
