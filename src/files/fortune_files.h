// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/fortune.h"
#include "data/persons.h"
#include "files/layout_file.h"
#include "files/safe_write.h"
#include "interpret/interpreter.h"
#include "interpret/summary.h"

// The one way in and out of files for a whole fortune, the same for the
// desktop program and zoravin-cli: what a fortune can be written as, which of
// these a file name asks for, the write, and the open.

// What a fortune is written as.
enum class OutputKind { LayoutFile, Rtf, Html, Pdf };

struct OutputKindInfo {
    OutputKind kind;
    std::string_view filter;  // the save dialog's entry for it, UTF-8
    std::string_view suffix;  // the extension a new file of this kind gets, without its dot
};

// Every kind, in the order a save dialog lists them, the layout file first.
std::span<const OutputKindInfo> OutputKinds();
const OutputKindInfo& InfoFor(OutputKind kind);

// The kind a file's extension asks for, whatever its case: .crd, .rtf,
// .html or .htm, .pdf; none for any other extension.
std::optional<OutputKind> OutputKindOf(const std::filesystem::path& path);

// Writes the printed reading as PDF, with the fortune's texts and `summary` as
// they stand. The desktop program draws it itself; zoravin-cli hands it to a
// module loaded at run time, which keeps this library free of Qt.
using PdfWriter = std::function<WriteStatus(const std::filesystem::path& path,
                                            const Fortune& fortune, const FortuneSummary& summary)>;

// Brings the fortune's stale texts up to date, so that a file always holds
// texts that belong to its cards, and writes it as `kind`: a layout file, an
// RTF or HTML export, or, through `writePdf`, the printed reading with the
// summaries `interpreter` makes. The file is replaced only when it was
// written whole.
WriteStatus WriteFortune(OutputKind kind, const std::filesystem::path& path, Fortune& fortune,
                         const Interpreter& interpreter, const PdfWriter& writePdf);

// Opens a layout file into a fortune prepared for it (see OpenLayoutFile) and
// takes the person's name, which the file does not keep, back from its caption.
OpenStatus OpenFortune(const std::filesystem::path& path, Fortune& fortune, const Persons& persons);
// The same from the bytes of a layout file kept elsewhere (the journal).
OpenResult ReadFortune(std::string_view layoutBytes, Fortune& fortune, const Persons& persons);
