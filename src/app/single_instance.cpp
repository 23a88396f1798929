// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <unistd.h>
#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Marks the start of a request, so that a stray connection is not read as files.
constexpr quint32 kRequestMagic = 0x5A4F5256;  // "ZORV"
constexpr char kAccepted = 'A';
constexpr int kTimeoutMs = 3000;
// The length of a Unix socket's path is limited (108 bytes with its zero).
constexpr int kMaxSocketPath = 100;
// A request: the magic number and the payload's size (32 bits each, big-endian),
// then the file paths in UTF-8, each ending with a zero byte. Sizes are checked
// before anything is allocated, so a stray writer cannot make the program
// reserve memory it names.
constexpr int kHeaderSize = 8;
constexpr quint32 kMaxPayload = 1 << 20;

QByteArray Request(const QStringList& files) {
    QByteArray payload;
    for (const QString& file : files) {
        payload += file.toUtf8();
        payload += '\0';
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out << kRequestMagic << static_cast<quint32>(payload.size());
    return request + payload;
}

// Hands `files` to the program listening at `name`; true once it has answered
// that it took them. A program that hangs does not count.
bool HandOver(const QString& name, const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(Request(files));
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kTimeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, kAccepted);
}

}  // namespace

// A bare name lives in the temporary folder.
SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent),
      serverName_(QDir::isAbsolutePath(serverName) ? serverName
                                                   : QDir(QDir::tempPath()).filePath(serverName)) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock that let this program make it.
    delete server_;
}

QString SingleInstance::DefaultServerName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    for (QChar& c : display) {
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c == u'-';
        if (!plain)
            c = u'_';
    }
    const QString name = QStringLiteral("zoravin-%1-%2").arg(getuid()).arg(display);
    // The runtime folder belongs to the user alone; Qt makes one when the session has none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(name);
    if (!runtime.isEmpty() && path.toLocal8Bit().size() <= kMaxSocketPath)
        return path;
    return name;
}

SingleInstance::Role SingleInstance::Start(const QStringList& files) {
    // The running program holds the lock for as long as it runs, so that two
    // programs started at once never both listen, and one that does not answer
    // is never replaced: its socket would go with it when it ends. A lock left
    // by a program that crashed is taken over; its age alone says nothing.
    lock_ = std::make_unique<QLockFile>(serverName_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(kTimeoutMs)) {
        lock_.reset();
        return HandOver(serverName_, files) ? Role::HandedOver : Role::Alone;
    }
    // Nobody runs: a socket file left behind is stale.
    QLocalServer::removeServer(serverName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_)) {
        delete server_;
        server_ = nullptr;
        lock_.reset();
        return Role::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = server_->nextPendingConnection())
            TakeConnection(connection);
    });
    return Role::Primary;
}

void SingleInstance::TakeConnection(QLocalSocket* connection) {
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
        const qint64 available = connection->bytesAvailable();
        if (available < kHeaderSize)
            return;  // more to come
        quint32 magic = 0;
        quint32 size = 0;
        QDataStream header(connection->peek(kHeaderSize));
        header >> magic >> size;
        if (magic != kRequestMagic || size > kMaxPayload ||
            available > kHeaderSize + qint64{size}) {
            connection->abort();
            return;
        }
        if (available < kHeaderSize + qint64{size})
            return;
        const QByteArray received = connection->readAll();
        QStringList files;
        for (const QByteArray& file : received.sliced(kHeaderSize).split('\0')) {
            if (!file.isEmpty())
                files.append(QString::fromUtf8(file));
        }
        connection->write(QByteArray(1, kAccepted));
        connection->flush();
        connection->disconnectFromServer();
        emit filesReceived(files);
    });
}

#include "moc_single_instance.cpp"
