// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextEdit;

// Makes a read-only text box read sentence by sentence: Up and Down move the
// caret to the previous and the next sentence, and a screen reader, asking
// for the line at the caret, hears the whole sentence, not the piece of it
// that fits on one line of the box.
void ReadBySentence(QTextEdit& box);
