#pragma once

#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "framework/state/provider_container.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class RequestTicketTexts;

namespace request_ticket_review {

// The footer's actions, in the order they stand.
enum class FooterAction {
    deleteTicket,
    edit,
    resubmit,
    createTask,
    rejectSupport,
    accept,
    reject,
    revise,
    approve,
    reopenTask,
    close,
};

struct FooterButton {
    FooterAction action;
    QString label;
    QColor color;
    bool outlined = false;
    bool enabled = false;

    bool operator==(const FooterButton&) const = default;
};

inline constexpr QRgb kRed = 0xFFDC3545;
inline constexpr QRgb kBrand = 0xFF1D2AA6;
inline constexpr QRgb kTeal = 0xFF0D9488;
inline constexpr QRgb kAmber = 0xFFD97706;

// What the signed-in user may do on the ticket now, each button enabled or not; `answered`:
// the current step's required fields have answers.
QList<FooterButton> footerButtons(const RequestTicketTexts& texts, const WorkRequestDetail& detail,
                                  bool isBusy, bool answered);
// Approve waits for the step's open tasks.
bool showsOpenTasksHint(const WorkRequestDetail& detail);

// The footer of the review page: the buttons of `footerButtons` in a right-aligned wrap, the
// open-tasks line above them. It follows the review state (busy, step answers) by itself.
class ReviewFooter : public QWidget {
    Q_OBJECT
public:
    ReviewFooter(ProviderContainer& container, QString ticketId,
                 std::function<void(FooterAction)> onAction, QWidget* parent = nullptr);

    void setDetail(const WorkRequestDetail& detail);
    const QList<FooterButton>& shownButtons() const { return shown_; }
    QAbstractButton* button(FooterAction action) const;
    QList<QAbstractButton*> buttons() const { return buttons_; }
    // Null without the line.
    QLabel* hintLabel() const { return hint_; }

    static constexpr int kGapAcross = 24;
    static constexpr int kGapDown = 12;

private:
    void refresh();

    ProviderContainer& container_;
    QString ticketId_;
    std::function<void(FooterAction)> onAction_;
    WorkRequestDetail detail_;
    bool hasDetail_ = false;
    QList<FooterButton> shown_;
    QList<QAbstractButton*> buttons_;
    QWidget* row_ = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace request_ticket_review
