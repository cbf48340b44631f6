#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class CommonAppBar;
class PhonePanel;
class ProviderContainer;

// The main layout's phone section. At desktop size the call history column, 432 wide, beside
// a phone panel that always shows its header; on a narrow window an app bar ("Phone Call"
// with the "Dial Pad" action) over the history column alone, the panel opening as a page of
// its own.
class PhoneCallPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int historyWidth = 432;

    explicit PhoneCallPage(ProviderContainer& container, QWidget* parent = nullptr);

    // Pushes the panel page on the navigator of `context`; done when that page closes.
    static QCoro::Task<void> openPanelPage(ProviderContainer& container, QWidget* context);

    bool isDesktopForm() const { return desktop_; }
    // Null on a narrow window.
    PhonePanel* panel() const;
    // Null at desktop size.
    CommonAppBar* appBar() const;
    QWidget* historyColumn() const { return history_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void retranslate();
    void showPanel();

    ProviderContainer& container_;
    bool built_ = false;
    bool desktop_ = false;
    QWidget* content_ = nullptr;
    QPointer<PhonePanel> panel_;
    QPointer<CommonAppBar> appBar_;
    QPointer<QWidget> history_;
};

// The phone panel as a page on narrow windows: a back button and "Dial Pad" while idle,
// else "Phone Call"; the panel's own header only while a call or finished transfer shows.
class PhonePanelPage : public QWidget {
    Q_OBJECT
public:
    explicit PhonePanelPage(ProviderContainer& container, QWidget* parent = nullptr);

    CommonAppBar* appBar() const { return appBar_; }
    PhonePanel* panel() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retitle();

    ProviderContainer& container_;
    CommonAppBar* appBar_;
    PhonePanel* panel_;
};
