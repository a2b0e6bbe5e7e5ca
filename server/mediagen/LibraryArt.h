#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The documents of the demo content library (song lyrics, stories, advice sheets) and the
// portraits of the demo families' profiles.

// How many library documents there are: "library-01.pdf" ... "library-NN.pdf".
int libraryDocumentCount();
// Writes library document `number` (1..libraryDocumentCount()) as a one-page PDF.
bool writeLibraryDocument(const QString& path, int number);

// How many portraits there are: "portrait-01.jpg" ... (children first, then the parents).
int portraitCount();
// A friendly painted portrait: a face on a coloured background. The same number, the same face.
QImage paintPortrait(int number, QSize size);
