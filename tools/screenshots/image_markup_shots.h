#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// A seeded image under markup, drawn by the editor's painters after its surfaces took a
// crop drag and a pen stroke: the whole image with the crop frame (the crop tool) beside the
// cropped image with a text and a selected sticker (the sticker tool). Light and dark,
// English and Myanmar captions.
bool saveImageMarkupShots(MyApp& app, const std::function<bool(QWidget&, const QString&)>& save);
