#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class ProviderContainer;

namespace ask {

// The personal assistant's behaviour as the member sees it: its name and avatar, the
// balance of the AI behaviour in force with its reset date, and the provider quotas.
// Read-only for now; choosing the name, avatar, gender, working style and tones comes
// with the behaviour editor.
class BotBehaviorSelectorSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit BotBehaviorSelectorSideSheet(ProviderContainer& container,
                                          QWidget* parent = nullptr);

    // A right-hand sheet, 30 % of the window wide on desktop sizes and full width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    // "Unlimited" without a quota, else the remaining count (the quota without one) and
    // " Tk".
    static QString balanceText(const QString& unlimited, std::optional<qint64> quota,
                               std::optional<qint64> remaining);

private:
    void rebuild();

    ProviderContainer& container_;
    QWidget* body_ = nullptr;
};

} // namespace ask
