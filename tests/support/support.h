// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/layout.h"
#include "core/positions.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "platform/dialogs.h"
#include "test_files.h"

class QPainter;
class QRectF;
class QTimer;
class QWidget;

// Takes the place of the browser and the mail program: remembers what it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Answers the program's questions for the life of a test, each kind in the
// order given, and records every question asked. A question that finds no
// answer left fails the test and is answered as if cancelled.
class ScriptedDialogs final : public Dialogs {
  public:
    using FileAnswer = std::function<bool(QFileDialog&)>;
    struct Shown {
        QString kind;  // input, message, information, error, confirm, color, file
        QString text;  // the prompt or message; a file dialog's name filters
        QWidget* parent;
        QString subject = {};  // what a question's title names, when it names anything
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    QList<QString> names;
    QList<Answer> confirms;
    QList<std::optional<QColor>> colors;
    QList<FileAnswer> files;

    QList<Shown> shown;
    QString lastInputCaption;
    // The texts of the questions of one kind, in order.
    QStringList Asked(const QString& kind) const;
    // What the questions of one kind named in their titles, in order.
    QStringList Subjects(const QString& kind) const;

    QString InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    void Message(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;
    Answer Confirm(QWidget* parent, const QString& text) override;
    Answer ConfirmAbout(QWidget* parent, const QString& subject, const QString& text) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    bool Run(QFileDialog& dialog) override;
};

// A file dialog accepted with `path`, of file type `type` (1 the first filter;
// 0 leaves the type as the dialog has it).
ScriptedDialogs::FileAnswer AcceptFile(const QString& path, int type = 0);
ScriptedDialogs::FileAnswer CancelFile();
// Picks file type `type` (1 the first) in a file dialog of Qt's own, as a user would.
void ChooseFileType(QFileDialog& dialog, int type);

// Runs `answer` with the modal window once one is up (within a few seconds),
// as a user would answer it; stops waiting when it goes out of scope.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QWidget* modal)> answer);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return answered_; }

  private:
    std::unique_ptr<QTimer> poll_;
    int tries_ = 0;
    bool answered_ = false;
};

// Solid card pictures whose colour tells which card a place shows.
QColor CardColor(int number);
// The card whose colour is at `point`, or 0 for any other colour.
int CardAt(const QImage& image, QPoint point);
// Card art that fills each card's rectangle with its colour.
void PaintSolidCard(QPainter& painter, const QRectF& target, int number);
// How a test of the frame starts: `frame` shown and the active window, its
// layout windows painting solid cards. False when it never became active.
[[nodiscard]] bool ShowWithSolidCards(QWidget& frame);

// The querent entries the tests offer: two cards of the pack, a card outside it
// and no card at all.
Persons TestPersons();
// The dictionaries of the folder the test runs in, with the querents above.
Dictionaries TestDictionaries();
// The card names of the folder the test runs in.
const CardNames& TestNames();
inline constexpr int kKingOfHearts = 2 * 13 + 13;
inline constexpr int kQueenOfSpades = 3 * 13 + 12;
inline constexpr int kTwoOfClubs = 2;

// Where each card view lies and which cell of the current layout it shows, in
// the order the layout window makes them: its own table (ui/card_places.h).
// The querent's card has no position.
struct ViewPlace {
    const char* name;
    int left;
    int top;
    std::optional<Position> position;
    int cell;
};
extern const QList<ViewPlace> kViewPlaces;
// The card a place shows in `layout`.
Card PlaceCard(const Layout& layout, const ViewPlace& place);

// The file's bytes, for a name as Qt gives it; empty for a file that cannot be read.
QByteArray ReadFileBytes(const QString& path);

// The same deck, the same cards in every place (upright flags too) and the same querent.
bool SameDeal(const Layout& a, const Layout& b);
