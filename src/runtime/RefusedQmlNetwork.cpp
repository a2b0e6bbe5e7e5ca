#include "RefusedQmlNetwork.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "Log.h"

namespace jardin {

namespace {

// A reply that has failed before it started: nothing goes on the wire.
class RefusedReply : public QNetworkReply {
  public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                 QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(ContentAccessDenied, QStringLiteral("QML network access is refused"));
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(ContentAccessDenied);
                emit finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}

  protected:
    qint64 readData(char*, qint64) override { return -1; }
};

class RefusingManager : public QNetworkAccessManager {
  public:
    using QNetworkAccessManager::QNetworkAccessManager;

  protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice*) override {
        // Scheme and host only: the rest of an address may carry what a sender wants to learn.
        qCWarning(lcRuntime).noquote() << "QML network request refused:"
                                       << request.url()
                                              .adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                                        QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                                              .toString();
        return new RefusedReply(operation, request, this);
    }
};

}  // namespace

QNetworkAccessManager* RefusedQmlNetwork::create(QObject* parent) {
    return new RefusingManager(parent);
}

}  // namespace jardin
