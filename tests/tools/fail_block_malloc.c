/* Preloaded into velmora2-say by its command-line test, as when memory runs
 * out: with VELMORA2_FAIL_BLOCK=n in the environment the n-th request for
 * exactly 32768 bytes fails (the library's work area is the first such
 * request of a call, the first block of its wave buffer the second). */
#include <stddef.h>
#include <stdlib.h>

extern void *__libc_malloc(size_t size);

static int blocks_seen;

void *malloc(size_t size) {
  if (size == 32768) {
    const char *fail = getenv("VELMORA2_FAIL_BLOCK");
    if (fail != NULL && ++blocks_seen == atoi(fail)) return NULL;
  }
  return __libc_malloc(size);
}
