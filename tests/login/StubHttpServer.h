#pragma once

#include <QByteArray>
#include <QTcpServer>

// Answers every HTTP request on loopback with one fixed JSON body, for answers the demo backend
// never gives (a login envelope that reports an error with status 200).
class StubHttpServer : public QTcpServer {
  public:
    explicit StubHttpServer(QByteArray body);
    QString baseUrl() const;

  protected:
    void incomingConnection(qintptr socket) override;

  private:
    QByteArray body_;
};
