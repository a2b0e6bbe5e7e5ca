#include "LoadState.h"

namespace jardin {

LoadState::LoadState(QString emptyText, std::function<void()> rerun, QObject* parent,
                     std::function<void()> refresh)
    : QObject(parent),
      emptyText_(std::move(emptyText)),
      rerun_(std::move(rerun)),
      refresh_(std::move(refresh)) {}

void LoadState::setStatus(Status status) {
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void LoadState::settleWithoutPage(bool failed, bool firstPage) {
    if (failed)
        setStatus(Status::Failed);
    else if (firstPage)
        settle(false, true);
    else
        reset();
}

void LoadState::settle(bool failed, bool empty) {
    setStatus(failed ? Status::Failed : empty ? Status::Empty : Status::Loaded);
}

void LoadState::retry() {
    if (status_ == Status::Failed && rerun_)
        rerun_();
}

void LoadState::pullReleased(qreal distancePastTop) {
    if (refresh_ && status_ != Status::Loading && distancePastTop >= kRefreshDistance)
        refresh_();
}

}  // namespace jardin
