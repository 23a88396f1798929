// SPDX-License-Identifier: GPL-3.0-or-later
#include "support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "core/cp1251.h"
#include "platform/card_pictures.h"
#include "ui/card_places.h"

// Stands in for the program's dialogs during a test and supplies test querents, recognisable card
// pictures and layout comparisons. While a ScriptedDialogs exists, each question put to it is
// first recorded in `shown`, then answered from the front of a queue the test filled beforehand;
// messages are only recorded. ModalAnswer instead polls for a real modal window. Solid card
// pictures turn a pixel's colour back into a card number, so a screenshot can be checked against a
// layout through PlaceCard.
ScriptedDialogs::ScriptedDialogs() {
    SetDialogs(this);
}

// Passes nullptr rather than whatever was set before, so the lifetimes of two of these objects
// must not overlap.
ScriptedDialogs::~ScriptedDialogs() {
    SetDialogs(nullptr);
}

QStringList ScriptedDialogs::Asked(const QString& kind) const {
    QStringList texts;
    for (const Shown& question : shown) {
        if (question.kind == kind)
            texts.append(question.text);
    }
    return texts;
}

// Entries line up with those of Asked for the same `kind`, since both walk `shown` in order.
QStringList ScriptedDialogs::Subjects(const QString& kind) const {
    QStringList subjects;
    for (const Shown& question : shown) {
        if (question.kind == kind)
            subjects.append(question.subject);
    }
    return subjects;
}

namespace {

// qFail marks the test as failed but does not leave the calling function, so each caller still has
// to return some answer.
void Unexpected(const QString& what) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + what), __FILE__, __LINE__);
}

}  // namespace

QString ScriptedDialogs::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& defaultText) {
    // Recorded before the queue is looked at, so that a question nobody expected shows up in Asked
    // too.
    shown.append({QStringLiteral("input"), prompt, parent});
    lastInputCaption = caption;
    if (names.isEmpty()) {
        Unexpected(prompt);
        return defaultText;
    }
    return names.takeFirst();
}

void ScriptedDialogs::Message(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("message"), text, parent});
}

void ScriptedDialogs::Information(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("information"), text, parent});
}

void ScriptedDialogs::Error(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("error"), text, parent});
}

Dialogs::Answer ScriptedDialogs::Confirm(QWidget* parent, const QString& text) {
    return ConfirmAbout(parent, QString(), text);
}

Dialogs::Answer ScriptedDialogs::ConfirmAbout(QWidget* parent, const QString& subject,
                                              const QString& text) {
    shown.append({QStringLiteral("confirm"), text, parent, subject});
    if (confirms.isEmpty()) {
        Unexpected(text);
        return Answer::Cancel;
    }
    return confirms.takeFirst();
}

std::optional<QColor> ScriptedDialogs::ChooseColor(QWidget* parent, const QColor&) {
    shown.append({QStringLiteral("color"), QString(), parent});
    if (colors.isEmpty()) {
        Unexpected(QStringLiteral("colour"));
        return std::nullopt;
    }
    return colors.takeFirst();
}

bool ScriptedDialogs::Run(QFileDialog& dialog) {
    shown.append({QStringLiteral("file"), dialog.nameFilters().join(u'|'), &dialog});
    if (files.isEmpty()) {
        Unexpected(dialog.nameFilters().join(u'|'));
        return false;
    }
    // The answer leaves the queue before it runs on the dialog; its result tells whether the
    // dialog counts as accepted.
    return files.takeFirst()(dialog);
}

void ChooseFileType(QFileDialog& dialog, int type) {
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (list == nullptr) {
        QTest::qFail("the file dialog has no list of file types", __FILE__, __LINE__);
        return;
    }
    // As the user picks it from the list, so that the dialog hears of it.
    list->setCurrentIndex(type - 1);
    // setCurrentIndex does not emit these two signals, which Qt keeps for a user's choice, so they
    // are emitted by hand. `type` counts from 1: type 2 is index 1.
    emit list->activated(type - 1);
    emit list->textActivated(list->itemText(type - 1));
}

