#pragma once

#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"

#include <QLabel>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;

// "Template Preview" over the preview panel.
class TemplatePreviewHeading : public QLabel {
    Q_OBJECT
public:
    explicit TemplatePreviewHeading(QWidget* parent = nullptr);
};

// A read-only look at a template: kind, field cards and the steps with who would approve.
class TemplatePreviewBody : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewBody(ProviderContainer& container, QString templateId,
                        QWidget* parent = nullptr);

    AsyncValueWidget* view() const { return view_; }

private:
    QWidget* buildPreview(const TicketTemplatePreviewData& data);

    ProviderContainer& container_;
    QString templateId_;
    AsyncValueWidget* view_;
};
