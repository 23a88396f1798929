// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// True for the links the program hands to the desktop: web pages (http, https)
// and new mail (mailto). Anything else could start a program or open a local
// file, so it is never passed on.
bool IsOpenableLink(const QUrl& url);

// Opens a web page in the user's browser or a new message in the mail program.
// Returns false, and opens nothing, for any other kind of link.
bool OpenLink(const QUrl& url);
