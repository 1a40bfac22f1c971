/* The voice lab's DTW (dsp.dtw) in C, for the fitting loop and the
 * evaluation: the same steps, weights and order of comparisons, so that
 * it gives the same distances and paths as the numpy version.
 *
 * d: n x m local distances (row major); D, choice: (n + 3) x (m + 3)
 * work arrays. Returns the normalised distance; choice holds the step
 * taken into each cell for the path. */
#include <math.h>

static const int kSteps[5][2] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}};

double dtw(const double* d, int n, int m, double* D, signed char* choice) {
  const int w = m + 3;
  for (int i = 0; i < (n + 3) * w; ++i) {
    D[i] = INFINITY;
    choice[i] = 0;
  }
  D[2 * w + 2] = 0.0;
  for (int i = 3; i < n + 3; ++i) {
    const double* row = d + (long)(i - 3) * m;
    for (int j = 3; j < m + 3; ++j) {
      double best = INFINITY;
      int arg = 0;
      for (int s = 0; s < 5; ++s) {
        const int di = kSteps[s][0], dj = kSteps[s][1];
        const double cand = D[(i - di) * w + (j - dj)] + (di + dj) * row[j - 3];
        if (cand < best) {
          best = cand;
          arg = s;
        }
      }
      if (i == 3) {
        best = j == 3 ? 2 * row[0] : INFINITY;
        arg = 0;
      }
      D[i * w + j] = best;
      choice[i * w + j] = (signed char)arg;
    }
  }
  return D[(n + 2) * w + (m + 2)] / (n + m);
}
