#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a Motion-JPEG video in an AVI (RIFF) container: one video stream, every frame a key frame
// carrying one JPEG picture, with the legacy idx1 index so that players can seek.
class AviWriter {
  public:
    AviWriter(int width, int height, int framesPerSecond);

    void addFrame(const QByteArray& jpeg);
    QByteArray finish() const;

  private:
    int width_;
    int height_;
    int framesPerSecond_;
    QList<QByteArray> frames_;
};
