#pragma once

#include <QWidget>

#include <functional>

class InkIconButton;

// The copy icon of report captions and assistant answers, at the right end of
// its space. It copies nothing itself: `onCopy` decides what is copied and
// what feedback follows.
class CopyActionButton : public QWidget {
    Q_OBJECT
public:
    explicit CopyActionButton(std::function<void()> onCopy, const QString& tooltip = QString(),
                              QWidget* parent = nullptr);

    void setTooltip(const QString& tooltip);
    InkIconButton* button() const { return button_; }

private:
    InkIconButton* button_;
};
