#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's help file, set once at start-up ("Zoravin.hlp"); empty while none is set.
void SetHelpFile(const QString& fileName);
QString HelpFile();

// The HTML document that stands for a help file: the same base name with the
// extension "html", in the same folder the name gives (none for a bare name).
QString HelpDocumentName(const QString& helpFile);

// Where the help document is looked for, in order: the working directory, the
// executable's folder, and ../share/zoravin beside the executable for an
// installed program.
QStringList HelpSearchFolders();

// The full path of the help document for `helpFile`, or empty when it is nowhere.
QString FindHelpDocument(const QString& helpFile);

// Opens the help window at the contents of the program's help file, or tells
// the user that there is no help to show. The one help window is reused.
void ShowHelpContents(QWidget* parent);

// The help window, while one exists (for tests and for closing it with the program).
QWidget* HelpWindow();
