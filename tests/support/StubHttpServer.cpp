#include "StubHttpServer.h"

#include <memory>

#include <zlib.h>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace jardin::test {

namespace {
std::optional<QByteArray> findHeader(const StubHeaders& headers, const QByteArray& name) {
    // Header names are compared without regard to case and the first match wins; a header with an
    // empty value still differs from an absent one.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}
constexpr qint64 kBlock = 64 * 1024;

// `length` bytes of the body repeated without end, from `offset` into that repetition.
QByteArray block(const QByteArray& body, qint64 offset, qint64 length) {
    const QByteArray unit = body.isEmpty() ? QByteArray("x") : body;
    QByteArray out;
    out.reserve(length);
    qsizetype at = offset % unit.size();
    while (out.size() < length) {
        out += unit.mid(at, length - out.size());
        at = 0;
    }
    return out;
}

// Deflates `input` into the gzip stream, flushed so that what follows starts afresh.
QByteArray deflateFlushed(z_stream& stream, const QByteArray& input, int flush) {
    QByteArray out(int(deflateBound(&stream, uLong(input.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.truncate(out.size() - stream.avail_out);
    return out;
}

}  // namespace

StubHttpServer::Reply StubHttpServer::redirect(int status, const QString& location) {
    Reply reply;
    reply.status = status;
    reply.headers.push_back({"Location", location.toUtf8()});
    return reply;
}

StubHttpServer::Reply StubHttpServer::endlessEnvelope() {
    Reply reply(200, R"({"operations":[)");
    reply.endless = true;
    return reply;
}

StubHttpServer::Reply StubHttpServer::gzipBomb(qint64 compressedSize) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    Reply reply;
    reply.contentType = "application/octet-stream";
    reply.headers.push_back({"Content-Encoding", "gzip"});
    // After a full flush the same input deflates to the same bytes: the body repeats them.
    reply.lead = deflateFlushed(stream, zeros, Z_FULL_FLUSH);
    reply.body = deflateFlushed(stream, zeros, Z_FULL_FLUSH);
    deflateEnd(&stream);
    reply.endless = compressedSize == 0;
    reply.size = compressedSize;
    return reply;
}

QByteArray StubHttpServer::gzip(const QByteArray& bytes) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out = deflateFlushed(stream, bytes, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

std::optional<QByteArray> StubHttpServer::Request::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

QList<QByteArray> StubHttpServer::Request::headerNames() const {
    QList<QByteArray> names;
    for (const auto& h : headers)
        names.push_back(h.first);
    return names;
}

std::optional<QByteArray> MultipartPart::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

StubHttpServer::StubHttpServer(QObject* parent) : QObject(parent) {
    // Gives the server a handler from the start; calling an empty std::function would throw.
    setReply(200, R"({"operations":[]})");
    connect(&server_, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
}

StubHttpServer::~StubHttpServer() {
    for (auto* socket : held_)
        socket->abort();
}

bool StubHttpServer::listen() {
    // Port 0 lets the system pick a free one, so `port()` and `baseUrl()` are useful only after
    // this succeeds.
    return server_.listen(QHostAddress::LocalHost, 0);
}

quint16 StubHttpServer::port() const {
    return server_.serverPort();
}

QString StubHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void StubHttpServer::setReply(const Reply& reply) {
    handler_ = [reply](const Request&) { return reply; };
}

void StubHttpServer::setReply(int status, const QByteArray& body) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    setReply(reply);
}

void StubHttpServer::setHandler(std::function<Reply(const Request&)> handler) {
    handler_ = std::move(handler);
}

void StubHttpServer::setReadPace(qint64 bytes, int intervalMs) {
    readPace_ = std::make_pair(bytes, intervalMs);
}

void StubHttpServer::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        if (readPace_)
            readPaced(socket);
        else
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            held_.removeAll(socket);
            socket->deleteLater();
        });
        connect(socket, &QObject::destroyed, this, [this, socket] { held_.removeAll(socket); });
    }
}

// The socket's own buffer holds at most one pace's bytes, so the rest waits in the system's
// buffers and the sender is held back as by a slow link.
void StubHttpServer::readPaced(QTcpSocket* socket) {
    const auto [bytes, intervalMs] = *readPace_;
    socket->setReadBufferSize(std::max<qint64>(bytes, 1));
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 256 * 1024);
    if (bytes == 0)
        return;
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, this, [this, socket, bytes = bytes] {
        const QByteArray taken = socket->read(bytes);
        if (!taken.isEmpty())
            take(socket, taken);
    });
    timer->start(intervalMs);
}

