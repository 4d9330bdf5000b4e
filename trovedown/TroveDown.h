/*
 * TroveDown: the Digitrove download library.
 *
 * The library refreshes the data files "tousen.dat", "tousen4.dat", "tyusen.dat"
 * and "news.txt" from the data server over HTTP and stores each, under that
 * lower-case name, in the current directory of the process. It reports its
 * progress through a callback registered by the caller, who may abort through
 * the callback's result.
 *
 * This header is plain C (C99 or later) and C++; it declares the two exports
 * and the types they use, and needs nothing else of the library to compile.
 * A program may bind the library at run time by its file name (libTroveDown.so.1,
 * its SONAME, on Linux) and look the two functions up by these names.
 *
 * Threads: both functions run on the caller's thread, and the callback is
 * called on that thread, from inside DownloadTroveInetFile. (libcurl may look a
 * host name up on a helper thread of its own; none of the library's code and
 * no callback runs there.)
 *
 * Environment (read at each download):
 *   TROVEDOWN_URL       "http://HOST[:PORT]/DIR/" or "https://...": the server
 *                       and data directory to use instead of the built-in
 *                       ones. Only "http" and "https" URLs are accepted; any
 *                       other value makes the download fail. Up to five
 *                       redirects (among http and https) are followed for a
 *                       file; a sixth fails it. Over https the server's
 *                       certificate and host name are checked against the
 *                       system's certificates.
 *   TROVEDOWN_CA_FILE   a file of PEM certificates to trust for https instead
 *                       of the system's (a server with a certificate of its own).
 *   TROVEDOWN_STALL_MS  how long, in milliseconds, a server may stay silent
 *                       (connecting, waiting for the answer, or in the middle of
 *                       a body) before the file fails; 30000 by default. The
 *                       silence is checked about once a second, so a file
 *                       fails up to a second after the limit has passed.
 *   http_proxy, no_proxy, ...  the system's proxy settings, as libcurl reads them.
 */
#ifndef TROVEDOWN_H
#define TROVEDOWN_H

#include <stdint.h>
#include <string.h>

/* The platform's standard calling convention for the exports and the callback. */
#if defined(_WIN32) && !defined(_WIN64)
#define TROVEDOWN_CALL __stdcall
#else
#define TROVEDOWN_CALL
#endif

/* Marks the two exported functions; every other symbol of the library is hidden. */
#if defined(_WIN32)
#if defined(TROVEDOWN_BUILDING)
#define TROVEDOWN_API __declspec(dllexport)
#else
#define TROVEDOWN_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TROVEDOWN_API __attribute__((visibility("default")))
#else
#define TROVEDOWN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit (char16_t in C++, the same 16-bit unsigned type in C). */
#ifdef __cplusplus
typedef char16_t TroveWChar;
#else
typedef uint_least16_t TroveWChar;
#endif

/*
 * A length-prefixed wide-character string. The pointer addresses the first
 * UTF-16 code unit; the 4 bytes just before it hold the length as a 32-bit
 * unsigned count of BYTES (two per code unit, not counting the terminator), as
 * in the system's own length-prefixed strings; a zero code unit follows the
 * last character:
 *
 *     [uint32 bytes = 2 * n][unit 0][unit 1]...[unit n-1][0]
 *                           ^ TroveWStr
 *
 * The library allocates every such string it hands out and frees it itself; a
 * receiver reads it only during the call it was handed to, and never frees it.
 */
typedef const TroveWChar* TroveWStr;

/* The length of `s` in bytes, as its prefix holds it (0 for a null pointer). */
static inline uint32_t TroveWStrByteLength(TroveWStr s) {
    uint32_t bytes = 0;
    if (s) {
        /* The prefix fills the room of the two code units before s. */
        memcpy(&bytes, s - 2, sizeof bytes);
    }
    return bytes;
}

/* The number of UTF-16 code units of `s` (0 for a null pointer). */
static inline uint32_t TroveWStrLength(TroveWStr s) {
    return TroveWStrByteLength(s) / (uint32_t)sizeof(TroveWChar);
}

/* The code units of `s`, followed by a zero code unit (null for a null pointer). */
static inline const TroveWChar* TroveWStrChars(TroveWStr s) {
    return s;
}

/*
 * The progress callback. Called after each read of at most 500 bytes of a file:
 *   fileName  the file being fetched, e.g. "tousen.dat" (owned by the library,
 *             valid only during the call);
 *   received  the bytes of this file received and written so far;
 *   total     the file's length as the server announced it (Content-Length);
 *             when the server announced none, the bytes received so far.
 * Returns non-zero to go on, zero to abort the download: the current file then
 * keeps what was written so far and DownloadTroveInetFile returns 0.
 * A file of length 0 gets no call. The callback may process the caller's
 * pending user-interface events.
 */
typedef int16_t(TROVEDOWN_CALL* TroveProgressFunc)(TroveWStr fileName, int32_t received,
                                                   int32_t total);

/*
 * Registers the progress callback that every later download reports to.
 * Returns 1 when `func` was stored; 0 when `func` is null, in which case the
 * callback registered before (if any) stays registered. A callback stays
 * registered until the library is unloaded or another one is registered.
 */
TROVEDOWN_API int16_t TROVEDOWN_CALL RegistCallbackFunc(TroveProgressFunc func);

/*
 * Fetches "tousen.dat", "tousen4.dat", "tyusen.dat" and "news.txt", in this
 * order, into the current directory; returns when the download has ended.
 *
 * Returns 1 when all four files were fetched and stored, the session was closed
 * and, where the system had to dial in for it, the dial-up connection was hung
 * up again; 0 otherwise. At the first file that fails the download stops: the
 * files before it stay replaced and the later ones untouched.
 *
 * A file fails when the server cannot be reached, when its answer is not a 2xx
 * success (the local file is then left as it was), when its body ends before
 * the announced Content-Length, when the server stays silent longer than the
 * stall limit, when the local file cannot be written, or when the callback
 * returns 0. A local file is replaced (emptied) only once a success answer with
 * a usable length has arrived; a failure after that leaves it holding the bytes
 * that arrived. An answer without Content-Length is read to its end.
 *
 * Returns 0 at once, doing nothing, when called again from inside the callback
 * of a running download.
 */
TROVEDOWN_API int16_t TROVEDOWN_CALL DownloadTroveInetFile(void);

#ifdef __cplusplus
}
#endif

#endif /* TROVEDOWN_H */
