// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdf_file.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <map>

#include "print/document.h"
#include "print/fonts.h"

namespace {

// Device units per inch for the writer: one point (1/72 inch) is about 16.7 units, fine enough for
// small type to be placed without visible rounding.
constexpr int kResolution = 1200;
// The program's name, as the PDF's author and at the head of its creator.
constexpr QLatin1StringView kProgram("Zoravin");

// A PDF text string that holds any character: UTF-16BE with its byte order
// mark, written in hexadecimal so nothing in it needs escaping.
QByteArray PdfText(const QString& text) {
    QByteArray bytes = "<FEFF";
    // Goes by UTF-16 code unit, so a character beyond U+FFFF comes out as its surrogate pair, as
    // UTF-16BE needs. Padding keeps every unit at four digits: "ru" gives <FEFF00720075>, and an
    // empty text <FEFF>.
    for (const QChar ch : text)
        bytes += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    bytes += '>';
    return bytes;
}

QByteArray PdfDate(const QDateTime& when) {
    // The conversion to UTC is what makes the fixed Z true: 15:00 at UTC+3 is written as 120000Z.
    return "(D:" + when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

// The last number after `key` in `text` ("/Size 19" gives 19), or -1.
long long NumberAfter(const QByteArray& text, const QByteArray& key) {
    const qsizetype at = text.lastIndexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // No digits after the key, or too many for the type, leaves ok false and gives -1. For a
    // reference such as "/Root 18 0 R" the result is the object number, 18.
    bool ok = false;
    const long long value = text.mid(i, end - i).toLongLong(&ok);
    return ok ? value : -1;
}

}  // namespace

QByteArray XmpPacket(const PdfMetadata& metadata) {
    // The values land inside XML, where a bare & or < in a name would break the packet.
    const QString title = metadata.title.toHtmlEscaped();
    const QString author = metadata.author.toHtmlEscaped();
    const QString language = metadata.language.toHtmlEscaped();
    const QString created = metadata.created.toUTC().toString(Qt::ISODate);
    // The four values go in through one arg() call, so a title that itself contains "%2" is not
    // substituted again. The author fills both places marked %2.
    const QString packet =
        QStringLiteral(
            "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "  <rdf:Description rdf:about=\"\"\n"
            "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
            "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
            "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
            "   <dc:format>application/pdf</dc:format>\n"
            "   <dc:title><rdf:Alt><rdf:li "
            "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "   <dc:language><rdf:Bag><rdf:li>%3</rdf:li></rdf:Bag></dc:language>\n"
            "   <xmp:CreatorTool>%2</xmp:CreatorTool>\n"
            "   <xmp:CreateDate>%4</xmp:CreateDate>\n"
            "  </rdf:Description>\n"
            " </rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end=\"w\"?>")
            .arg(title, author, language, created);
    return packet.toUtf8();
}

QByteArray AmendPdfMetadata(const QByteArray& pdf, const PdfMetadata& metadata) {
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (startxrefAt < 0 || trailerAt < 0 || trailerAt > startxrefAt)
        return {};
    // Cutting the trailer out first keeps the key searches from matching the same words elsewhere
    // in the file.
    const QByteArray trailer = pdf.mid(trailerAt, startxrefAt - trailerAt);
    const long long previous = NumberAfter(pdf.mid(startxrefAt), "startxref");
    const long long size = NumberAfter(trailer, "/Size");
    const long long root = NumberAfter(trailer, "/Root");
    const long long info = NumberAfter(trailer, "/Info");
    // Object 0 heads the free list and can be neither catalog nor information, so zero is refused
    // along with the -1 of a missing key.
    if (previous < 0 || previous >= pdf.size() || size <= 0 || root <= 0 || info <= 0 ||
        root >= size || info >= size)
        return {};

    // The catalog's place from the cross-reference table: 20 bytes an entry.
    const QByteArray xrefHead = "xref\n0 " + QByteArray::number(size) + "\n";
    if (pdf.mid(previous, xrefHead.size()) != xrefHead)
        return {};
    // With size 19 and root 1 the head takes 10 bytes, so the entry begins 30 bytes after the
    // table's start; its first ten digits are the object's offset.
    const qsizetype entryAt = previous + xrefHead.size() + root * 20;
    bool ok = false;
    const long long catalogAt = pdf.mid(entryAt, 10).toLongLong(&ok);
    const QByteArray objectHead = QByteArray::number(root) + " 0 obj";
    // Checks that the offset really leads to the catalog object before anything is copied from it.
    if (!ok || catalogAt <= 0 || pdf.mid(catalogAt, objectHead.size()) != objectHead)
        return {};
    const qsizetype bodyAt = pdf.indexOf("<<", catalogAt);
    const qsizetype endAt = pdf.indexOf("endobj", catalogAt);
    if (bodyAt < 0 || endAt < 0 || bodyAt > endAt)
        return {};
    QByteArray catalog = pdf.mid(bodyAt, endAt - bodyAt).trimmed();
    // A catalog that already has a language is refused, because a dictionary must not hold the
    // same key twice.
    if (!catalog.contains("/Type /Catalog") || catalog.contains("/Lang"))
        return {};
    // Position 2 is just past the opening "<<", so the new entries join the catalog's outermost
    // dictionary.
    catalog.insert(2, "\n/Lang " + PdfText(metadata.language) +
                          "\n/ViewerPreferences << /DisplayDocTitle true >>");

    // The old bytes stay as an unchanged prefix, which keeps every offset in the old table valid.
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // Ordered by object number, so the new table's sections come out ascending. Each offset must
    // be taken before its object is appended.
    std::map<long long, qsizetype> offsets;
    offsets[root] = out.size();
    out += QByteArray::number(root) + " 0 obj\n" + catalog + "\nendobj\n";
    offsets[info] = out.size();
    // Replaces the information object whole under its old number: an entry of the old one that is
    // not written here is no longer seen by readers.
    out += QByteArray::number(info) + " 0 obj\n<<\n/Title " + PdfText(metadata.title) +
           "\n/Author " + PdfText(metadata.author) + "\n/Creator " + PdfText(metadata.author) +
           "\n/Producer " +
           PdfText(kProgram + QLatin1StringView(", Qt ") + QString::fromLatin1(qVersion())) +
           "\n/CreationDate " + PdfDate(metadata.created) + "\n>>\nendobj\n";

    const qsizetype xrefAt = out.size();
    out += "xref\n";
    for (const auto& [number, offset] : offsets) {
        out += QByteArray::number(number) + " 1\n";
        // Ten digits plus the ten characters after them make the 20 bytes an entry must have; the
        // space before the line break counts.
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // The size stays the same because both objects reuse existing numbers. /Prev leads readers to
    // the old table for all the others.
    out += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Info " +
           QByteArray::number(info) + " 0 R\n/Root " + QByteArray::number(root) + " 0 R\n/Prev " +
           QByteArray::number(previous) + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
           "\n%%EOF\n";
    return out;
}

QByteArray FortunePdfBytes(const Fortune& fortune, const QDateTime& made, QString* problem,
                           std::optional<uint64_t> dictionaries, const FortuneSummary& summary) {
    QString fontProblem;
    if (DocumentFontFamily(&fontProblem).isEmpty()) {
        if (problem != nullptr)
            *problem = fontProblem;
        return {};
    }
    // The printed date and the metadata both come from `made`, so they agree.
    const FortuneDocument document(fortune, made.date(), dictionaries, summary);
    PdfMetadata metadata{document.Title(), QString(kProgram), QStringLiteral("ru"), made};

    QByteArray bytes;
    {
        // The inner block ends the writer, then the buffer it writes to, before the bytes are read
        // for amending.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setTitle(metadata.title);
        writer.setCreator(metadata.author);
        // Resolution and metadata are set before painting, which lays out the pages for that
        // resolution and produces the file.
        writer.setDocumentXmpMetadata(XmpPacket(metadata));
        if (!document.Paint(writer)) {
            if (problem != nullptr)
                *problem = QStringLiteral("документ не удалось нарисовать");
            return {};
        }
    }
    QByteArray amended = AmendPdfMetadata(bytes, metadata);
    // When amending fails the whole document is given up, rather than handed out without its
    // language and title settings.
    if (amended.isEmpty()) {
        if (problem != nullptr)
            *problem = QStringLiteral("у файла PDF, который записал Qt, неожиданное строение");
        return {};
    }
    return amended;
}

WriteStatus WriteFortunePdf(const std::filesystem::path& path, const Fortune& fortune,
                            const QDateTime& made, QString* problem,
                            std::optional<uint64_t> dictionaries, const FortuneSummary& summary) {
    // `problem` is filled only on this path. A failed write leaves it as it was, so a caller that
    // passes it in empty can tell the two failures apart.
    const QByteArray bytes = FortunePdfBytes(fortune, made, problem, dictionaries, summary);
    if (bytes.isEmpty())
        return {path, std::make_error_code(std::errc::io_error)};
    // The size is passed explicitly because PDF data may contain zero bytes.
    return WriteFileReplacing(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
