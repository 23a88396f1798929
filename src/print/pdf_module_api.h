// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/* The entry of the zoravin-pdf module. zoravin-cli loads the module when it is
   asked for a PDF, so that the tool itself, and everything else it writes,
   needs no Qt. The name carries the version of this interface: a module of
   another version is refused rather than called wrongly. */

#include <stddef.h>
#include <stdint.h>

#define ZORAVIN_PDF_MODULE_FILE "zoravin-pdf.so"
#define ZORAVIN_PDF_ENTRY "zoravin_pdf_write_v3"

enum {
    ZORAVIN_PDF_OK = 0,
    ZORAVIN_PDF_WRITE_FAILED = 1, /* the file could not be written */
    ZORAVIN_PDF_NOT_MADE = 2      /* the document could not be made */
};

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the fortune given as the bytes of a layout file, for the person
   `querent_name` (Windows-1251, zero-terminated, may be empty), as the PDF
   file `path`. A fortune with a number (`numbered` not 0) has `number` and the
   fingerprint of the dictionaries it was read with, `dictionaries`, in its
   page footers. `summaries` (may be null) points to four zero-terminated
   Windows-1251 texts: the «Итог» of the past, the present and the future,
   then the «Итог гадания»; a layout file keeps none of them. Returns one of
   the codes above; on failure `error` receives a zero-terminated UTF-8
   explanation, cut to `error_size` bytes. */
typedef int (*zoravin_pdf_write_fn)(const char* layout, size_t layout_size,
                                    const char* querent_name, int numbered, uint32_t number,
                                    uint64_t dictionaries, const char* const* summaries,
                                    const char* path, char* error, size_t error_size);

#ifdef __cplusplus
}
#endif
