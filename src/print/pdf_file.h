// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/fortune.h"
#include "files/safe_write.h"
#include "interpret/summary.h"

// The printed reading (see FortuneDocument) as a PDF file: A4, the DejaVu
// Serif it is set in embedded, the title, author "Zoravin" and language
// (Russian) in its metadata.

struct PdfMetadata {
    QString title;
    QString author;
    QString language;  // e.g. "ru"
    QDateTime created;
};

// The document's bytes, or an empty array with the reason in `problem`.
// `made` is the moment the document is dated by; `dictionaries` the
// fingerprint a numbered fortune's footers name; `summary` is printed as it
// stands (see FortuneDocument).
QByteArray FortunePdfBytes(const Fortune& fortune, const QDateTime& made, QString* problem,
                           std::optional<uint64_t> dictionaries = std::nullopt,
                           const FortuneSummary& summary = {});

// Writes the document; the file is replaced only when it was written whole.
// `problem` is set when the document itself could not be made (the status then
// carries an error as well).
WriteStatus WriteFortunePdf(const std::filesystem::path& path, const Fortune& fortune,
                            const QDateTime& made, QString* problem,
                            std::optional<uint64_t> dictionaries = std::nullopt,
                            const FortuneSummary& summary = {});

// The XMP packet that says the same as the metadata.
QByteArray XmpPacket(const PdfMetadata& metadata);

// Appends to a PDF written by QPdfWriter an update of its document
// information (title, author, creator, date) and of its catalog (the
// language, and the title rather than the file name in a viewer's title bar),
// the way PDF files are amended, leaving the original bytes as they are.
// Returns an empty array for a file whose trailer or catalog it cannot read.
QByteArray AmendPdfMetadata(const QByteArray& pdf, const PdfMetadata& metadata);