ScriptedDialogs::FileAnswer AcceptFile(const QString& path, int type) {
    return [path, type](QFileDialog& dialog) {
        // The list that ChooseFileType looks for is a child widget of Qt's own dialog, so this
        // must come first.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (type > 0)
            ChooseFileType(dialog, type);
        dialog.selectFile(path);
        return true;
    };
}

ScriptedDialogs::FileAnswer CancelFile() {
    return [](QFileDialog&) { return false; };
}

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer) : poll_(std::make_unique<QTimer>()) {
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        // Gives up at the 300th empty tick, about three seconds at 10 ms each, leaving `answered_`
        // unset.
        if (modal == nullptr && ++tries_ < 300)
            return;
        // Stopped before `answer` runs, since an event loop inside it would otherwise let the
        // timer fire again.
        poll_->stop();
        if (modal == nullptr)
            return;
        answered_ = true;
        answer(modal);
    });
    poll_->start();
}

ModalAnswer::~ModalAnswer() = default;

// For cards 1 to 52 every channel stays within 0 to 255: card 52 gives 208, 44, 89.
QColor CardColor(int number) {
    return QColor(number * 4, 200 - number * 3, 37 + number);
}

int CardAt(const QImage& image, QPoint point) {
    const QColor color = image.pixelColor(point);
    // Red alone gives the candidate: 40 yields 42 / 4 = 10. The full colour must then match
    // exactly, so a blended pixel with red 41 also yields 10 but returns 0.
    const int number = (color.red() + 2) / 4;
    if (number < 1 || number > 52 || CardColor(number) != color)
        return 0;
    return number;
}

bool ShowWithSolidCards(QWidget& frame) {
    frame.show();
    const bool active = QTest::qWaitForWindowActive(&frame);
    // Done even when the window did not become active; the result reports only the activation.
    LoadCardPictures(PaintSolidCard);
    return active;
}

void PaintSolidCard(QPainter& painter, const QRectF& target, int number) {
    painter.fillRect(target, CardColor(number));
}

const CardNames& TestNames() {
    // Read once, from the working directory of the first call; the returned reference stays valid
    // until the program exits.
    static const Dictionaries dictionaries = Dictionaries::ReadFrom(".");
    return dictionaries.names;
}

Dictionaries TestDictionaries() {
    Dictionaries dictionaries = Dictionaries::ReadFrom(".");
    dictionaries.persons = TestPersons();
    return dictionaries;
}

Persons TestPersons() {
    // The last querent has no card, for tests of that case.
    return Persons({{std::string("Король червей"_cp), {kKingOfHearts, true}},
                    {std::string("Дама пик"_cp), {kQueenOfSpades, true}},
                    {std::string("Двойка треф"_cp), {kTwoOfClubs, true}},
                    {std::string("Никто"_cp), {kNoCard, true}}});
}

// Filled during static initialisation, so static initialisers in other source files must not rely
// on it.
const QList<ViewPlace> kViewPlaces = [] {
    QList<ViewPlace> places;
    for (const CardPlace& place : kCardPlaces)
        places.append({place.viewName, place.left, place.top, place.position, place.cell});
    return places;
}();

Card PlaceCard(const Layout& layout, const ViewPlace& place) {
    // A place without a position is the querent's own, and its `cell` is not used.
    if (!place.position)
        return layout.querent;
    return layout.Grid(*place.position).cards.at(static_cast<std::size_t>(place.cell));
}

QByteArray ReadFileBytes(const QString& path) {
    return QByteArray::fromStdString(
        ReadFileBytes(std::filesystem::path(QFile::encodeName(path).toStdString())));
}

// Compares the deck, the querent and the cards at each position; any other difference between the
// layouts is ignored.
bool SameDeal(const Layout& a, const Layout& b) {
    if (a.deck != b.deck || a.querent != b.querent)
        return false;
    for (int k = 0; k < kPositionCount; ++k) {
        if (a.Grid(Position(k)).cards != b.Grid(Position(k)).cards)
            return false;
    }
    return true;
}

#include "moc_support.cpp"
