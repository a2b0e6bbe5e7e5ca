#pragma once

#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// The scene's alert panel on its own: what a component tells the user lands in `text`. Header
// only, for the tests that link the ui module.
struct ShownAlert {
    ViewObject object;
    TextLabel text;
    AlertPanel panel;

    ShownAlert() {
        panel.setViewObject(&object);
        panel.setAlertPanelDescTMP(&text);
        panel.complete();
    }
};

}  // namespace jardin::test
