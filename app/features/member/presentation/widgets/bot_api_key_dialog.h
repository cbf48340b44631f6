#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QCoroFwd>

class CommonButton;
class InkIconButton;
class QLabel;

// Shows a new bot's API key once, right after its creation. Only "Done" closes it; a failed
// copy leaves it open so the key can still be selected by hand.
class BotApiKeyDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr char logName[] = "BotApiKeyDialog";

    explicit BotApiKeyDialog(const QString& apiKey, QWidget* parent = nullptr);

    // Completes when the dialog has closed.
    static QCoro::Task<void> show(QWidget* context, const QString& apiKey);

    QLabel* keyLabel() const { return key_; }
    InkIconButton* copyButton() const { return copy_; }
    CommonButton* doneButton() const { return done_; }

private:
    void copy();

    QString apiKey_;
    QLabel* key_;
    InkIconButton* copy_;
    CommonButton* done_;
};
