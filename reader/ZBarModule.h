/* The plain C entry point of kavrel-zbar, the module that holds every call
 * into libzbar. The programs load it with dlopen only when they first read a
 * picture back, so that libzbar and the twenty libraries it pulls in (D-Bus,
 * V4L, systemd, gcrypt, ...) cost nothing at start-up. Nothing of C++ crosses
 * this boundary: the caller owns the picture, and the bytes of each symbol
 * are lent to its callback for the time of the call. */
#ifndef KAVREL_READER_ZBARMODULE_H
#define KAVREL_READER_ZBARMODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Called once for each QR Code symbol found, with its raw bytes (not
 * NUL-terminated, valid only during the call). Returns 0 to go on, anything
 * else to stop the reading. */
typedef int (*kavrel_zbar_found_fn)(void* context, const char* bytes, size_t length);

/* Reads every QR Code symbol in an 8-bit grey picture (row-major, top row
 * first, width * height bytes; width and height at least 1), in ZBar's order,
 * binary mode so that the stored bytes come back unconverted. Returns the
 * number of symbols handed to found, KAVREL_ZBAR_NO_MEMORY when ZBar could
 * not set up its scanner, or KAVREL_ZBAR_STOPPED when found asked to stop.
 * Each call uses a scanner of its own, so calls may run on several threads. */
typedef int (*kavrel_zbar_decode_qr_v1_fn)(int32_t width, int32_t height, const uint8_t* grey,
                                           kavrel_zbar_found_fn found, void* context);
#define KAVREL_ZBAR_DECODE_QR_V1 "kavrel_zbar_decode_qr_v1"
#define KAVREL_ZBAR_NO_MEMORY (-1)
#define KAVREL_ZBAR_STOPPED (-2)

/* The module is built with hidden visibility; this is all it exports. */
__attribute__((visibility("default"))) int kavrel_zbar_decode_qr_v1(int32_t width, int32_t height, const uint8_t* grey,
                                                                    kavrel_zbar_found_fn found, void* context);

#ifdef __cplusplus
}
#endif

#endif
