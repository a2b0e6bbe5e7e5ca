/*
 * Listens from construction on a free loopback port and gives each connection the same JSON
 * answer. A socket writes it once the blank line that ends the request headers arrives, then
 * closes the connection and deletes itself.
 */
#include "StubHttpServer.h"

#include <QTcpSocket>

StubHttpServer::StubHttpServer(QByteArray body) : body_(std::move(body)) {
    listen(QHostAddress::LocalHost);
}

QString StubHttpServer::baseUrl() const {
    return QString("http://127.0.0.1:%1").arg(serverPort());
}

void StubHttpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (!socket->readAll().contains("\r\n\r\n"))
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n");
        socket->write("Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
