#pragma once

#include <QList>

namespace jardin {

class Component;

// The components of the current scene, for a component to look up another one of its scene. The
// registry belongs to the scene: when the scene ends, its components are disabled and leave the
// registry before the next scene's components wake, even though their objects are deleted only
// later; a lookup never returns a component of a scene that has ended.
class Scene {
  public:
    // The first registered component of type T, or null.
    template <typename T>
    static T* find() {
        for (Component* c : all())
            if (auto* t = qobject_cast<T*>(c))
                return t;
        return nullptr;
    }
    // The first registered component of type T whose view object is switched on, or null.
    template <typename T>
    static T* findEnabled() {
        for (Component* c : all())
            if (auto* t = qobject_cast<T*>(c); t && isEnabled(c))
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

    // Ends the current scene: every registered component is disabled, its routines are stopped
    // and it leaves the registry. Components created afterwards form the next scene.
    static void end();

  private:
    friend class Component;
    static bool isEnabled(const Component* component);
    static void add(Component* component);
    static void remove(Component* component);
};

}  // namespace jardin
