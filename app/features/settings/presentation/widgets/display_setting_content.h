#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QAbstractButton;
class QGridLayout;
class QLabel;

// "Display Setting": four text sizes, each card showing its own sample. With a width limit
// (desktop) the cards wrap 200 wide and "Update" saves; without one each card takes the
// whole width and a tap opens the preview sheet, whose closing drops an unsaved choice.
class DisplaySettingContent : public QWidget {
    Q_OBJECT
public:
    // `maxWidth` <= 0: no limit (the mobile layout).
    DisplaySettingContent(ProviderContainer& container, int maxWidth, QWidget* parent = nullptr);
    ~DisplaySettingContent() override;

    QAbstractButton* card(AppFontSize size) const;
    // Null in the mobile layout.
    CommonButton* updateButton() const { return update_; }
    bool isMobileLayout() const { return mobile_; }

    // Asks "Are you sure to change?"; on confirming saves the draft. True when saved (then
    // "Display setting updated" shows).
    static QCoro::Task<bool> confirmAndUpdate(QWidget* context, ProviderContainer& container);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void retranslate();
    void placeCards();
    void onCard(AppFontSize size);

    ProviderContainer& container_;
    bool mobile_;
    int maxWidth_;
    QObject* subscriptions_;
    QLabel* title_;
    QGridLayout* cardsGrid_;
    QList<QAbstractButton*> cards_;
    CommonButton* update_ = nullptr;
    int placedColumns_ = -1;
};
