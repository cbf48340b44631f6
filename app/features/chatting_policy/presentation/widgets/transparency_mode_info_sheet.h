#pragma once

#include <QCoroTask>
#include <QWidget>

class PolicyOptionCard;
class PolicyPreview;

// What a transparency mode means, with a picture of a chat page under it. Shows the mode it
// was opened with and does not follow later changes.
class TransparencyModeInfoSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 528;

    explicit TransparencyModeInfoSheet(bool isTransparencyOn, QWidget* parent = nullptr);

    bool isTransparencyOn() const { return isTransparencyOn_; }
    PolicyOptionCard* card() const { return card_; }
    PolicyPreview* preview() const { return preview_; }
    QWidget* closeButton() const { return close_; }

private:
    bool isTransparencyOn_;
    PolicyOptionCard* card_;
    PolicyPreview* preview_;
    QWidget* close_;
};

// A right-hand sheet 528 px wide on desktop sizes, a bottom sheet otherwise.
QCoro::Task<void> showTransparencyModeInfoSheet(QWidget* context, bool isTransparencyOn);
