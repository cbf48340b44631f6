#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <functional>
#include <optional>

class AppLoadingIndicator;
class CompanyMemberTypeAhead;
class ProviderContainer;
class QPushButton;

// Picks the members to buzz for one message: a member field over the conversation's
// buzzable members and a "Buzz" button that sends and closes with the answer.
class BuzzRecipientPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoredWidth = 208;

    // `onSent` gets the send's answer; the picker closes with it.
    BuzzRecipientPanel(ProviderContainer& container, QString slug, QString messageId,
                       std::optional<int> width, std::function<void(bool sent)> onSent,
                       QWidget* parent = nullptr);

    QPushButton* buzzButton() const { return button_; }
    // True while this message's buzz is being sent; the panel's route refuses to close then.
    bool isSending() const;
    CompanyMemberTypeAhead* memberField() const { return field_; }
    void send();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applySelection();
    void guardRoute();

    ProviderContainer& container_;
    QString slug_;
    QString messageId_;
    std::function<void(bool)> onSent_;
    CompanyMemberTypeAhead* field_ = nullptr;
    QPushButton* button_ = nullptr;
    AppLoadingIndicator* sendingSpinner_ = nullptr;
};

// Opens the buzz picker next to `anchor` (global) when given, else as a bottom sheet.
// True when the buzz was sent, false when sending failed, none when dismissed.
QCoro::Task<std::optional<bool>> showBuzzRecipientPicker(std::optional<QPoint> anchor,
                                                         QWidget* context,
                                                         ProviderContainer& container, QString slug,
                                                         QString messageId);
