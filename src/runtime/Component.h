#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include "Routine.h"
#include "view/ViewObject.h"

namespace jardin {

// A screen component: created by a scene's QML (or by a test), configured through its
// properties, then awake(); start() on the first frame after that while enabled; onEnable() and
// onDisable() follow its view object. The end of its scene (Scene::end()) disables it for good.
//
// Its routines stop before any member of the derived class is destroyed, since a routine's
// locals may still use them as they go: when its scene ends, when the object it is a child of is
// destroyed (before that object deletes its children: how a QML tree and a container's templates
// go) and when it is deleted later. Whoever deletes it any other way (a plain delete, a local or
// member variable) stops its routines first; debug builds check that for every component that
// has an owner object.
class Component : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Component is a base class")
    Q_PROPERTY(
        jardin::ViewObject* viewObject READ viewObject WRITE setViewObject NOTIFY viewObjectChanged)
  public:
    explicit Component(QObject* parent = nullptr);
    ~Component() override;

    // The view object this component sits on; its active state enables and disables it.
    ViewObject* viewObject() const { return viewObject_; }
    void setViewObject(ViewObject* object);
    bool isEnabled() const { return !retired_ && (!viewObject_ || viewObject_->active()); }
    bool isAwake() const { return awake_; }
    // True once its scene has ended.
    bool isRetired() const { return retired_; }
    bool isStarted() const { return started_; }

    // Ends configuration (what QML does after setting the properties).
    void complete();

    void classBegin() override {}
    void componentComplete() override { complete(); }

    Routines routines;

  signals:
    void viewObjectChanged();

  protected:
    bool event(QEvent* event) override;

    virtual void awake() {}
    virtual void start() {}
    virtual void onEnable() {}
    virtual void onDisable() {}

  private:
    friend class Scene;
    void retire();
    void enabledChanged(bool enabled);
    void scheduleStart();
    void followParent();
    QPointer<ViewObject> viewObject_;
    QMetaObject::Connection activeConnection_;
    QMetaObject::Connection parentConnection_;
    bool awake_ = false;
    bool started_ = false;
    bool startScheduled_ = false;
    bool retired_ = false;
    quint64 startWaiter_ = 0;
};

}  // namespace jardin
