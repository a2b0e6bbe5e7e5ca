#pragma once

#include <QString>

namespace jardin {

// An icon picture with the name cards choose it by. The pictures are glyphs of the icon font.
struct NamedIcon {
    QString name;
    QString image;
};

}  // namespace jardin
