#pragma once

#include <QPointer>

#include "management/HistoryList.h"
#include "runtime/Component.h"

namespace jardin {

// The staff student information's way into the message history: opens, in the history, the
// conversation whose entry carries a parent's user id. Bind `historyList` to the history's list
// of default conversations (one entry per family, its Id the parent's user id).
class GetMessagesFromStudentList : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::HistoryList* historyList MEMBER historyList_ NOTIFY bindingsChanged)
  public:
    explicit GetMessagesFromStudentList(QObject* parent = nullptr) : Component(parent) {}

    HistoryList* historyList() const { return historyList_; }
    void setHistoryList(HistoryList* list) { historyList_ = list; }

    // Shows the details of the first entry whose Id is `parentID`; nothing when none matches.
    void GetConversationIDFromHistoryList(int parentID);

  signals:
    void bindingsChanged();

  private:
    QPointer<HistoryList> historyList_;
};

}  // namespace jardin
