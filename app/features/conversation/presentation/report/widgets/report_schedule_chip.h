#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class CommonSvg;
class ElidedLabel;
class InkIconButton;

// A tappable chip with a calendar icon, one line of text and, when it can be
// cleared, a small cross.
class ReportScheduleChip : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString text;
        // Without it the chip is inert.
        std::function<void()> onTap;
        // Shows the cross when set; the cross runs only this.
        std::function<void()> onClear;
        // Unset: the app's chip background.
        std::optional<QColor> color;
        bool compact = false;
    };

    explicit ReportScheduleChip(Params params, QWidget* parent = nullptr);

    QString text() const;
    InkIconButton* clearButton() const { return clear_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params params_;
    CommonSvg* icon_;
    ElidedLabel* label_;
    InkIconButton* clear_ = nullptr;
};
