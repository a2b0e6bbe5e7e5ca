#include "Scene.h"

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
void Scene::add(Component* component) {
    registry().push_back(component);
}
void Scene::remove(Component* component) {
    registry().removeOne(component);
}

}  // namespace jardin
