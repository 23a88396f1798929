#include "app/single_instance.h"

#include <unistd.h>
#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QStandardPaths>

#include "app/local_socket.h"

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

// A bare name lives in the temporary folder.
SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent),
      serverName_(QDir::isAbsolutePath(serverName) ? serverName
                                                   : QDir(QDir::tempPath()).filePath(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    // A plain loop rather than a regular expression, which would load and
    // compile a pattern engine at every start.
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
    // Two programs started at once must not both decide they are the first.
    QLockFile lock(serverName_ + QStringLiteral(".lock"));
    lock.tryLock(kTimeoutMs);
    // Only the running program's answer tells that it took the files; a
    // program hanging on the socket does not count.
    if (AskLocalServer(serverName_, Request(files), kTimeoutMs) == kAccepted)
        return Role::HandedOver;
    // Nobody answered: a socket file left behind is stale, and listening replaces it.
    server_ = new LocalServer(this);
    if (!server_->Listen(serverName_)) {
        delete server_;
        server_ = nullptr;
        return Role::Alone;
    }
    connect(server_, &LocalServer::newConnection, this, &SingleInstance::TakeConnection);
    return Role::Primary;
}

void SingleInstance::TakeConnection(LocalConnection* connection) {
    connect(connection, &LocalConnection::received, this, [this, connection] {
        const QByteArray& received = connection->Received();
        if (received.size() < kHeaderSize)
            return;  // more to come
        quint32 magic = 0;
        quint32 size = 0;
        QDataStream header(received.first(kHeaderSize));
        header >> magic >> size;
        if (magic != kRequestMagic || size > kMaxPayload ||
            received.size() > kHeaderSize + static_cast<qsizetype>(size)) {
            connection->Close();
            return;
        }
        if (received.size() < kHeaderSize + static_cast<qsizetype>(size))
            return;
        QStringList files;
        for (const QByteArray& file : received.sliced(kHeaderSize).split('\0')) {
            if (!file.isEmpty())
                files.append(QString::fromUtf8(file));
        }
        connection->Answer(QByteArray(1, kAccepted));
        emit filesReceived(files);
    });
}

#include "moc_single_instance.cpp"