void StubHttpServer::onReadable(QTcpSocket* socket) {
    take(socket, socket->readAll());
}

void StubHttpServer::take(QTcpSocket* socket, const QByteArray& bytes) {
    bytesRead_ += bytes.size();
    QByteArray buffer = socket->property("buffer").toByteArray() + bytes;
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        Request request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        request.version = first.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.push_back(
                    {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").value_or("0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            break;
        request.body = buffer.mid(headEnd + 4, length);
        request.raw = buffer.left(headEnd + 4 + length);
        buffer.remove(0, headEnd + 4 + length);
        requests.push_back(request);

        const Reply reply = handler_(request);
        if (reply.hold) {
            held_.push_back(socket);
            continue;
        }
        write(socket, reply);
    }
    socket->setProperty("buffer", buffer);
}

void StubHttpServer::write(QTcpSocket* socket, const Reply& reply) {
    const bool chunked = reply.endless || reply.chunked;
    const bool streamed = chunked || reply.size > reply.body.size();
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    if (reply.announcedLength >= 0)
        out += "Content-Length: " + QByteArray::number(reply.announcedLength) + "\r\n";
    else if (!chunked)
        out += "Content-Length: " + QByteArray::number(streamed ? reply.size : reply.body.size()) +
               "\r\n";
    out += reply.keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    ++answered;
    if (streamed) {
        socket->write(out);
        stream(socket, reply, 0);
        return;
    }
    out += reply.body;
    bodyBytesWritten_ += reply.body.size();
    if (reply.dripMs > 0) {
        drip(socket, out, reply.dripMs);
        return;
    }
    socket->write(out);
    if (!reply.keepAlive)
        socket->disconnectFromHost();
}

// Writes the body block by block as the client reads it, so the stub itself stays small.
void StubHttpServer::stream(QTcpSocket* socket, const Reply& reply, qint64 sent) {
    const bool chunked = reply.endless || reply.chunked;
    const qint64 leadSize = reply.lead.size();
    // Shared by the first call below and the connected copy, so no byte goes out twice.
    auto total = std::make_shared<qint64>(sent);
    auto pump = [this, socket, reply, total, chunked, leadSize] {
        qint64& sent = *total;
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * kBlock) {
            if (!reply.endless && sent >= reply.size) {
                if (chunked)
                    socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const qint64 length = reply.endless ? kBlock : std::min(kBlock, reply.size - sent);
            const QByteArray data =
                sent == 0 && leadSize > 0 ? reply.lead : block(reply.body, sent - leadSize, length);
            if (chunked)
                socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
            else
                socket->write(data);
            sent += data.size();
            bodyBytesWritten_ += data.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

void StubHttpServer::drip(QTcpSocket* socket, QByteArray bytes, int intervalMs) {
    // The socket owns the timer, so a client that hangs up ends the drip as well.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, at = qsizetype(0)]() mutable {
        // `bytes` holds the head too, so status line and headers also arrive one byte per tick.
        // The connection closes on the tick after the last byte.
        if (at >= bytes.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes.mid(at++, 1));
    });
    timer->start(intervalMs);
}

void StubHttpServer::answerHeld(const Reply& reply) {
    // The list is emptied first, because a socket that disconnects during `write` removes itself
    // from `held_`, which must not change the list being walked.
    const auto sockets = std::exchange(held_, {});
    for (QTcpSocket* socket : sockets)
        write(socket, reply);
}

QList<MultipartPart> parseMultipart(const QByteArray& body, const QByteArray& contentType) {
    QList<MultipartPart> parts;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    // Skips the 9 characters of "boundary=". A quoted value is then cut at its closing quote; an
    // unquoted one runs to the end of the header.
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the form.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2;  // CRLF after the delimiter
        // Searching with the line break in front keeps it out of the part's body. A part with no
        // delimiter after it is dropped, while those before it are still returned.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(pos, next - pos);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        MultipartPart part;
        for (const QByteArray& line : chunk.left(headEnd).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon > 0)
                part.headers.push_back({l.left(colon).trimmed(), l.mid(colon + 1).trimmed()});
        }
        part.body = chunk.mid(headEnd + 4);
        parts.push_back(part);
        // Steps over the line break only, so `pos` is back on a delimiter, as the top of the loop
        // expects.
        pos = next + 2;
    }
    return parts;
}

}  // namespace jardin::test
