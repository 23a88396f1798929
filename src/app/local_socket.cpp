#include "app/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr int kBacklog = 8;
constexpr qsizetype kReadChunk = 64 * 1024;

std::optional<sockaddr_un> Address(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit.
    if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Waits until `descriptor` is ready for `events`; false on time-out or error.
bool WaitFor(int descriptor, short events, const QDeadlineTimer& deadline) {
    pollfd entry{descriptor, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
        if (result > 0)
            return (entry.revents & events) != 0;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool Connect(int descriptor, const sockaddr_un& address, const QDeadlineTimer& deadline) {
    for (;;) {
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return true;
        // A listener whose queue is full is busy rather than gone: try again shortly.
        if (errno == EAGAIN && !deadline.hasExpired()) {
            ::poll(nullptr, 0, 10);
            continue;
        }
        if (errno == EINTR)
            continue;
        return false;
    }
}

bool SendAll(int descriptor, const QByteArray& data, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, not a signal that ends the program.
        const ssize_t written = ::send(descriptor, data.constData() + sent,
                                       static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
        } else if (errno == EAGAIN) {
            if (!WaitFor(descriptor, POLLOUT, deadline))
                return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

LocalConnection::LocalConnection(int descriptor, QObject* parent)
    : QObject(parent),
      descriptor_(descriptor),
      notifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &LocalConnection::Read);
}

LocalConnection::~LocalConnection() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void LocalConnection::Read() {
    const qsizetype before = received_.size();
    received_.resize(before + kReadChunk);
    ssize_t count = 0;
    do {
        count = ::read(descriptor_, received_.data() + before, static_cast<size_t>(kReadChunk));
    } while (count < 0 && errno == EINTR);
    received_.resize(before + std::max<ssize_t>(count, 0));
    if (count > 0) {
        emit received();
    } else if (count == 0 || errno != EAGAIN) {
        Close();  // the peer is gone, or the connection broke
    }
}

void LocalConnection::Answer(const QByteArray& answer) {
    if (descriptor_ >= 0)
        ::send(descriptor_, answer.constData(), static_cast<size_t>(answer.size()), MSG_NOSIGNAL);
    Close();
}

void LocalConnection::Close() {
    if (descriptor_ < 0)
        return;
    notifier_->setEnabled(false);
    ::close(descriptor_);
    descriptor_ = -1;
    deleteLater();
}

LocalServer::LocalServer(QObject* parent) : QObject(parent) {}

LocalServer::~LocalServer() {
    Close();
}

bool LocalServer::Listen(const QString& path) {
    Close();
    const std::optional<sockaddr_un> address = Address(path);
    if (!address)
        return false;
    const int descriptor = NewSocket();
    if (descriptor < 0)
        return false;
    // The mode given to the socket before it is bound is the mode its file is
    // made with, so no other user can connect even for a moment.
    ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    ::unlink(address->sun_path);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(descriptor, kBacklog) != 0) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    path_ = path;
    struct stat bound {};
    if (::stat(address->sun_path, &bound) == 0)
        boundFile_ = {bound.st_dev, bound.st_ino};
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalServer::Accept);
    return true;
}

void LocalServer::Accept() {
    for (;;) {
        const int connection =
            ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // EAGAIN: nobody else waits
        }
        emit newConnection(new LocalConnection(connection, this));
    }
}

void LocalServer::Close() {
    if (descriptor_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(descriptor_);
    descriptor_ = -1;
    // The next start finds no socket file and need not wait for an answer. A
    // later start that took this one for dead has put its own socket there:
    // that one stays.
    const QByteArray encoded = QFile::encodeName(path_);
    struct stat now {};
    if (::lstat(encoded.constData(), &now) == 0 && std::pair(now.st_dev, now.st_ino) == boundFile_)
        ::unlink(encoded.constData());
}

std::optional<char> AskLocalServer(const QString& path, const QByteArray& request, int timeoutMs) {
    const std::optional<sockaddr_un> address = Address(path);
    if (!address)
        return std::nullopt;
    const int descriptor = NewSocket();
    if (descriptor < 0)
        return std::nullopt;
    std::optional<char> answer;
    QDeadlineTimer deadline(timeoutMs);
    if (Connect(descriptor, *address, deadline)) {
        deadline.setRemainingTime(timeoutMs);
        if (SendAll(descriptor, request, deadline)) {
            deadline.setRemainingTime(timeoutMs);
            char byte = 0;
            if (WaitFor(descriptor, POLLIN, deadline) && ::read(descriptor, &byte, 1) == 1)
                answer = byte;
        }
    }
    ::close(descriptor);
    return answer;
}

#include "moc_local_socket.cpp"
