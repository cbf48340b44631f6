#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class AnchoredDropdown;
class ProviderContainer;
class QLabel;
class QMouseEvent;

namespace ask {

// The key of the company assistant's entry; never stored.
inline constexpr char kAiAssistantKey[] = "ai_assistant";
inline constexpr char kDefaultAssistantIcon[] = "assets/svgs/velmora_ai.svg";
inline constexpr char kDefaultAssistantAvatar[] = "assets/svgs/ai_avatar/default.svg";

// A choice in the model menu: a provider whose key must first be connected, or the
// provider key to select (none: the company assistant).
struct OpenConnectSheetResult {
    AiProvider provider;
};
struct CommitSelectionResult {
    std::optional<QString> providerKey;
    bool operator==(const CommitSelectionResult&) const = default;
};
using ModelSelectionResult = std::variant<OpenConnectSheetResult, CommitSelectionResult>;

// In the individual key mode a listed provider without a key opens its connect sheet;
// anything else commits, "ai_assistant" as none and any other key as it is.
ModelSelectionResult resolveModelSelection(const std::optional<QString>& llmConfigMode,
                                           const QList<AiProvider>& listed, const QString& key);
// Every provider in the individual mode, else only those holding a key.
QList<AiProvider> listedModelProviders(const QString& llmConfigMode,
                                       const QList<AiProvider>& providers);
// The company assistant row's icon: the avatar only when it is a web SVG.
QString resolveMenuIcon(const std::optional<QString>& avatarUrl);

// The round icon of a model: the default assistant pictures tinted on the brand tint, web
// pictures clipped to the circle, local SVGs at 82 % in the circle.
class AskModelIcon : public QWidget {
    Q_OBJECT
public:
    AskModelIcon(ProviderContainer& container, const QString& path, qreal size,
                 QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    // How the path is drawn.
    enum class Kind { tintedDefault, networkSvg, networkImage, localSvg };
    Kind kind() const { return kind_; }
    static Kind kindOf(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
    qreal size_;
    Kind kind_;
};

// A press-and-release anywhere on it runs the tap (the menu's trigger, a row's settings
// icon); a class of its own so that screen readers see it as a button.
class ModelMenuTapBox : public QWidget {
    Q_OBJECT
public:
    explicit ModelMenuTapBox(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// One entry of the model menu: leading icon (or control), the label (shimmering while
// loading) and an optional trailing icon with its own tap.
class ModelMenuRow : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString iconPath;
        QString label;
        std::optional<QColor> textColor;
        std::optional<QColor> iconTint;
        QString trailingIcon;
        std::function<void()> onTrailingTap;
        std::function<void()> onTap;
        QWidget* leading = nullptr;
        bool loading = false;
    };
    ModelMenuRow(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);

    QString label() const { return inputs_.label; }
    const Inputs& inputs() const { return inputs_; }
    QWidget* trailingButton() const { return trailing_; }
    QWidget* leadingWidget() const { return leading_; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs inputs_;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    bool hovered_ = false;
};

// The title of the assistant page's bar: what the page talks to, and the menu that
// switches between the company assistant and the providers' personal chats. On desktop
// sizes an anchored 200-px menu; otherwise a sheet half the window high.
class AskModelDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDesktopWidthShare = 0.2;
    static constexpr double kMobileWidthShare = 0.45;
    static constexpr int kMenuWidth = 200;

    // `onSelected`: the chosen key and the providers the menu listed.
    using SelectAction = std::function<void(const QString& key, const QList<AiProvider>& listed)>;
    AskModelDropdown(ProviderContainer& container, SelectAction onSelected,
                     QWidget* parent = nullptr);

    QString label() const;
    QString iconPath() const { return triggerIcon_; }
    bool showsLoading() const;
    bool isMenuOpen() const;
    // The providers the menu lists now.
    QList<AiProvider> listedProviders() const;
    // Opens (or, on desktop sizes, toggles) the menu.
    void openMenu();
    // The rows of the open menu (desktop) or sheet (mobile), in order.
    QList<ModelMenuRow*> menuRows() const;
    int triggerWidth() const;
    // Takes the trigger's share of the window's width again.
    void refreshWidth();
    // The sheet of the mobile form while open.
    QWidget* sheet() const { return sheet_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTrigger();
    void refresh();
    QList<QWidget*> buildMenuItems(const std::function<void()>& close);
    QWidget* buildMenuPanel(const std::function<void()>& close);
    void openSheet();

    ProviderContainer& container_;
    SelectAction onSelected_;
    AnchoredDropdown* dropdown_ = nullptr;
    QWidget* trigger_ = nullptr;
    QString triggerIcon_;
    QString triggerLabel_;
    bool triggerLoading_ = false;
    QPointer<QWidget> menuPanel_;
    QPointer<QWidget> sheet_;
};

} // namespace ask
