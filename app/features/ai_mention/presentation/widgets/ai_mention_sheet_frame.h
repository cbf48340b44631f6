#pragma once

#include <QCoroTask>

class QWidget;

namespace ai_mention_sheet {

constexpr double kDesktopWidth = 420;

// Shows `content` as the keyword sheets open: a right side sheet 420 wide on desktop-sized
// windows, otherwise a bottom sheet half the screen high. Completes when it closes.
QCoro::Task<void> show(QWidget* context, QWidget* content);
// Closes the sheet that holds `content`.
void close(QWidget* content);
// The header row: `title` and the close icon.
QWidget* header(QWidget* content, QWidget* title);

} // namespace ai_mention_sheet
