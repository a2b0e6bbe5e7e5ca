#pragma once

#include <QPointer>

#include "audience/ReceiversList.h"
#include "authoring/PostCreationScreen.h"

namespace jardin {

// The staff post screen: a post for the chosen receivers, then its files one by one.
class CreatePostManager : public jardin::PostCreationScreen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::ReceiversList* receiversListSelected MEMBER receiversListSelected_ NOTIFY
                   bindingsChanged)
  public:
    static const QString kNoReceivers;

    using PostCreationScreen::PostCreationScreen;

    // Does not emit bindingsChanged, unlike a write through the QML property.
    void setReceiversListSelected(ReceiversList* list) { receiversListSelected_ = list; }

    void CreatePost() override;
    // Shows an alert when it returns false.
    bool ReceiversSelected();

  protected:
    WebRequest createRequest() override;
    CreationRequests::Content createContent() const override;
    bool readyToCreate() override;
    void logCreateStart() override;
    Task<bool> AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) override;
    void logUploadsStart() override;
    void logSuccess() override;

  private:
    QPointer<ReceiversList> receiversListSelected_;
};

}  // namespace jardin
