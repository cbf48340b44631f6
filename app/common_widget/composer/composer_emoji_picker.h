#pragma once

#include <QString>

#include <functional>

class QWidget;

// The emoji picker the composer side sheet opens under its editor. The full
// emoji picker installs its builder; until then a row of common emoji stands
// in, each inserted as it is clicked.
class ComposerEmojiPicker {
public:
    using OnPicked = std::function<void(const QString& emoji)>;
    using Builder = std::function<QWidget*(OnPicked onPicked)>;

    static QWidget* build(OnPicked onPicked);
    // Empty restores the stand-in row.
    static void install(Builder builder);
};
