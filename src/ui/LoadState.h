#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <functional>

namespace jardin {

// How far a panel's loading has come, as its component publishes it and LoadStateView shows it:
// a spinner while it loads, the panel's own text when there is nothing, and "No se pudo
// cargar." with "Reintentar" when the backend could not be reached or gave no usable answer.
// Retrying and pulling the list down run the component's own request again.
class LoadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a component publishes its load state")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString failedText READ failedText CONSTANT)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(bool refreshable READ refreshable CONSTANT)
    Q_PROPERTY(qreal refreshDistance READ refreshDistance CONSTANT)
  public:
    enum class Status { Idle, Loading, Loaded, Empty, Failed };
    Q_ENUM(Status)

    static constexpr qreal kRefreshDistance = 48;

    // `rerun` starts the request again; `refresh`, when given, is what a pull past the top does.
    LoadState(QString emptyText, std::function<void()> rerun, QObject* parent,
              std::function<void()> refresh = {});

    Status status() const { return status_; }
    bool loading() const { return status_ == Status::Loading; }
    QString emptyText() const { return emptyText_; }
    static QString failedText() { return QStringLiteral("No se pudo cargar."); }
    static QString retryText() { return QStringLiteral("Reintentar"); }
    bool refreshable() const { return static_cast<bool>(refresh_); }
    static qreal refreshDistance() { return kRefreshDistance; }

    void setStatus(Status status);
    void setLoading() { setStatus(Status::Loading); }
    // The request ended: failed, or answered with nothing or with something to show.
    void settle(bool failed, bool empty);
    void reset() { setStatus(Status::Idle); }
    // A page's request ended without a page to show: a failure waits for "Reintentar"; the first
    // page's state shows the panel's empty text, a further page's goes back to idle.
    void settleWithoutPage(bool failed, bool firstPage);

    // Runs the request again after a failure; ignored in any other state.
    Q_INVOKABLE void retry();
    // The finger left a list pulled `distancePastTop` beyond its top: far enough, and not while
    // loading, it refreshes.
    Q_INVOKABLE void pullReleased(qreal distancePastTop);

  signals:
    void statusChanged();

  private:
    QString emptyText_;
    std::function<void()> rerun_;
    std::function<void()> refresh_;
    Status status_ = Status::Idle;
};

}  // namespace jardin
