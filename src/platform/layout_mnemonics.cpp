// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/layout_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// Takes a Latin key press as the Cyrillic letter that shares its key and acts on the menu item,
// menu title or button with that mnemonic. An event filter on the application looks the key up in
// the table below, then searches an open menu or, with Alt, the window's menu bars and after them
// its buttons. Returning true consumes the press, while false leaves it to Qt's usual handling.
// Nothing is remembered from one press to the next.
struct KeyLetter {
    int key;
    char16_t letter;
};

// The Russian layout over the US one.
constexpr KeyLetter kKeyLetters[] = {
    {Qt::Key_Q, u'й'},         {Qt::Key_W, u'ц'},           {Qt::Key_E, u'у'},
    {Qt::Key_R, u'к'},         {Qt::Key_T, u'е'},           {Qt::Key_Y, u'н'},
    {Qt::Key_U, u'г'},         {Qt::Key_I, u'ш'},           {Qt::Key_O, u'щ'},
    {Qt::Key_P, u'з'},         {Qt::Key_BracketLeft, u'х'}, {Qt::Key_BracketRight, u'ъ'},
    {Qt::Key_A, u'ф'},         {Qt::Key_S, u'ы'},           {Qt::Key_D, u'в'},
    {Qt::Key_F, u'а'},         {Qt::Key_G, u'п'},           {Qt::Key_H, u'р'},
    {Qt::Key_J, u'о'},         {Qt::Key_K, u'л'},           {Qt::Key_L, u'д'},
    {Qt::Key_Semicolon, u'ж'}, {Qt::Key_Apostrophe, u'э'},  {Qt::Key_Z, u'я'},
    {Qt::Key_X, u'ч'},         {Qt::Key_C, u'с'},           {Qt::Key_V, u'м'},
    {Qt::Key_B, u'и'},         {Qt::Key_N, u'т'},           {Qt::Key_M, u'ь'},
    {Qt::Key_Comma, u'б'},     {Qt::Key_Period, u'ю'},      {Qt::Key_QuoteLeft, u'ё'},
};

// The mnemonic of a caption, lower case; null for none.
QChar MnemonicOf(const QString& text) {
    // A doubled ampersand is a literal one, so the search steps over both: in "A && &B" it skips
    // the pair at 2 and finds the mnemonic "b" after the one at 5. An ampersand at the very end
    // marks nothing.
    for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size();
         i = text.indexOf(u'&', i + 2)) {
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
    }
    return {};
}

// The letter must not be null: a caption without a mnemonic gives null too and would match it. The
// first match in list order wins.
QAction* ActionWithMnemonic(const QList<QAction*>& actions, QChar letter) {
    for (QAction* action : actions) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() &&
            MnemonicOf(action->text()) == letter.toLower())
            return action;
    }
    return nullptr;
}

class LayoutMnemonics final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QChar letter = CyrillicOnKey(key->key());
        if (letter.isNull())
            return false;
        // Null when the press gave no text or more than one character; the checks for a Latin
        // mnemonic are then skipped.
        const QChar typed = key->text().size() == 1 ? key->text()[0] : QChar();
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        auto* widget = static_cast<QWidget*>(watched);

        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            if (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier)
                return false;
            // With both "&Help" and "&Расклад" in the menu, H is left to Help, since the typed
            // character has a match of its own.
            if (ActionWithMnemonic(menu->actions(), letter) == nullptr ||
                (!typed.isNull() && ActionWithMnemonic(menu->actions(), typed) != nullptr))
                return false;
            // The menu picks the item by its own rules, as if the letter had been typed.
            QKeyEvent typedLetter(QEvent::KeyPress, letter.toUpper().unicode(), key->modifiers(),
                                  QString(letter));
            // This event passes through the filter again. Its key is the Cyrillic code (0x0420 for
            // «Р»), which the table does not hold, so it goes on to the menu instead of looping
            // here.
            QCoreApplication::sendEvent(menu, &typedLetter);
            return true;
        }

        if (modifiers != Qt::AltModifier)
            return false;
        QWidget* window = widget->window();
        for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
            if (!bar->isVisible())
                continue;
            if (!typed.isNull() && ActionWithMnemonic(bar->actions(), typed) != nullptr)
                return false;
            if (QAction* title = ActionWithMnemonic(bar->actions(), letter)) {
                bar->setActiveAction(title);
                return true;
            }
        }
        // Buttons come after the menu bars, so a menu title wins over a button with the same
        // letter.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled() &&
                MnemonicOf(button->text()) == letter) {
                button->setFocus(Qt::ShortcutFocusReason);
                // The click itself follows a moment later, after the filter has returned.
                button->animateClick();
                return true;
            }
        }
        return false;
    }
};

}  // namespace

QChar CyrillicOnKey(int qtKey) {
    for (const KeyLetter& entry : kKeyLetters) {
        if (entry.key == qtKey)
            return QChar(entry.letter);
    }
    return {};
}

// The application object must exist by now. Each call adds another filter, so one call is enough.
void InstallLayoutIndependentMnemonics(QObject* parent) {
    QCoreApplication::instance()->installEventFilter(new LayoutMnemonics(parent));
}
