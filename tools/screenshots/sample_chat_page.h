#pragma once

#include <QWidget>

// A chat screen with sample data, drawn in the current theme and language, so
// reviewers can judge colours, fonts, toasts and sheets together.
class SampleChatPage : public QWidget {
    Q_OBJECT
public:
    // `narrow`: the chat alone, as on a narrow window.
    SampleChatPage(bool myanmar, bool narrow, QWidget* parent = nullptr);
};

// The "group info" form that the screenshots open in a side sheet.
class SampleGroupInfoSheet : public QWidget {
    Q_OBJECT
public:
    // `context`: where the sheet is opened from (for the catalogue).
    SampleGroupInfoSheet(bool myanmar, const QWidget* context);
};
