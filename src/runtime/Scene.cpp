#include "Scene.h"

#include <utility>

#include "Component.h"

namespace jardin {

namespace {
QList<Component*>& registry() {
    static QList<Component*> components;
    return components;
}
}  // namespace

const QList<Component*>& Scene::all() {
    return registry();
}

void Scene::end() {
    // Taken out first: what a component does while it is disabled sees the registry empty.
    const QList<Component*> ending = std::exchange(registry(), {});
    for (Component* component : ending)
        component->retire();
}

bool Scene::isEnabled(const Component* component) {
    return component->isEnabled();
}

void Scene::add(Component* component) {
    registry().push_back(component);
}

void Scene::remove(Component* component) {
    registry().removeOne(component);
}

}  // namespace jardin
