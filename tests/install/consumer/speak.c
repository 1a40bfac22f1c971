/* A program that uses an installed Velmora2: speaks "ka, accent mark, sa,
 * full stop" and writes the image to the file named by its argument; the
 * empty text must fail with its status. Built through pkg-config and
 * through find_package(Velmora2). */
#include <stdio.h>

#include <velmora2.h>

int main(int argc, char **argv) {
  int size = 0;
  unsigned char *wav;
  FILE *file;
  if (argc != 2) {
    fprintf(stderr, "usage: speak OUTPUT.wav\n");
    return 2;
  }
  if (Velmora2_Synthe("", 100, &size, NULL) != NULL || size != VELMORA2_EMPTY_TEXT) {
    fprintf(stderr, "speak: the empty text gave %d, not %d\n", size, VELMORA2_EMPTY_TEXT);
    return 1;
  }
  wav = Velmora2_Synthe("\x83\x4a'\x83\x54\x81\x42", 100, &size, NULL);
  if (wav == NULL) {
    fprintf(stderr, "speak: status %d\n", size);
    return 1;
  }
  file = fopen(argv[1], "wb");
  if (file == NULL || fwrite(wav, 1, (size_t)size, file) != (size_t)size || fclose(file) != 0) {
    fprintf(stderr, "speak: cannot write %s\n", argv[1]);
    Velmora2_FreeWave(wav);
    return 1;
  }
  Velmora2_FreeWave(wav);
  return 0;
}
