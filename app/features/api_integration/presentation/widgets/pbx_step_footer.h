#pragma once

#include <QWidget>

#include <functional>

class CommonButton;
class CommonOutlinedButton;

// The right-aligned buttons under a step: "Skip" (outlined, only with a skip action) and
// the primary button, disabled without an action. Both are 170 × 46 and may shrink.
class PbxStepFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 170;
    static constexpr int kButtonHeight = 46;

    // A skip action makes the "Skip" button; none leaves it out.
    explicit PbxStepFooter(std::function<void()> onSkip = {}, QWidget* parent = nullptr);

    void setLabels(const QString& primary, const QString& skip);
    // None: disabled.
    void setPrimaryAction(std::function<void()> action);
    void setLoading(bool loading);

    CommonButton* primaryButton() const { return primary_; }
    // Null outside setup.
    CommonOutlinedButton* skipButton() const { return skip_; }

private:
    CommonButton* primary_;
    CommonOutlinedButton* skip_ = nullptr;
};
