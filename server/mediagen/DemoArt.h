#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Painted stand-ins for the kindergarten's photographs: a sky, a garden, children, and a caption.
// The same number always gives the same picture.
QImage paintPicture(int number, QSize size, const QString& caption);

// Frame `frame` of the demo clip: balloons rising over the garden while a ball rolls by.
QImage paintClipFrame(int frame, int frameCount, QSize size);

// A one-page circular to the families.
bool writeCircular(const QString& path);
