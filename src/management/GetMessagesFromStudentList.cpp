#include "GetMessagesFromStudentList.h"

#include "management/HistoryListElementPrefab.h"
#include "management/TechaerMessageManager.h"
#include "runtime/Scene.h"

namespace jardin {

void GetMessagesFromStudentList::GetConversationIDFromHistoryList(int parentID) {
    if (!historyList_)
        return;
    for (HistoryListElementPrefab* element : historyList_->GetInstatiatedHistoryElements()) {
        if (element->Id() != parentID)
            continue;
        if (auto* history = Scene::find<TechaerMessageManager>())
            history->ShowInfoPanelData(element->elementID());
        return;
    }
}

}  // namespace jardin
