#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

#include "services/WebRequest.h"

class QTcpSocket;

namespace jardin::test {

// A tiny HTTP/1.1 server on the test's own event loop: it records every request byte for byte
// and answers what the test says (any status, any body, or nothing at all). For checks of what
// goes over the wire and of answers the demo server never gives.
class StubHttpServer : public QObject {
    Q_OBJECT
  public:
    struct Request {
        QByteArray method, target, version;
        HttpHeaders headers;  // in the order received
        QByteArray body;
        QByteArray raw;  // head and body as received
        std::optional<QByteArray> header(const QByteArray& name) const;
        QList<QByteArray> headerNames() const;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        bool hold = false;  // never answer (the connection stays open)
    };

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
    int heldCount() const { return static_cast<int>(held_.size()); }

    QList<Request> requests;
    int answered = 0;

  private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void write(QTcpSocket* socket, const Reply& reply);
    QTcpServer server_;
    std::function<Reply(const Request&)> handler_;
    QList<QTcpSocket*> held_;
};

// The parts of a multipart/form-data body.
struct MultipartPart {
    HttpHeaders headers;
    QByteArray body;
    std::optional<QByteArray> header(const QByteArray& name) const;
};
QList<MultipartPart> parseMultipart(const QByteArray& body, const QByteArray& contentType);

}  // namespace jardin::test
