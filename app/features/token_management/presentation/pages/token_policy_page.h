#pragma once

#include <QWidget>

class CommonAppBar;
class CommonButton;
class PolicyOptionCard;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class ScreenshotPreview;
struct TokenPolicyState;

// "Token Policy": unlimited tokens or a monthly limit, chosen on two cards and applied in
// memory by "Connect" (enabled only while the choice differs from the applied one). On
// desktop-size windows a title and a preview of the chosen policy sit beside the cards.
// Embedded in the settings pane it has no app bar.
class TokenPolicyPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardsShare = 418;
    static constexpr int previewShare = 462;
    static constexpr int previewGap = 31;
    static constexpr int connectWidth = 163;
    static constexpr int connectHeight = 46;

    TokenPolicyPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);

    // The preview's illustration for a mode.
    static QString illustrationFor(const QString& mode);

    bool isEmbedded() const { return embedded_; }
    bool isDesktopLayout() const { return desktop_; }
    PolicyOptionCard* unlimitedCard() const { return unlimited_; }
    PolicyOptionCard* limitedCard() const { return limited_; }
    CommonButton* connectButton() const { return connect_; }
    // Null on smaller windows.
    QLabel* title() const { return title_; }
    ScreenshotPreview* preview() const { return preview_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildBody();
    void restyle();
    void showState(const TokenPolicyState& state);
    void announce(const TokenPolicyState& previous, const TokenPolicyState& next);

    ProviderContainer& container_;
    bool embedded_;
    bool desktop_ = false;
    QWidget* body_ = nullptr;
    CommonAppBar* appBar_ = nullptr;
    QLabel* title_ = nullptr;
    PolicyOptionCard* unlimited_ = nullptr;
    PolicyOptionCard* limited_ = nullptr;
    ScreenshotPreview* preview_ = nullptr;
    CommonButton* connect_ = nullptr;
};
