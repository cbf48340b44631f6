/*
 * Builds a scrollable page with a framed sheet that holds one template's markdown. The desktop
 * flag chooses the margins, the body text and what stands above the document: a use button on
 * desktop, otherwise a marker that shows only while this template is the current one. The document
 * itself is set once in the constructor, while the marker follows the current template id on its
 * own.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_document.h"

#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/current_template_pill.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "features/meeting_minute/presentation/widgets/use_template_button.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The framed sheet the document sits on.
class TemplateDocumentSheet : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.isDark() ? theme.colorScheme.outlineVariant()
                                           : theme.colors.brandTintStrongBg,
                            1));
        painter.setBrush(theme.colorScheme.surface);
        // Insetting by half the pen's width keeps the whole border inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Below desktop size: the "Current Template" marker across the sheet, 12 px above the
// document, while the template is the current one.
class MobileCurrentPill : public QWidget {
public:
    MobileCurrentPill(ProviderContainer& container, QString templateId)
        : container_(container), templateId_(std::move(templateId)) {
        setObjectName(QStringLiteral("mobileCurrentPill"));
        auto* column = new QVBoxLayout(this);
        // The 12 px gap is part of this widget, so it disappears together with the marker when the
        // template is not the current one.
        column->setContentsMargins(0, 0, 0, 12);
        column->addWidget(new CurrentTemplatePill(true));
        container_.listen(currentMeetingMinuteTemplateIdProvider, this, [this] { refresh(); });
        refresh();
    }

private:
    // Runs once at construction and again on each change of the current id, comparing it with the
    // id this marker was built for.
    void refresh() {
        setVisible(container_.read(currentMeetingMinuteTemplateIdProvider).state() == templateId_);
    }

    ProviderContainer& container_;
    QString templateId_;
};

} // namespace

MeetingMinuteTemplateDocument::MeetingMinuteTemplateDocument(ProviderContainer& container,
                                                             const MeetingMinuteTemplate& entry,
                                                             bool desktop, QWidget* parent)
    : QScrollArea(parent), view_(new TemplateDocumentView) {
    setObjectName(QStringLiteral("meetingMinuteTemplateDocument"));
    // The page follows the viewport's width, so the document wraps to it instead of scrolling
    // sideways at a fixed size.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    if (desktop) {
        outer->setContentsMargins(20, 20, 20, 20);
    } else {
        outer->setContentsMargins(12, 12, 12, 92);
    }
    auto* sheet = new TemplateDocumentSheet;
    auto* column = new QVBoxLayout(sheet);
    // Together with the page margin, the text is inset by 20 + 28 = 48 px per side on desktop and
    // 12 + 16 = 28 px otherwise.
    const int padding = desktop ? 28 : 16;
    column->setContentsMargins(padding, padding, padding, padding);
    // Gaps are set one by one instead: 12 px below the desktop button, and the marker's own bottom
    // margin in the other case.
    column->setSpacing(0);
    if (desktop) {
        column->addWidget(new UseTemplateButton(container, entry.id), 0, Qt::AlignRight);
        column->addSpacing(12);
    } else {
        column->addWidget(new MobileCurrentPill(container, entry.id));
    }
    view_->setMarkdown(entry.bodyFor(desktop));
    column->addWidget(view_);
    outer->addWidget(sheet);
    // Takes up the spare height, so a short document keeps its sheet at the top instead of being
    // stretched over the viewport.
    outer->addStretch();
    // The scroll area takes ownership of the page and everything in it. This comes last because
    // QScrollArea expects the page's layout to be in place by then.
    setWidget(page);
}
