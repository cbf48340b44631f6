#pragma once

#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class CommonSvg;
class CommonSwitch;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class QWidget;

// One dot per introduction page, the current one in the accent colour.
class ConfidentialityPageDots : public QWidget {
    Q_OBJECT
public:
    ConfidentialityPageDots(int count, int current, QWidget* parent = nullptr);
    int current() const { return current_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_;
};

// Explains a conversation's confidential mode in four pages and, on the last one, lets an
// owner or admin switch it on after a confirmation. A conversation already confidential
// sees the same pages in their confirmed wording, without "Skip" and without the switch.
class ConfidentialityActivationSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 420;
    static constexpr int pageCount = 4;
    static constexpr int confirmWidth = 355;

    ConfidentialityActivationSideSheet(ProviderContainer& container, QString slug,
                                       QWidget* parent = nullptr);
    ~ConfidentialityActivationSideSheet() override;

    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, QString slug);

    int step() const;
    QString pageTitle() const;
    // Null when not offered on this page.
    CommonOutlinedButton* backButton() const { return back_; }
    CommonOutlinedButton* skipButton() const { return skip_; }
    CommonButton* nextButton() const { return next_; }
    // The activation row's switch; null while activating or when not offered.
    CommonSwitch* activationSwitch() const { return switch_; }
    QWidget* activationRow() const { return activationRow_; }
    QWidget* activationProgress() const { return progress_; }
    // What turning the switch on does; the task ends when the dialog closed and any
    // activation it started has answered.
    QCoro::Task<void> startActivation();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void goTo(int step);
    void fitIllustration();

    ProviderContainer& container_;
    QString slug_;
    ProviderSubscription stepHold_;
    ProviderSubscription activationHold_;
    std::optional<QString> shownError_;
    QVBoxLayout* body_ = nullptr;
    QWidget* page_ = nullptr;
    CommonSvg* illustration_ = nullptr;
    double widthFactor_ = 0.5;
    QLabel* title_ = nullptr;
    CommonOutlinedButton* back_ = nullptr;
    CommonOutlinedButton* skip_ = nullptr;
    CommonButton* next_ = nullptr;
    CommonSwitch* switch_ = nullptr;
    QWidget* activationRow_ = nullptr;
    QWidget* progress_ = nullptr;
};
