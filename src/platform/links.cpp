// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/links.h"

#include <QDesktopServices>

// Compares the scheme with a short list before anything reaches the desktop; QUrl keeps schemes in
// lower case, so "HTTPS:" matches too.
bool IsOpenableLink(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool OpenLink(const QUrl& url) {
    if (!IsOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}
