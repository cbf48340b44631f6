#pragma once

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonSvg;
class PolicyOptionCard;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
struct AiUsagePolicyState;

// How the company's AI keys are managed: one card for the company's keys, one for each
// member's own, "Update" while the choice differs from the saved mode, and an illustration
// of the chosen mode on desktop sizes. Embedded in the settings hub it shows only its body.
class AiUsagePolicyPage : public QWidget {
    Q_OBJECT
public:
    AiUsagePolicyPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);

    bool isEmbedded() const { return embedded_; }
    PolicyOptionCard* companyCard() const { return companyCard_; }
    PolicyOptionCard* individualCard() const { return individualCard_; }
    CommonButton* updateButton() const { return update_; }
    CommonSvg* illustration() const { return illustration_; }

    // Asks first; only a confirmation saves.
    QCoro::Task<void> handleUpdate();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void announce(const AiUsagePolicyState& previous, const AiUsagePolicyState& next);
    void showState(const AiUsagePolicyState& state);
    void rebuildCards();
    void refreshLayout();
    void retranslate();

    ProviderContainer& container_;
    bool embedded_;
    bool desktop_ = true;
    QString mode_;
    bool loading_ = false;
    QVBoxLayout* bodyLayout_;
    QLabel* title_;
    QLabel* description_;
    QWidget* cardsHost_;
    PolicyOptionCard* companyCard_ = nullptr;
    PolicyOptionCard* individualCard_ = nullptr;
    CommonButton* update_;
    CommonSvg* illustration_;
};
