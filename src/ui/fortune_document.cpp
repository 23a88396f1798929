#include "ui/fortune_document.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <filesystem>
#include <utility>

#include "core/laying.h"
#include "platform/text.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "ui/card_places.h"

namespace {

std::filesystem::path DocumentPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

Document::Document(const Dictionaries& dictionaries, Fortune fortune)
    : dictionaries_(dictionaries), fortune_(std::move(fortune)) {}

Document::Document(const Dictionaries& dictionaries, const Person& person, const std::string& name,
                   std::optional<uint32_t> number)
    : dictionaries_(dictionaries), neverSaved_(true) {
    fortune_ = MakeInterpreter().NumberedFortune(person, name, number.value_or(NewFortuneNumber()));
    kept_ = fortune_;
}

Document::~Document() = default;

Document::Opening Document::OpenFile(const Dictionaries& dictionaries, const QString& fileName) {
    Random random(NewFortuneNumber());
    Fortune fortune = Fortune::Prepared(random);
    const OpenStatus status = OpenFortune(DocumentPath(fileName), fortune, dictionaries.persons);
    if (status.result != OpenResult::Ok)
        return {nullptr, QString::fromStdString(status.Message()), QString()};
    auto document = std::unique_ptr<Document>(new Document(dictionaries, std::move(fortune)));
    document->random_ = random;
    document->kept_ = document->fortune_;
    document->fileName_ = QFileInfo(fileName).absoluteFilePath();
    return {std::move(document), QString(), QString::fromStdString(status.Warning())};
}

Document::Opening Document::OpenBytes(const Dictionaries& dictionaries,
                                      const std::string& layoutBytes, const QString& source) {
    Random random(NewFortuneNumber());
    Fortune fortune = Fortune::Prepared(random);
    const OpenResult result = ReadFortune(layoutBytes, fortune, dictionaries.persons);
    if (result != OpenResult::Ok)
        return {nullptr, source + QStringLiteral(": ") + ToQString(OpenResultMessage(result)),
                QString()};
    const std::string foreign = ForeignCardsText(ForeignCards(fortune));
    auto document = std::unique_ptr<Document>(new Document(dictionaries, std::move(fortune)));
    document->random_ = random;
    document->kept_ = document->fortune_;
    return {std::move(document), QString(),
            foreign.empty() ? QString() : source + QStringLiteral(": ") + ToQString(foreign)};
}

const Fortune& Document::FortuneWithTexts() {
    MakeInterpreter().UpdateTexts(fortune_);
    return fortune_;
}

void Document::RestoreQuerent(const std::string& querentName, std::optional<uint32_t> number) {
    fortune_.querentName = querentName;
    fortune_.number = number;
    kept_.querentName = querentName;
    kept_.number = number;
    emit fortuneChanged();
}

void Document::ShowTime(int time) {
    time = std::clamp(time, 0, 2);
    if (time == time_)
        return;
    time_ = time;
    emit timeChanged(time_);
}

const Layout& Document::ShownLayout() const {
    return fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time_)]);
}

Layout& Document::LayoutToChange() {
    return fortune_.LayoutFor(kTimes[static_cast<std::size_t>(time_)]);
}

LayoutTexts Document::ShownTexts() {
    return MakeInterpreter().Texts(LayoutToChange());
}

void Document::ReplaceCard(const CardPlace& cardPlace, const Card& card, const Deck& deck) {
    Layout& layout = LayoutToChange();
    Card* place = cardPlace.CardIn(layout);
    if (place == nullptr)
        return;
    const Card current = *place;
    layout.deck = deck;
    *place = card;
    if (card == current)
        return;
    if (cardPlace.position)
        layout.Grid(*cardPlace.position).changed = true;
    emit cardReplaced(cardPlace);
    SetModified(true);
    emit fortuneChanged();
}

void Document::SetModified(bool modified) {
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void Document::SetJournalId(int64_t id) {
    if (id == journalId_)
        return;
    journalId_ = id;
    emit journalIdChanged(journalId_);
}

void Document::SetFileName(const QString& fileName) {
    const QString absolute =
        fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (absolute == fileName_)
        return;
    fileName_ = absolute;
    emit fileNameChanged(fileName_);
}

WriteStatus Document::Write(OutputKind kind, const QString& fileName) {
    const Dictionaries& dictionaries = dictionaries_;
    const WriteStatus status =
        WriteFortune(kind, DocumentPath(fileName), fortune_, MakeInterpreter(),
                     [&dictionaries](const std::filesystem::path& file, const Fortune& told,
                                     const FortuneSummary& summary) {
                         return WriteFortunePdf(file, told, QDateTime::currentDateTime(), nullptr,
                                                dictionaries.fingerprint, summary);
                     });
    // Only a layout file actually written keeps the edits.
    if (status.Ok() && kind == OutputKind::LayoutFile) {
        kept_ = fortune_;
        neverSaved_ = false;
        SetFileName(fileName);
        SetModified(false);
    }
    return status;
}

void Document::Print(QPrinter& printer) {
    const Interpreter interpreter = MakeInterpreter();
    interpreter.UpdateTexts(fortune_);
    FortuneDocument(fortune_, QDate::currentDate(), dictionaries_.fingerprint,
                    interpreter.Summarize(fortune_))
        .Paint(printer);
}

void Document::DiscardChanges() {
    if (!modified_)
        return;
    fortune_ = kept_;
    SetModified(false);
    emit fortuneChanged();
}

#include "moc_fortune_document.cpp"
