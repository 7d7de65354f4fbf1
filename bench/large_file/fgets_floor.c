/* The floor of reading a large MENU.DAT: what a plain C program costs that
   reads every line with fgets into a buffer of 4 096 bytes and compares it
   with strcmp to the header line looked for. Exit status 0 when the header
   was found, 1 when not.

     fgets_floor MENU.DAT HEADER-LINE
     fgets_floor --write FINDINGS

   With --write it takes the file of findings into memory, then writes its
   lines to standard output one by one, and prints on standard error the
   nanoseconds the writing took: the cost of printing a checker's findings,
   without finding them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int scan(const char *path, const char *header) {
    FILE *f = fopen(path, "r");
    if (!f) {
        perror(path);
        return 2;
    }
    char line[4096];
    int found = 0;
    while (fgets(line, sizeof line, f))
        if (strcmp(line, header) == 0) found = 1;
    fclose(f);
    return found ? 0 : 1;
}

static double now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

static int write_lines(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f || fseek(f, 0, SEEK_END) != 0) {
        perror(path);
        return 2;
    }
    long size = ftell(f);
    rewind(f);
    char *text = malloc(size > 0 ? (size_t)size : 1);
    if (!text || fread(text, 1, (size_t)size, f) != (size_t)size) {
        perror(path);
        return 2;
    }
    fclose(f);
    double start = now_ns();
    for (long at = 0; at < size;) {
        const char *end = memchr(text + at, '\n', (size_t)(size - at));
        long next = end ? end - text + 1 : size;
        fwrite(text + at, 1, (size_t)(next - at), stdout);
        at = next;
    }
    fflush(stdout);
    fprintf(stderr, "%.0f\n", now_ns() - start);
    free(text);
    return 0;
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "--write") == 0) return write_lines(argv[2]);
    if (argc == 3) return scan(argv[1], argv[2]);
    fprintf(stderr, "usage: %s MENU.DAT HEADER-LINE | --write FINDINGS\n", argv[0]);
    return 2;
}
