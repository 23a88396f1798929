// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

// The program's help file, set once at start-up ("Zoravin.hlp"); empty while none is set.
void SetHelpFile(const QString& fileName);
QString HelpFile();

// The HTML document that stands for a help file: the same base name with the
// extension "html", in the same folder the name gives (none for a bare name).
QString HelpDocumentName(const QString& helpFile);

// The full path of the help document for `helpFile`, or empty when it is
// nowhere: for the running program, or for one in `programFolder`. A relative
// name is looked for in the folders the dictionaries are (DataSearchFolders).
QString FindHelpDocument(const QString& helpFile);
QString FindHelpDocument(const QString& helpFile, const QString& programFolder);

// Where the help window was last left is kept in `settings` (none: for this
// run only); the first time it opens beside the frame's menu and tool bar.
void RememberHelpPlaceIn(QSettings* settings);

// Opens the help window at the contents of the program's help file, or tells
// the user that there is no help to show. The one help window is reused.
void ShowHelpContents(QWidget* parent);

// The help window, while one exists (for tests and for closing it with the program).
QWidget* TheHelpWindow();
