/* A host program in C: the public header must compile as C and the shared
 * library must link and run from it. Exits non-zero on any mismatch. */
#include <stdio.h>
#include <string.h>

#include "velmora2.h"

static int Check(int condition, const char *what) {
  if (!condition) fprintf(stderr, "c_host: %s\n", what);
  return condition ? 0 : 1;
}

int main(void) {
  int failures = 0;
  int size = 0;
  /* "a, full stop" in Shift-JIS */
  unsigned char *wav = Velmora2_Synthe("\x83\x41\x81\x42", 100, &size, NULL);
  failures += Check(wav != NULL, "a plain text gives an image");
  failures += Check(size >= 44 && size % 2 == 0, "the image size is a WAV size");
  if (wav != NULL) failures += Check(memcmp(wav, "RIFF", 4) == 0, "the image is a RIFF file");
  Velmora2_FreeWave(wav);

  wav = Velmora2_Synthe("", 100, &size, NULL);
  failures += Check(wav == NULL && size == VELMORA2_EMPTY_TEXT, "an empty text reports 111");
  Velmora2_FreeWave(NULL);
  return failures == 0 ? 0 : 1;
}
