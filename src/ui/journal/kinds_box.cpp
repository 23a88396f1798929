// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/kinds_box.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

// Builds a combo box whose items carry the journal::Kinds value as their data, so the choice is
// read and set by that value, not by the item's row or text.
QComboBox* NewKindsBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(QStringLiteral("Какие расклады"));
    box->addItem(QStringLiteral("Все расклады"), static_cast<int>(journal::Kinds::Both));
    box->addItem(QStringLiteral("Выпавшие"), static_cast<int>(journal::Kinds::Dealt));
    box->addItem(QStringLiteral("Свои карты"), static_cast<int>(journal::Kinds::Laid));
    box->setToolTip(QStringLiteral(
        "Расклады, которые разложила программа, разложенные из своих карт, или все"));
    return box;
}

journal::Kinds ChosenKinds(const QComboBox& box) {
    return static_cast<journal::Kinds>(box.currentData().toInt());
}

void ShowKinds(QComboBox& box, journal::Kinds kinds) {
    const QSignalBlocker quiet(box);
    // findData gives -1 for a value no item holds; max turns that into row 0, «Все расклады».
    box.setCurrentIndex(std::max(0, box.findData(static_cast<int>(kinds))));
}
