#include "app/single_instance.h"

#include <unistd.h>
#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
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

}  // namespace

TSingleInstance::TSingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), serverName_(serverName) {}

TSingleInstance::~TSingleInstance() {
    if (server_ != nullptr)
        server_->close();
}

QString TSingleInstance::DefaultServerName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QString name = QStringLiteral("zoravin-%1-%2").arg(getuid()).arg(display);
    // The runtime folder belongs to the user alone; Qt makes one when the session has none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(name);
    if (!runtime.isEmpty() && path.toLocal8Bit().size() <= kMaxSocketPath)
        return path;
    return name;
}

TSingleInstance::TRole TSingleInstance::Start(const QStringList& files) {
    // Two programs started at once must not both decide they are the first.
    const QString lockName = serverName_ + QStringLiteral(".lock");
    QLockFile lock(QDir::isAbsolutePath(lockName) ? lockName
                                                  : QDir(QDir::tempPath()).filePath(lockName));
    lock.tryLock(kTimeoutMs);
    if (HandOver(files))
        return TRole::HandedOver;
    // Nobody answered: a socket file left behind is stale.
    QLocalServer::removeServer(serverName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_)) {
        delete server_;
        server_ = nullptr;
        return TRole::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::TakeConnection);
    return TRole::Primary;
}

bool TSingleInstance::HandOver(const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(Request(files));
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    // Only the running program's answer tells that it took the files; a
    // program hanging on the socket does not count.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kTimeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAccepted;
}

void TSingleInstance::TakeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < kHeaderSize)
                return;  // more to come
            quint32 magic = 0;
            quint32 size = 0;
            QDataStream header(socket->peek(kHeaderSize));
            header >> magic >> size;
            if (magic != kRequestMagic || size > kMaxPayload) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < kHeaderSize + static_cast<qint64>(size))
                return;
            socket->skip(kHeaderSize);
            const QByteArray payload = socket->read(size);
            QStringList files;
            for (const QByteArray& file : payload.split('\0')) {
                if (!file.isEmpty())
                    files.append(QString::fromUtf8(file));
            }
            socket->putChar(kAccepted);
            socket->flush();
            socket->disconnectFromServer();
            emit filesReceived(files);
        });
    }
}
