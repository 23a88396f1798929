// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QObject>

// The Cyrillic letter on the key that gives `qtKey` in a Latin layout, by the
// standard Russian layout's places (H gives «р»); the null character for a
// key that carries none.
QChar CyrillicOnKey(int qtKey);

// Lets the program's Cyrillic mnemonics work while a Latin keyboard layout is
// active: Alt with the key of a letter opens the menu or presses the button
// whose mnemonic is the Cyrillic letter on that key, and in an open menu the
// key alone picks the item, as they would in the Russian layout. A mnemonic
// of the Latin letter itself still comes first. Installed on the application;
// it goes away with `parent`.
void InstallLayoutIndependentMnemonics(QObject* parent);
