#pragma once

#include <QString>
#include <QWidget>

class AppLoadingIndicator;
class CommonButton;
class CommonSvg;
class PolicyOptionCard;
class ProviderContainer;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TransparencyModeToggle;
struct ChattingPolicyState;

// The company's chatting and transparency policies: two option cards, the transparency
// switch and "Save Change", with an illustration of the chosen mode on desktop sizes.
// Embedded in the settings hub it shows only its body.
class ChattingPolicyPage : public QWidget {
    Q_OBJECT
public:
    // The five values the page is drawn from; it redraws only when one changes.
    struct Shown {
        QString mode;
        bool isTransparencyOn = true;
        bool hasChanges = false;
        bool isFetching = true;
        bool isSaving = false;

        bool operator==(const Shown&) const = default;
    };

    ChattingPolicyPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);

    bool isEmbedded() const { return embedded_; }
    QWidget* progress() const { return progress_; }
    QWidget* body() const { return body_; }
    PolicyOptionCard* nonRestrictCard() const { return nonRestrictCard_; }
    PolicyOptionCard* restrictCard() const { return restrictCard_; }
    TransparencyModeToggle* toggle() const { return toggle_; }
    CommonSvg* illustration() const { return illustration_; }
    CommonButton* saveButton() const { return save_; }
    // How often the body was drawn from new values.
    int redraws() const { return redraws_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void announce(const ChattingPolicyState& previous, const ChattingPolicyState& next);
    void present(const Shown& shown);
    void rebuildCards();
    void refreshLayout();
    void retranslate();

    ProviderContainer& container_;
    bool embedded_;
    Shown shown_;
    bool desktop_ = true;
    int redraws_ = 0;
    QWidget* progress_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QVBoxLayout* optionsColumn_;
    QLabel* heading_;
    QLabel* description_;
    QWidget* cardsHost_;
    PolicyOptionCard* nonRestrictCard_ = nullptr;
    PolicyOptionCard* restrictCard_ = nullptr;
    TransparencyModeToggle* toggle_;
    CommonSvg* illustration_;
    CommonButton* save_;
};
