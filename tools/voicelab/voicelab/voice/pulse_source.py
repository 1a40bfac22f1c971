"""The renderer's pulse source in the library's integer arithmetic: four
overlapping plays of the pulse table, one started every period.  The sets'
levels are sized on its output (voice/voice_sets.py)."""


class PulseSource:
    def __init__(self, table):
        self.table = table
        self.period = 256
        self.phase = 0
        self.slot = 0
        self.pos = [600] * 4

    def set_period(self, period):
        self.period = period & 0xFFFF

    def next(self):
        total = 0
        for k in range(4):
            if self.pos[k] < 600:
                s = self.table[self.pos[k]]
                total += int((s * 128) / 32)
                self.pos[k] += 8
        self.phase = (self.phase + 8) & 0xFFFF
        if self.period > self.phase:
            return total
        self.phase -= self.period
        self.pos[self.slot] = self.phase
        self.slot = (self.slot + 1) & 3
        return total
