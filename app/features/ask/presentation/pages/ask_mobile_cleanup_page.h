#pragma once

#include "features/ask/presentation/providers/personal_chat_providers.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class CommonSvg;
class ProviderContainer;
class QLabel;
class QVBoxLayout;

namespace ask {

class CleanupChoiceTile;

// The narrow window's clean-up choices as a full page: the schedules (company assistant
// only) and "Clean Now" as tiles, the chosen one outlined in red, and "Confirm", which
// closes the page and then runs the action with the choice.
class AskMobileCleanupPage : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>(CleanupOption)>;

    AskMobileCleanupPage(ProviderContainer& container, Action action, QWidget* parent = nullptr);

    QList<CleanupOption> offered() const { return offered_; }
    const std::optional<CleanupOption>& chosen() const { return chosen_; }
    void choose(CleanupOption option);
    CommonButton* confirmButton() const { return confirm_; }
    CommonInkWell* closeButton() const { return close_; }
    QString title() const;
    // The header's schedule icon; empty when none is shown.
    QString headerIcon() const;
    QList<CleanupChoiceTile*> tiles() const { return tiles_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void retranslate();
    QCoro::Task<void> confirmChosen();

    ProviderContainer& container_;
    Action action_;
    bool initialised_ = false;
    QList<CleanupOption> offered_;
    QList<CleanupChoiceTile*> tiles_;
    std::optional<CleanupOption> chosen_;
    QString headerIconPath_;
    CommonSvg* headerIcon_ = nullptr;
    CommonInkWell* close_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* tileColumn_ = nullptr;
    CommonButton* confirm_ = nullptr;
};

} // namespace ask
