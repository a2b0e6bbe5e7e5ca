#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <optional>
#include <utility>

class QTcpSocket;

namespace jardin::test {

using StubHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A tiny HTTP/1.1 server on the test's own event loop: it records every request byte for byte
// and answers what the test says, also the way a broken or hostile backend would (never, one
// byte at a time, without end, far too much, or a redirect elsewhere).
class StubHttpServer : public QObject {
  public:
    struct Request {
        QByteArray method, target, version;
        StubHeaders headers;  // in the order received
        QByteArray body;
        QByteArray raw;  // head and body as received
        std::optional<QByteArray> header(const QByteArray& name) const;
        QList<QByteArray> headerNames() const;
    };
    struct Reply {
        Reply() = default;
        Reply(int status, QByteArray body = {},
              QByteArray contentType = "application/json; charset=utf-8", bool hold = false)
            : status(status),
              body(std::move(body)),
              contentType(std::move(contentType)),
              hold(hold) {}
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        bool hold = false;       // never answer (the connection stays open)
        StubHeaders headers;     // more response headers (Location, ...)
        int dripMs = 0;          // > 0: the answer goes out one byte per this many milliseconds
        bool endless = false;    // a chunked body that never ends
        bool chunked = false;    // the body goes out in chunks, without a length
        qint64 size = 0;         // > body size: the body is repeated up to this many bytes
        bool keepAlive = false;  // the connection stays open for further requests
        QByteArray lead;         // sent once before a repeated body, counted in `size`
        // >= 0: the Content-Length header says this, whatever is sent (also beside chunks).
        qint64 announcedLength = -1;
    };
    static Reply redirect(int status, const QString& location);
    // The start of an envelope, then bytes without end.
    static Reply endlessEnvelope();
    // A gzip body of zeros: `compressedSize` bytes of it, or without end when 0. Every KiB of it
    // inflates to about a MiB.
    static Reply gzipBomb(qint64 compressedSize = 0);
    // `bytes` as one gzip member.
    static QByteArray gzip(const QByteArray& bytes);

    explicit StubHttpServer(QObject* parent = nullptr);
    ~StubHttpServer() override;

    bool listen();
    quint16 port() const;
    QString baseUrl() const;  // "http://127.0.0.1:PORT"

    // Every request gets this answer (default: 200 with an empty envelope list).
    void setReply(const Reply& reply);
    void setReply(int status, const QByteArray& body);
    // Or a computed one.
    void setHandler(std::function<Reply(const Request&)> handler);
    // Answers the requests that were held so far.
    void answerHeld(const Reply& reply);
    // Requests held and still waiting on an open connection (a client that aborts closes it).
    int heldCount() const { return static_cast<int>(held_.size()); }
    // Bytes of answer bodies written so far (a streamed body is written as the client takes it,
    // so this is what the client took plus what the connection holds).
    qint64 bodyBytesWritten() const { return bodyBytesWritten_; }
    // Connections accepted from now on take at most `bytes` of the request every `intervalMs`
    // (a slow uplink); 0 bytes: they take nothing at all (a stalled one). Set before the request.
    void setReadPace(qint64 bytes, int intervalMs);
    // Request bytes taken so far, over every connection.
    qint64 bytesRead() const { return bytesRead_; }

    QList<Request> requests;
    int answered = 0;

  private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void readPaced(QTcpSocket* socket);
    void take(QTcpSocket* socket, const QByteArray& bytes);
    void write(QTcpSocket* socket, const Reply& reply);
    void stream(QTcpSocket* socket, const Reply& reply, qint64 sent);
    void drip(QTcpSocket* socket, QByteArray bytes, int intervalMs);
    QTcpServer server_;
    std::function<Reply(const Request&)> handler_;
    QList<QTcpSocket*> held_;
    qint64 bodyBytesWritten_ = 0;
    qint64 bytesRead_ = 0;
    std::optional<std::pair<qint64, int>> readPace_;
};

// The parts of a multipart/form-data body.
struct MultipartPart {
    StubHeaders headers;
    QByteArray body;
    std::optional<QByteArray> header(const QByteArray& name) const;
};
QList<MultipartPart> parseMultipart(const QByteArray& body, const QByteArray& contentType);

}  // namespace jardin::test
