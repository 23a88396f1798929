#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

class QSocketNotifier;

// A stream socket in the file system between two starts of the program on one
// machine, written on the system's own sockets: Qt's network library would
// cost every start more memory and loading time than the frame's own first
// paint, for a few bytes exchanged once.

// One connection a LocalServer took: what the peer has sent so far, and its answer.
class LocalConnection : public QObject {
    Q_OBJECT

  public:
    LocalConnection(int descriptor, QObject* parent);
    ~LocalConnection() override;

    const QByteArray& Received() const { return received_; }
    // Sends `answer` without waiting on a peer that does not read, and closes.
    void Answer(const QByteArray& answer);
    // Closes the connection; the object goes once control is back in the event loop.
    void Close();

  signals:
    // More bytes have come into Received().
    void received();

  private:
    void Read();

    int descriptor_;
    QSocketNotifier* notifier_;
    QByteArray received_;
};

// A listening socket that only its own user may connect to.
class LocalServer : public QObject {
    Q_OBJECT

  public:
    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // Listens at `path`, replacing a socket file that is there. False when the
    // socket cannot be made (the path too long, the folder not writable).
    bool Listen(const QString& path);

  signals:
    // A peer connected; the connection is a child of the server.
    void newConnection(LocalConnection* connection);

  private:
    void Accept();
    void Close();

    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QString path_;
    // The socket file this server made (device, inode), so that it removes no other.
    std::pair<dev_t, ino_t> boundFile_{};
};

// Connects to the socket at `path`, sends `request` and waits for a one-byte
// answer. Nothing when nobody listens there, or when connecting, sending or the
// answer takes longer than `timeoutMs` each.
std::optional<char> AskLocalServer(const QString& path, const QByteArray& request, int timeoutMs);
