// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/entry.h"

class QComboBox;
class QWidget;

// The choice between fortunes dealt by the program, those laid from the
// teller's own cards («свои карты»), or both, as the journal and its
// statistics offer it.
QComboBox* NewKindsBox(QWidget* parent);
journal::Kinds ChosenKinds(const QComboBox& box);
// Shows `kinds` as chosen without saying it was chosen.
void ShowKinds(QComboBox& box, journal::Kinds kinds);
