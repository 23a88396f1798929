// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per user and display. A later start hands its files to
// the running program through a local socket and ends; the running program
// opens them and comes to the front.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // `serverName` is the socket's path, or a bare name for the temporary folder.
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user on this display: in the user's private runtime
    // folder, named after the display, so that sessions on two displays each
    // have their own program.
    static QString DefaultServerName();

    enum class Role {
        HandedOver,  // a running program took the files; this start ends here
        Primary,     // this is the running program and listens for later starts
        Alone,       // a running program did not answer, or the socket could not be made
    };
    // Hands `files` (absolute paths) to a running program, or becomes the one
    // later starts find. A socket left by a program that crashed is replaced.
    Role Start(const QStringList& files);

    QString ServerName() const { return serverName_; }

  signals:
    // A later start's files; an empty list asks only to come to the front.
    void filesReceived(const QStringList& files);

  private:
    void TakeConnection(QLocalSocket* connection);

    QString serverName_;
    // Held while this program is the running one.
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
