#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;

// The top bar of a full page: leading button, title, actions and a thin rule
// along the bottom. The leading button is the drawer button on top-level
// pages, a back chevron when the page's route can be popped, else nothing.
class CommonAppBar : public QWidget {
    Q_OBJECT
public:
    explicit CommonAppBar(const QString& title = QString(), QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_; }
    // Replaces the title text; takes ownership (null: back to the text).
    void setTitleWidget(QWidget* titleWidget);
    // Right-hand actions in order; takes ownership, deleting the previous ones.
    void setActions(const QList<QWidget*>& actions);
    // Replaces the computed leading button; takes ownership.
    void setLeading(QWidget* leading);
    // A top-level section: the drawer button instead of a back chevron.
    void setIsMainTab(bool isMainTab);
    // Action of the back chevron; unset: pops the route (asking its guard).
    void setOnBack(std::function<void()> onBack);
    // Centres the title, but only while the window is desktop-sized.
    void setCenterTitle(bool centerTitle);
    // The container the drawer button reads; unset: the current session's.
    void setContainer(ProviderContainer* container) { container_ = container; }

    // The leading widget shown now (given, drawer or back button), or null.
    QWidget* leadingWidget() const;
    // The title widget shown now (given, or the title label).
    QWidget* titleView() const;
    bool isTitleCentered() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A 56-px bar and its 1.5-px rule.
    static constexpr qreal kPreferredHeight = 57.5;
    static constexpr int kToolbarHeight = 56;
    static constexpr qreal kRuleHeight = 1.5;
    static constexpr int kTitleSpacing = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    void restyle();
    void updateLeading();
    void relayout();
    void goBack();

    QString title_;
    QLabel* titleLabel_;
    QPointer<QWidget> titleWidget_;
    QList<QPointer<QWidget>> actions_;
    QPointer<QWidget> leading_;
    QWidget* drawerButton_ = nullptr;
    QWidget* backButton_ = nullptr;
    std::function<void()> onBack_;
    ProviderContainer* container_ = nullptr;
    bool isMainTab_ = false;
    bool centerTitle_ = false;
};
