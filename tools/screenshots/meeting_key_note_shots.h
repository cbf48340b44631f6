#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// A minute's key-note cards (cut and whole, one expanded, the own card's menu open, one
// translated) and the key-note sheet, light and dark, English and Myanmar. Closes what it opens.
bool saveMeetingKeyNoteShots(QWidget& window, MyApp& app,
                             const std::function<bool(QWidget&, const QString&)>& save);
