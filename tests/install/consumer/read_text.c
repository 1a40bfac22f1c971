/* A program that uses an installed Velmora2 text front end: prints the
 * notation lines of its argument, with the default (installed) dictionary.
 * Built through pkg-config and through find_package(Velmora2). */
#include <stdio.h>
#include <string.h>

#include <velmora2_frontend.h>

int main(int argc, char **argv) {
  Velmora2Frontend *frontend = NULL;
  Velmora2Analysis *analysis = NULL;
  size_t offset = 0;
  size_t i;
  int status;
  if (argc != 2) {
    fprintf(stderr, "usage: read_text TEXT\n");
    return 2;
  }
  status = Velmora2Frontend_Open(NULL, &frontend);
  if (status != 0) {
    fprintf(stderr, "read_text: status %d: %s\n", status, Velmora2Frontend_StatusText(status));
    return 1;
  }
  status = Velmora2Frontend_Analyze(frontend, argv[1], strlen(argv[1]), &analysis, &offset);
  if (status != 0) {
    fprintf(stderr, "read_text: status %d: %s\n", status, Velmora2Frontend_StatusText(status));
    Velmora2Frontend_Close(frontend);
    return 1;
  }
  for (i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) printf("%s\n", Velmora2Analysis_Line(analysis, i));
  Velmora2Analysis_Free(analysis);
  Velmora2Frontend_Close(frontend);
  return 0;
}
