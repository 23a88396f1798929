// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fortune_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "files/export.h"

namespace {

// InfoFor and OutputKindOf both search this table. The layout file's row must stay first, because
// InfoFor falls back to row 0. Suffixes are lower case without a dot, the form OutputKindOf
// compares against.
constexpr OutputKindInfo kOutputKinds[] = {
    {OutputKind::LayoutFile, "Расклады (*.crd)", "crd"},
    {OutputKind::Rtf, "Интерпретации в формате RTF (*.rtf)", "rtf"},
    {OutputKind::Html, "Интерпретации в формате HTML (*.html)", "html"},
    {OutputKind::Pdf, "Расклад в формате PDF (*.pdf)", "pdf"},
};

// Needs the caption and the past layout's querent card already read, so it runs only after a
// successful read.
void TakeNameFromCaption(Fortune& fortune, const Persons& persons) {
    fortune.querentName = persons.NameInCaption(fortune.caption, fortune.past.querent);
}

}  // namespace

std::span<const OutputKindInfo> OutputKinds() {
    return kOutputKinds;
}

const OutputKindInfo& InfoFor(OutputKind kind) {
    const auto* info =
        std::find_if(std::begin(kOutputKinds), std::end(kOutputKinds),
                     [kind](const OutputKindInfo& entry) { return entry.kind == kind; });
    return info != std::end(kOutputKinds) ? *info : kOutputKinds[0];
}

std::optional<OutputKind> OutputKindOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which
    // non-ASCII bytes of a name can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "a.CRD" gives ".crd" here and matches as "crd"; a file named just ".crd" has no extension
    // and ends here.
    if (extension.empty() || extension[0] != '.')
        return std::nullopt;
    const std::string_view suffix = std::string_view(extension).substr(1);
    // The short form of HTML's extension is read, never offered.
    if (suffix == "htm")
        return OutputKind::Html;
    for (const OutputKindInfo& info : kOutputKinds) {
        if (suffix == info.suffix)
            return info.kind;
    }
    return std::nullopt;
}

WriteStatus WriteFortune(OutputKind kind, const std::filesystem::path& path, Fortune& fortune,
                         const Interpreter& interpreter, const PdfWriter& writePdf) {
    // Done before the switch, so each kind gets current texts; the caller's fortune stays updated
    // even when the write then fails.
    interpreter.UpdateTexts(fortune);
    switch (kind) {
        case OutputKind::LayoutFile:
            return SaveLayoutFile(path, fortune);
        case OutputKind::Rtf:
            return WriteRtfExport(path, fortune);
        case OutputKind::Html:
            return WriteHtmlExport(path, fortune);
        case OutputKind::Pdf:
            // Calling an empty std::function would throw, so a missing writer leaves the switch
            // and is reported as not_supported, with no file touched.
            if (!writePdf)
                break;
            return writePdf(path, fortune, interpreter.Summarize(fortune));
    }
    return {path, std::make_error_code(std::errc::not_supported)};
}

OpenStatus OpenFortune(const std::filesystem::path& path, Fortune& fortune,
                       const Persons& persons) {
    const OpenStatus status = OpenLayoutFile(path, fortune);
    // A refused file leaves the fortune unchanged, so its querent name must stay too.
    if (status)
        TakeNameFromCaption(fortune, persons);
    return status;
}

OpenResult ReadFortune(std::string_view layoutBytes, Fortune& fortune, const Persons& persons) {
    const OpenResult result = ReadLayoutBytes(layoutBytes, fortune);
    if (result == OpenResult::Ok)
        TakeNameFromCaption(fortune, persons);
    return result;
}
