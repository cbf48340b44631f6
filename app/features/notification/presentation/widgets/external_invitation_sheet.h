#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QWidget>

class NotificationTexts;
class QLabel;

// The join button of the invitation: the brand gradient while it has a link to open, plain
// and inert without one.
class InvitationJoinButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit InvitationJoinButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An invitation to join a conversation or a direct chat as an external member: who invites
// and where, and the button that opens the invitation link outside the app. The sheet stays
// open after the link opens.
class ExternalInvitationSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "ExternalInvitationSheet";

    explicit ExternalInvitationSheet(NotificationItem item, QWidget* parent = nullptr);

    // A side sheet 35 % of the window wide on desktop sizes, else a bottom sheet 55 % high.
    static QCoro::Task<void> show(QWidget* context, NotificationItem item);

    // The body as rich text: the names in bold, everything else escaped.
    static QString bodyHtml(const NotificationItem& item, const NotificationTexts& texts);
    static bool isDirect(const NotificationItem& item);

    QLabel* body() const { return body_; }
    InvitationJoinButton* joinButton() const { return join_; }
    // Opens the link through the safe opener; a link that cannot be opened shows the toast.
    QCoro::Task<void> openInvitationLink();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    NotificationItem item_;
    QLabel* body_;
    InvitationJoinButton* join_;
};
