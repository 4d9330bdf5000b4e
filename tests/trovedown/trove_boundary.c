/*
 * Binds the download library at run time by its file name, as the program
 * does, and drives it through the two exports alone. Built against TroveDown.h
 * only; it does not link the library.
 *
 *     trove_boundary [LIBRARY]     (default: libTroveDown.so, found beside this program)
 *
 * Run in the folder that is to receive the files, with TROVEDOWN_URL naming the
 * server. It prints one line per step and per progress report, and ends with 0
 * when the library could be bound.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "TroveDown.h"

typedef int16_t(TROVEDOWN_CALL* RegistFunc)(TroveProgressFunc func);
typedef int16_t(TROVEDOWN_CALL* DownloadFunc)(void);

static char abortFile[64];
static int badNames;

static int16_t TROVEDOWN_CALL Progress(TroveWStr fileName, int32_t received, int32_t total) {
    char name[64];
    const uint32_t length = TroveWStrLength(fileName);
    const TroveWChar* chars = TroveWStrChars(fileName);
    uint32_t prefix = 0;
    uint32_t units = 0;
    uint32_t i;
    /* The 4 bytes before the characters count bytes: two per code unit. */
    memcpy(&prefix, (const unsigned char*)fileName - 4, sizeof prefix);
    while (units < sizeof name && chars[units] != 0) ++units;
    if (prefix != 2 * units || TroveWStrByteLength(fileName) != prefix) ++badNames;
    if (length == 0 || length >= sizeof name || chars[length] != 0) ++badNames;
    for (i = 0; i < length && i + 1 < sizeof name; ++i) {
        name[i] = chars[i] < 128 ? (char)chars[i] : '?';
    }
    name[i] = '\0';
    printf("report %s %ld %ld\n", name, (long)received, (long)total);
    return strcmp(name, abortFile) == 0 ? 0 : 1;
}

static void WriteText(const char* fileName, const char* text) {
    FILE* file = fopen(fileName, "wb");
    if (file != NULL) {
        fputs(text, file);
        fclose(file);
    }
}

int main(int argc, char** argv) {
    const char* library = argc > 1 ? argv[1] : "libTroveDown.so";
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void* registSymbol;
    void* downloadSymbol;
    RegistFunc regist;
    DownloadFunc download;
    if (handle == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", library, dlerror());
        return 2;
    }
    registSymbol = dlsym(handle, "RegistCallbackFunc");
    downloadSymbol = dlsym(handle, "DownloadTroveInetFile");
    if (registSymbol == NULL || downloadSymbol == NULL) {
        fprintf(stderr, "%s lacks an export\n", library);
        return 2;
    }
    memcpy(&regist, &registSymbol, sizeof regist);
    memcpy(&download, &downloadSymbol, sizeof download);

    printf("download-without-callback %d\n", download());
    printf("regist-null %d\n", regist(NULL));
    printf("regist %d\n", regist(Progress));
    printf("regist-null %d\n", regist(NULL));
    printf("download %d\n", download());

    /* Stop at the first report of the second file; the last two must stay as they are. */
    strcpy(abortFile, "tousen4.dat");
    WriteText("tyusen.dat", "kept\n");
    WriteText("news.txt", "kept\n");
    printf("download-aborted %d\n", download());

    printf("bad-names %d\n", badNames);
    fflush(stdout);
    dlclose(handle);
    return 0;
}
