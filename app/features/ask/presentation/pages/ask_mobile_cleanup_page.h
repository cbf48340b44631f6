#pragma once

#include "features/ask/presentation/providers/personal_chat_providers.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class QLabel;

namespace ask {

// The narrow window's clean-up choices as a full page: the schedules (company assistant
// only) and "Clean Now" as tiles, the chosen one outlined in red, and "Confirm", which
// closes the page and then hands the choice on.
class AskMobileCleanupPage : public QWidget {
    Q_OBJECT
public:
    // `current` is the company assistant's schedule, chosen at first when it is one.
    AskMobileCleanupPage(bool companyAssistant, CleanupOption current,
                         std::function<void(CleanupOption)> onConfirm, QWidget* parent = nullptr);

    QList<CleanupOption> offered() const { return offered_; }
    const std::optional<CleanupOption>& chosen() const { return chosen_; }
    void choose(CleanupOption option);
    CommonButton* confirmButton() const { return confirm_; }
    CommonInkWell* closeButton() const { return close_; }
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void confirmChosen();

    QList<CleanupOption> offered_;
    QList<QWidget*> tiles_;
    std::optional<CleanupOption> chosen_;
    std::function<void(CleanupOption)> onConfirm_;
    CommonInkWell* close_ = nullptr;
    QLabel* title_ = nullptr;
    CommonButton* confirm_ = nullptr;
};

} // namespace ask
