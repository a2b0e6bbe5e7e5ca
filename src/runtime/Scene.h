#pragma once

#include <QList>

namespace jardin {

class Component;

// The components of the live scene. Only one scene lives at a time, so a lookup by type finds the
// component of the current scene.
class Scene {
  public:
    template <typename T>
    static T* find() {
        for (Component* c : all())
            if (auto* t = qobject_cast<T*>(c))
                return t;
        return nullptr;
    }
    template <typename T>
    static QList<T*> findAll() {
        QList<T*> out;
        for (Component* c : all())
            if (auto* t = qobject_cast<T*>(c))
                out.push_back(t);
        return out;
    }
    static const QList<Component*>& all();

  private:
    friend class Component;
    static void add(Component* component);
    static void remove(Component* component);
};

}  // namespace jardin
