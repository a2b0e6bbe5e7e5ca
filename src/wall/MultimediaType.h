/*
 * Gives C++ and QML one shared enum for the kind of medium, registered through a namespace, not a
 * class.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace jardin {

namespace MultimediaTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(MultimediaType)

enum class MultimediaType : qint32 { image = 0, video = 1, none = 2 };
Q_ENUM_NS(MultimediaType)
}  // namespace MultimediaTypeNs

using MultimediaType = MultimediaTypeNs::MultimediaType;

}  // namespace jardin
