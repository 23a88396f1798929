// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

// Holds the remembered settings in memory and mirrors them to a QSettings store. The constructor
// reads the keys once; after that the getters answer from the members and the store is only
// written. The single-value setters go through Change, which skips a value that is already held,
// while SetFrameLayout treats its three keys as one unit. With a null store the same calls work on
// the members alone. Renaming a key here orphans whatever was saved under the old name.
const QString kColorKey = QStringLiteral("view/backgroundColor");
const QString kEditModeKey = QStringLiteral("view/editMode");
const QString kAnimateKey = QStringLiteral("view/animateDeal");
const QString kCaptionsKey = QStringLiteral("view/positionCaptions");
const QString kAppearanceKey = QStringLiteral("view/appearance");
const QString kKeepJournalKey = QStringLiteral("journal/keep");
const QString kFolderKey = QStringLiteral("files/lastFolder");
const QString kQuerentKey = QStringLiteral("fortune/lastQuerent");
const QString kRecentKey = QStringLiteral("recentFiles");
const QString kReadingSizeKey = QStringLiteral("reading/size");
const QString kJournalGeometryKey = QStringLiteral("journal/geometry");
const QString kGeometryKey = QStringLiteral("frame/geometry");
const QString kStateKey = QStringLiteral("frame/state");
// Which name the saved state knows the tool bar by: 1 (or none) the old
// «ToolBar1», 2 the descriptive one.
const QString kStateNamingKey = QStringLiteral("frame/stateNaming");
constexpr int kDescriptiveNaming = 2;

}  // namespace

// The store is used again by every later write and is not deleted here, so it must outlive this
// object.
Settings::Settings(QSettings* store) : store_(store) {
    if (store_ == nullptr)
        return;
    // A damaged value gives the first start's.
    if (const QColor color(store_->value(kColorKey).toString()); color.isValid())
        backgroundColor_ = color;
    // The member's initial value doubles as the default, so a first start is defined in the class
    // declaration alone.
    editMode_ = store_->value(kEditModeKey, editMode_).toBool();
    animateDeal_ = store_->value(kAnimateKey, animateDeal_).toBool();
    positionCaptions_ = store_->value(kCaptionsKey, positionCaptions_).toBool();
    keepJournal_ = store_->value(kKeepJournalKey, keepJournal_).toBool();
    // A missing key arrives as an empty string, so AppearanceNamed, not the member's initial
    // value, decides the look of a first start.
    look_ = AppearanceNamed(store_->value(kAppearanceKey).toString());
    if (const QString folder = store_->value(kFolderKey).toString();
        !folder.isEmpty() && QFileInfo(folder).isDir())
        lastFolder_ = folder;
    // Text that is no number reads as 0 and a negative is raised to 0, so -3 gives 0; no upper
    // bound is applied.
    lastQuerent_ = std::max(0, store_->value(kQuerentKey, 0).toInt());
    recentFiles_ = store_->value(kRecentKey).toStringList();
    readingSize_ = store_->value(kReadingSizeKey).toSize();
    journalGeometry_ = store_->value(kJournalGeometryKey).toByteArray();
    frameGeometry_ = store_->value(kGeometryKey).toByteArray();
    frameState_ = store_->value(kStateKey).toByteArray();
    // A missing key counts as 1, and 1 >= 2 is false, so a state saved without the key is taken as
    // using the old name.
    stateNamesToolBar_ = store_->value(kStateNamingKey, 1).toInt() >= kDescriptiveNaming;
}

// The definition can stay out of the header because its callers are all in this file. T is deduced
// from both `kept` and `value`, so the two must have the same type.
template <typename T>
void Settings::Change(T& kept, const T& value, const QString& key, const QVariant& stored) {
    if (kept == value)
        return;
    // The member changes before the store is looked at, so a setting also works for the run
    // without one.
    kept = value;
    if (store_ != nullptr)
        store_->setValue(key, stored);
}

void Settings::SetBackgroundColor(const QColor& color) {
    // name() gives "#rrggbb", which the constructor parses back: the default 0, 160, 0 becomes
    // "#00a000". Alpha is not part of that text.
    Change(backgroundColor_, color, kColorKey, color.name());
}

void Settings::SetEditMode(bool on) {
    Change(editMode_, on, kEditModeKey, on);
}

void Settings::SetAnimateDeal(bool on) {
    Change(animateDeal_, on, kAnimateKey, on);
}

void Settings::SetPositionCaptions(bool on) {
    Change(positionCaptions_, on, kCaptionsKey, on);
}

void Settings::SetKeepJournal(bool on) {
    Change(keepJournal_, on, kKeepJournalKey, on);
}

void Settings::SetLook(Appearance look) {
    Change(look_, look, kAppearanceKey, AppearanceName(look));
}

void Settings::SetLastFolder(const QString& folder) {
    // An empty folder is ignored, so a remembered folder can be replaced but not cleared.
    if (!folder.isEmpty())
        Change(lastFolder_, folder, kFolderKey, folder);
}

void Settings::SetLastQuerent(int querent) {
    Change(lastQuerent_, querent, kQuerentKey, querent);
}

void Settings::SetRecentFiles(const QStringList& files) {
    Change(recentFiles_, files, kRecentKey, files);
}

void Settings::SetReadingSize(QSize size) {
    Change(readingSize_, size, kReadingSizeKey, size);
}

void Settings::SetJournalGeometry(const QByteArray& geometry) {
    Change(journalGeometry_, geometry, kJournalGeometryKey, geometry);
}

void Settings::SetFrameLayout(const QByteArray& geometry, const QByteArray& state) {
    // The flag is part of the test: a layout loaded under the old naming is written again even if
    // its bytes are equal, which brings the naming key up to date.
    if (geometry == frameGeometry_ && state == frameState_ && stateNamesToolBar_)
        return;
    frameGeometry_ = geometry;
    frameState_ = state;
    stateNamesToolBar_ = true;
    if (store_ == nullptr)
        return;
    store_->setValue(kGeometryKey, geometry);
    store_->setValue(kStateKey, state);
    store_->setValue(kStateNamingKey, kDescriptiveNaming);
}
