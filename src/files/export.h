// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "core/fortune.h"
#include "files/safe_write.h"

// RTF and HTML documents of a fortune's interpretation: one section per time,
// past, present and future, each with a title naming the querent and the five
// position texts under their headings. Windows-1251 bytes with CR LF line breaks.
// The texts are written as they stand: bring them up to date first
// (Interpreter::UpdateTexts). The file is replaced only when it was written whole.

// Writes `text` for RTF: \ { } get a backslash, bytes 80..FF become \'XX, and
// control bytes (line breaks and tabs included) become a blank.
void WriteRtfText(std::ostream& out, std::string_view text);
// Twelve lines: the title, then each heading with its text, then an empty paragraph.
void WriteRtfSection(std::ostream& out, std::string_view title, const LayoutTexts& texts);
// Six lines: the title running into the first heading, the texts, and "<DIV>".
// The title and the texts are escaped (& < >); a line feed inside a text becomes CR LF.
void WriteHtmlSection(std::ostream& out, std::string_view title, const LayoutTexts& texts);

// `text` with & < > written as &amp; &lt; &gt;.
std::string HtmlEscape(std::string_view text);

// The whole documents. Each section title names the fortune's querent
// ("Расклад прошлого для Анна"; only "Расклад прошлого" for an empty name); the
// caption is the HTML document's TITLE.
std::string RtfExportBytes(const Fortune& fortune);
std::string HtmlExportBytes(const Fortune& fortune);

WriteStatus WriteRtfExport(const std::filesystem::path& path, const Fortune& fortune);
WriteStatus WriteHtmlExport(const std::filesystem::path& path, const Fortune& fortune);
