#pragma once

#include "features/task/presentation/widgets/board/task_chip_look.h"

#include <QWidget>

// The widget form of a task pill: lays out and paints the look its subclass gives, again
// when the language or the theme changes.
class TaskPillWidget : public QWidget {
    Q_OBJECT
public:
    explicit TaskPillWidget(QWidget* parent = nullptr);

    // The look shown now.
    TaskPillLook look() const { return lookFor(currentTheme()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual TaskPillLook lookFor(const AppThemeData& theme) const = 0;
    // Fill the width given instead of hugging the content.
    void setFullWidth(bool fullWidth);
    void setPillHeight(int height);
    void refresh();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const AppThemeData& currentTheme() const;

    bool fullWidth_ = false;
    int height_ = task_chip_look::kChipHeight;
};
