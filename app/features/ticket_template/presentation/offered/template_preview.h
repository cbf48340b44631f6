#pragma once

#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"

#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class ProviderContainer;

// "Template Preview" centred in a rounded box, at the caller's text size and padding.
class TemplatePreviewHeading : public QLabel {
    Q_OBJECT
public:
    explicit TemplatePreviewHeading(qreal textSize = 20, qreal verticalPadding = 10,
                                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws laid-out content scaled to its own width, from a picture made when the content or
// its layout width changes; a resize only repaints.
class TemplatePreviewCanvas : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewCanvas(int layoutWidth, QWidget* parent = nullptr);

    // Takes the content, lays it out at the layout width and draws it once.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Times the picture was made.
    int renderCount() const { return renders_; }
    qreal scale() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderPicture();

    int layoutWidth_;
    int contentHeight_ = 0;
    QWidget* content_ = nullptr;
    QPixmap picture_;
    int renders_ = 0;
};

// A saved template as its requester and approvers meet it: the heading row, the fields, the
// template's reasons and the approval chain with the people the server would pick today.
// Nothing in it takes input. With a layout width (1040 on desktop, else the one given) it is
// laid out once at that width and drawn scaled to the column from a cached picture, in its
// own scroll view; without one it takes the width it gets.
class TemplatePreviewBody : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewBody(ProviderContainer& container, QString templateId, bool desktop,
                        std::optional<int> width = std::nullopt, QWidget* parent = nullptr);

    AsyncValueWidget* view() const { return view_; }
    // The width the content is laid out at; none when compact.
    std::optional<int> layoutWidth() const { return layoutWidth_; }
    // The laid-out content (hidden when drawn scaled); null before the data.
    QWidget* content() const { return content_; }
    // The scaled drawing; null when compact.
    TemplatePreviewCanvas* canvas() const { return canvas_; }

    static constexpr int kDesktopLayoutWidth = 1040;

private:
    void rebuild();
    QWidget* buildContent(QWidget* parent);
    QWidget* buildStep(int number, const TicketTemplateApprovalStep& step,
                       const QList<TicketTemplateAttribute>& fields, QWidget* parent);
    QWidget* buildAssignees(const QList<TicketTemplateActorSpec>& specs, QWidget* parent);
    // Rebuilds when the position or department names arrive.
    void watchNames(bool positions, bool departments);

    ProviderContainer& container_;
    QString templateId_;
    std::optional<int> layoutWidth_;
    AsyncValueWidget* view_;
    std::optional<TicketTemplatePreviewData> data_;
    QHash<int, TicketTemplateStepCandidates> candidates_;
    // Replaced by the view on every new value of the preview.
    QPointer<QWidget> content_;
    QPointer<TemplatePreviewCanvas> canvas_;
    QPointer<QWidget> compactHolder_;
    bool watchingPositions_ = false;
    bool watchingDepartments_ = false;
    bool building_ = false;
    bool dirty_ = false;
};
