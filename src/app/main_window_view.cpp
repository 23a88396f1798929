// SPDX-License-Identifier: GPL-3.0-or-later
// How the frame shows its layout windows, and what it gives them: the cloth's
// colour, the look, the names of the positions, the windows' sizes and
// arrangement, the deal's animation and whether cards can be replaced.
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "app/window_arrangement.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"

// Carries the user's choices about appearance to the settings, the frame and its layout windows. A
// new colour or look is stored in settings_ as well as applied, and the plain getters read it back
// from there, so settings_ is the one source for later reads. Colour and table settings go to each
// window in Children(), zooming only to the active one, and the arranging commands work on the
// whole of mdiArea_.
void MainWindow::SetBackgroundColor(const QColor& color) {
    settings_->SetBackgroundColor(color);
    for (LayoutWindow* child : Children())
        child->SetColor(color);
}

bool MainWindow::AnimateDeal() const {
    return settings_->AnimateDeal();
}

bool MainWindow::EditMode() const {
    return settings_->EditMode();
}

bool MainWindow::ShowPositionCaptions() const {
    return settings_->PositionCaptions();
}

// A dialog that returns no colour leaves both the setting and the windows as they were.
void MainWindow::ChooseBackgroundColor() {
    if (const std::optional<QColor> color = CurrentDialogs().ChooseColor(this, BackgroundColor()))
        SetBackgroundColor(*color);
}

void MainWindow::TileHorizontally() {
    Tile(*mdiArea_, Qt::Horizontal);
}

void MainWindow::TileVertically() {
    Tile(*mdiArea_, Qt::Vertical);
}

void MainWindow::ArrangeIcons() {
    ArrangeMinimized(*mdiArea_);
}

// The leading :: picks the free function; without it the name would find this member, which takes
// no argument.
void MainWindow::Cascade() {
    ::Cascade(*mdiArea_);
}

void MainWindow::MinimizeAll() {
    ::MinimizeAll(*mdiArea_);
}

// Zoom takes a step, not a scale: 1 here, -1 in ZoomOut and 0 in ZoomReset.
void MainWindow::ZoomIn() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(1);
}

void MainWindow::ZoomOut() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(-1);
}

void MainWindow::ZoomReset() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(0);
}

// Takes no values but reads them from settings_, so a caller must store a changed setting first.
// Both are passed on whichever one changed.
void MainWindow::FollowTableSettings() {
    for (LayoutWindow* child : Children()) {
        child->SetCaptionsShown(ShowPositionCaptions());
        child->SetAnimated(AnimateDeal());
    }
}

void MainWindow::UseSystemLook() {
    ShowLook(Appearance::System);
}

void MainWindow::UseLightLook() {
    ShowLook(Appearance::Light);
}

void MainWindow::UseDarkLook() {
    ShowLook(Appearance::Dark);
}

// Also called by ShowSettings with the stored look, where no menu item was clicked, so the
// matching item has to be checked here.
void MainWindow::ShowLook(Appearance look) {
    settings_->SetLook(look);
    ApplyAppearance(look);
    const Command item = look == Appearance::Dark    ? Command::DarkLook
                         : look == Appearance::Light ? Command::LightLook
                                                     : Command::SystemLook;
    Action(item)->setChecked(true);
    // The area behind the layout windows is Qt's fixed grey unless the look says otherwise.
    switch (look) {
        case Appearance::Dark:
            mdiArea_->setBackground(QColor(0x20, 0x20, 0x23));
            break;
        case Appearance::Light:
            mdiArea_->setBackground(QColor(0xa0, 0xa0, 0xa4));
            break;
        case Appearance::System:
            // Set even for the system look, or the colour of a dark or light look chosen earlier
            // would stay.
            mdiArea_->setBackground(QBrush(Qt::gray));
            break;
    }
}
