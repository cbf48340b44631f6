#pragma once

#include "features/ticket_template/domain/entities/ticket_template_detail.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonButton;
class ProviderContainer;
class TicketTemplatePaneHeader;

// One template of the section under the pane header: its read-only detail, or with the
// duplicate flag the editable copy with "Save as New Template". Without a selected template
// it says "No data here".
class TicketTemplateDetailPage : public QWidget {
    Q_OBJECT
public:
    TicketTemplateDetailPage(ProviderContainer& container, bool duplicate,
                             QWidget* parent = nullptr);

    TicketTemplatePaneHeader* header() const { return header_; }
    // Null without a selected template.
    AsyncValueWidget* detailView() const { return view_; }
    // The duplicate view's button, once the detail is shown.
    CommonButton* saveButton() const { return save_; }

    static constexpr int kMaxWidth = 700;

private:
    QWidget* buildDuplicate();
    QCoro::Task<void> save();

    ProviderContainer& container_;
    bool duplicate_;
    std::optional<QString> selectedId_;
    TicketTemplatePaneHeader* header_;
    AsyncValueWidget* view_ = nullptr;
    CommonButton* save_ = nullptr;
    std::optional<QString> lastError_;
    bool canSubmit_ = false;
    bool isSubmitting_ = false;
};
