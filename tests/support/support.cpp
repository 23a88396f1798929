#include "support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "core/cp1251.h"

TScriptedDialogs::TScriptedDialogs() {
    SetDialogs(this);
}

TScriptedDialogs::~TScriptedDialogs() {
    SetDialogs(nullptr);
}

QStringList TScriptedDialogs::Asked(const QString& kind) const {
    QStringList texts;
    for (const Shown& question : shown) {
        if (question.kind == kind)
            texts.append(question.text);
    }
    return texts;
}

namespace {

void Unexpected(const QString& what) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + what), __FILE__, __LINE__);
}

}  // namespace

QString TScriptedDialogs::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& defaultText) {
    shown.append({QStringLiteral("input"), prompt, parent});
    lastInputCaption = caption;
    if (names.isEmpty()) {
        Unexpected(prompt);
        return defaultText;
    }
    return names.takeFirst();
}

void TScriptedDialogs::Message(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("message"), text, parent});
}

void TScriptedDialogs::Information(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("information"), text, parent});
}

void TScriptedDialogs::Error(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("error"), text, parent});
}

TDialogs::Answer TScriptedDialogs::Confirm(QWidget* parent, const QString& text) {
    shown.append({QStringLiteral("confirm"), text, parent});
    if (confirms.isEmpty()) {
        Unexpected(text);
        return Answer::Cancel;
    }
    return confirms.takeFirst();
}

std::optional<QColor> TScriptedDialogs::ChooseColor(QWidget* parent, const QColor&) {
    shown.append({QStringLiteral("color"), QString(), parent});
    if (colors.isEmpty()) {
        Unexpected(QStringLiteral("colour"));
        return std::nullopt;
    }
    return colors.takeFirst();
}

bool TScriptedDialogs::Run(QFileDialog& dialog) {
    shown.append({QStringLiteral("file"), dialog.nameFilters().join(u'|'), &dialog});
    if (files.isEmpty()) {
        Unexpected(dialog.nameFilters().join(u'|'));
        return false;
    }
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
    emit list->activated(type - 1);
    emit list->textActivated(list->itemText(type - 1));
}

TScriptedDialogs::FileAnswer AcceptFile(const QString& path, int type) {
    return [path, type](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (type > 0)
            ChooseFileType(dialog, type);
        dialog.selectFile(path);
        return true;
    };
}

TScriptedDialogs::FileAnswer CancelFile() {
    return [](QFileDialog&) { return false; };
}

TModalAnswer::TModalAnswer(std::function<void(QWidget*)> answer)
    : poll_(std::make_unique<QTimer>()) {
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++tries_ < 300)
            return;
        poll_->stop();
        if (modal == nullptr)
            return;
        answered_ = true;
        answer(modal);
    });
    poll_->start();
}

TModalAnswer::~TModalAnswer() = default;

QColor CardColor(int number) {
    return QColor(number * 4, 200 - number * 3, 37 + number);
}

int CardAt(const QImage& image, QPoint point) {
    const QColor color = image.pixelColor(point);
    const int number = (color.red() + 2) / 4;
    if (number < 1 || number > 52 || CardColor(number) != color)
        return 0;
    return number;
}

void PaintSolidCard(QPainter& painter, const QRectF& target, int number) {
    painter.fillRect(target, CardColor(number));
}

const TCardNames& TestNames() {
    static const TDictionaries dictionaries = TDictionaries::ReadFrom(".");
    return dictionaries.names;
}

TDictionaries TestDictionaries() {
    TDictionaries dictionaries = TDictionaries::ReadFrom(".");
    dictionaries.persons = TestPersons();
    return dictionaries;
}

TPersons TestPersons() {
    TPersons persons;
    persons.push_back({std::string("Король червей"_cp), {kKingOfHearts, true}});
    persons.push_back({std::string("Дама пик"_cp), {kQueenOfSpades, true}});
    persons.push_back({std::string("Двойка треф"_cp), {kTwoOfClubs, true}});
    persons.push_back({std::string("Никто"_cp), {kNoCard, true}});
    return persons;
}

const QList<TViewPlace> kViewPlaces = {
    {"C8", 296, 240, &TRasclad::near_past, 1},   {"C13", 216, 8, &TRasclad::near_future, 0},
    {"C14", 296, 8, &TRasclad::near_future, 1},  {"C15", 376, 8, &TRasclad::near_future, 2},
    {"C16", 40, 136, &TRasclad::past, 0},        {"C5", 120, 136, &TRasclad::past, 1},
    {"C3", 200, 136, &TRasclad::past, 2},        {"C1", 296, 139, nullptr, 0},
    {"C4", 392, 136, &TRasclad::far_future, 0},  {"C6", 472, 136, &TRasclad::far_future, 1},
    {"C17", 553, 136, &TRasclad::far_future, 2}, {"C11", 216, 240, &TRasclad::near_past, 0},
    {"C12", 376, 240, &TRasclad::near_past, 2},  {"ztn1", 456, 248, &TRasclad::fortune, 0},
    {"C18", 216, 264, &TRasclad::near_past, 3},  {"C20", 376, 264, &TRasclad::near_past, 5},
    {"C7", 296, 32, &TRasclad::near_future, 4},  {"C10", 376, 32, &TRasclad::near_future, 5},
    {"C19", 296, 264, &TRasclad::near_past, 4},  {"C9", 216, 32, &TRasclad::near_future, 3},
    {"ztn2", 528, 248, &TRasclad::fortune, 1},   {"ztn3", 544, 248, &TRasclad::fortune, 2},
    {"ztn4", 560, 248, &TRasclad::fortune, 3},   {"ztn5", 576, 248, &TRasclad::fortune, 4},
};

TCard PlaceCard(const TRasclad& layout, const TViewPlace& place) {
    if (place.position == nullptr)
        return layout.querent;
    return (layout.*(place.position)).cards.at(static_cast<std::size_t>(place.cell));
}

bool SameDeal(const TRasclad& a, const TRasclad& b) {
    if (a.deck != b.deck || a.querent != b.querent)
        return false;
    for (int k = 0; k < kPositionCount; ++k) {
        if (a.Position(TPosition(k)).cards != b.Position(TPosition(k)).cards)
            return false;
    }
    return true;
}
