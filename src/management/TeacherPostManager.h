#pragma once

#include <QPointer>

#include "management/DeleteManagementElementManager.h"
#include "management/GenericTeacherPanelManager.h"
#include "ui/InfoPanel.h"
#include "wall/PostDataServiceResponse.h"
#include "wall/PostObject.h"

namespace jardin {

// The post history: the posts the staff member sent; a tapped post shows its details, its
// receivers and a preview card, and once shown becomes the one the delete component would remove.
class TeacherPostManager : public jardin::GenericTeacherPanelManager {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::InfoPanel* postInfoPanel MEMBER postInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::InfoPanel* receiversInfoPanel MEMBER receiversInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::PostObject* postObjetctPrefab MEMBER postObjetctPrefab_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* postParent MEMBER postParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::DeleteManagementElementManager* deleteManagementElement MEMBER
                   deleteManagementElement_ NOTIFY bindingsChanged)
  public:
    explicit TeacherPostManager(QObject* parent = nullptr) : GenericTeacherPanelManager(parent) {}

    void setPostInfoPanel(InfoPanel* panel) { postInfoPanel_ = panel; }
    void setReceiversInfoPanel(InfoPanel* panel) { receiversInfoPanel_ = panel; }
    void setPostParent(Container* parent) { postParent_ = parent; }
    void setDeleteManagementElement(DeleteManagementElementManager* element) {
        deleteManagementElement_ = element;
    }

    void GeneratePostHistory();
    void ShowInfoPanelData(int elementID) override;

    static QString postDetailsText(const PostData& post);

  signals:
    // The list was built from an answer (the view and benchmarks wait for it).
    void historyBuilt();

  protected:
    void buildHistory() override { GeneratePostHistory(); }
    void clearDetails() override;
    void awake() override { rebuildAfterDeletions(deleteManagementElement_); }

  private:
    Routine GetAllPostsData();
    Routine GetSinglePostData(int postID);
    void HandleSuccefullPostServiceResponse(const PostDataServiceResponse& response);
    void ShowSinglePostInfo(const PostData& post);
    void InstantiatePostObject(const PostData& post);

    QPointer<InfoPanel> postInfoPanel_;
    QPointer<InfoPanel> receiversInfoPanel_;
    QPointer<PostObject> postObjetctPrefab_;
    QPointer<Container> postParent_;
    QPointer<DeleteManagementElementManager> deleteManagementElement_;
};

}  // namespace jardin
