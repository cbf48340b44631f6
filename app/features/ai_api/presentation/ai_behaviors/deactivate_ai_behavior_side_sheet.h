#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonCheckBox;
class ProviderContainer;
class QLabel;

// Warns what deactivating a behaviour loses, asks for the agreement, deletes it and drops it
// from the active list. Failures show their message unchanged in a red strip.
class DeactivateAiBehaviorSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr QRgb kDanger = 0xFFEF4444;

    DeactivateAiBehaviorSideSheet(ProviderContainer& container, AiBehavior behavior,
                                  QWidget* parent = nullptr);

    using QWidget::show;
    // True only when the sheet closed after a deletion.
    static QCoro::Task<bool> show(QWidget* context, ProviderContainer& container,
                                  AiBehavior behavior);

    CommonCheckBox* agreement() const { return agreement_; }
    CommonButton* confirmButton() const { return confirm_; }
    QWidget* backButton() const { return back_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshConfirm();
    QCoro::Task<void> onConfirm();
    void retranslate();

    ProviderContainer& container_;
    AiBehavior behavior_;
    bool agreed_ = false;
    bool loading_ = false;
    QWidget* back_ = nullptr;
    QLabel* bannerTitle_ = nullptr;
    QList<QLabel*> sectionTitles_;
    QList<QLabel*> sectionTexts_;
    QLabel* agreeLabel_ = nullptr;
    CommonCheckBox* agreement_ = nullptr;
    CommonButton* confirm_ = nullptr;
};
