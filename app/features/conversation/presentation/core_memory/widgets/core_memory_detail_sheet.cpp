/*
 * Lays out one memory as a fixed, read-only column: type header, optional title row, byline,
 * scrolling body and an edit button behind a permission gate. The constructor builds everything
 * from the sheet's own copy of the memory, so later changes to that memory elsewhere do not show
 * up here. The static open() creates the sheet, sizes it from the window and waits on the side
 * sheet's task. Pressing edit first pops the sheet through the navigator and then runs the owner's
 * callback.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_detail_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/permission/permission_gate.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kDetailSheetDesktopShare = 0.45;
constexpr int kHeaderIcon = 16;
constexpr int kCloseIcon = 20;
constexpr int kEditWidth = 142;
constexpr int kEditHeight = 46;
} // namespace

CoreMemoryDetailSheet::CoreMemoryDetailSheet(ProviderContainer& container, CoreMemory memory,
                                             OnEdit onEdit, QWidget* parent)
    : QWidget(parent), container_(container), memory_(std::move(memory)),
      onEdit_(std::move(onEdit)) {
    setObjectName(QStringLiteral("coreMemoryDetailSheet"));
    // open() passes no parent, so in that case theme and texts are looked up from this widget
    // itself. The colours are read once here and baked into the children.
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new CommonSvg(CoreMemoryTypeHelpers::typeIcon(memory_.type), kHeaderIcon,
                                    kHeaderIcon, ink, this));
    auto* typeLabel = CoreMemoryTypeHelpers::plainLabel(
        CoreMemoryTypeHelpers::labelFor(memory_.type, texts), 12, QFont::DemiBold, ink, this);
    typeLabel->setObjectName(QStringLiteral("coreMemoryDetailType"));
    header->addWidget(typeLabel);
    header->addStretch(1);
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("coreMemoryDetailClose"));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip(texts.cancel());
    closeButton->setAccessibleName(texts.cancel());
    auto* cross = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), kCloseIcon,
                                kCloseIcon, ink, closeButton);
    // The button is 20 + 8 = 28 px square and the cross is placed by hand, not by a layout: (28 -
    // 20) / 2 = 4 px on each side. Change the padding and the offset together.
    closeButton->setFixedSize(kCloseIcon + 8, kCloseIcon + 8);
    cross->move(4, 4);
    connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
    header->addWidget(closeButton);
    column->addLayout(header);

    // A missing title and an empty one are treated alike: the whole row is left out, and the
    // audience badge goes with it.
    const QString title = memory_.title.value_or(QString());
    if (!title.isEmpty()) {
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        auto* titleLabel = CoreMemoryTypeHelpers::plainLabel(title, 15, QFont::Bold, ink, this);
        titleLabel->setObjectName(QStringLiteral("coreMemoryDetailTitle"));
        titleLabel->setWordWrap(true);
        titleRow->addWidget(titleLabel, 1);
        titleRow->addWidget(CoreMemoryTypeHelpers::audienceBadge(
                                memory_.audienceSystemRoles, memory_.audienceMode, muted, 16, this),
                            0, Qt::AlignTop);
        column->addLayout(titleRow);
    }

    auto* byline = CoreMemoryTypeHelpers::plainLabel(
        UtilDateTimeParser::formatDateWithAmPm(memory_.createdAt) + QStringLiteral(" | ") +
            texts.conversationTexts().core_memory_created_by() + QLatin1Char(' ') +
            memory_.author.name,
        10, QFont::Normal, muted, this);
    byline->setObjectName(QStringLiteral("coreMemoryDetailByline"));
    column->addWidget(byline);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    // The visible line is the background of this 1 px high frame. HexArgb keeps the alpha of the
    // outline colour, which the default name() would drop.
    divider->setStyleSheet(QStringLiteral("background:%1;border:none;")
                               .arg(theme.colorScheme.outlineVariant().name(QColor::HexArgb)));
    column->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("coreMemoryDetailScroll"));
    // Lets the body follow the width of the viewport, so long content can wrap instead of keeping
    // its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    DeltaContentOptions options;
    options.content = memory_.content;
    auto* content = new DeltaContent(&container_, options, body);
    content->setObjectName(QStringLiteral("coreMemoryDetailContent"));
    bodyColumn->addWidget(content);
    // Without attachments the section is not created at all, so its heading does not appear over
    // an empty list.
    if (!memory_.attachments.isEmpty()) {
        bodyColumn->addWidget(new CoreMemoryAttachmentsSection(
            container_, texts.conversationTexts().core_memory_attachments(), memory_.attachments,
            body));
    }
    // Takes up the spare height, so a short body stays at the top of the scroll area.
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    // The only stretch factor in the column: the body takes the remaining height, while the header
    // and the edit button stay in place as it scrolls.
    column->addWidget(scroll, 1);

    // The gate's builder and the button's handler are stored and run later, so both hold a
    // QPointer, which turns null once the sheet is destroyed, instead of a raw this.
    QPointer<CoreMemoryDetailSheet> self(this);
    auto* gate = new PermissionGate(
        container_, QStringLiteral("edit_core_memory"),
        [self]() -> QWidget* {
            if (!self) {
                return nullptr;
            }
            // The button and its face start without a parent: setChild() hands the face to the
            // button, and the return value hands the button to the gate.
            auto* edit = new CommonButton(QString());
            edit->setObjectName(QStringLiteral("coreMemoryDetailEdit"));
            auto* face = new QWidget;
            auto* row = new QHBoxLayout(face);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addStretch(1);
            row->addWidget(
                new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16, Qt::white, face));
            auto* label = new QLabel(AppLocalizations::orEnglish(self).edit_item(), face);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(palette);
            row->addWidget(label);
            row->addStretch(1);
            edit->setChild(face);
            edit->setButtonWidth(kEditWidth);
            edit->setButtonHeight(kEditHeight);
            edit->setOnPressed([self] {
                if (self) {
                    self->onEditPressed();
                }
            });
            return edit;
        },
        {}, this);
    column->addWidget(gate, 0, Qt::AlignRight);
}

QCoro::Task<void> CoreMemoryDetailSheet::open(QWidget* context, ProviderContainer& container,
                                              CoreMemory memory, OnEdit onEdit) {
    // The sheet has no parent until AppSideSheet::right takes it. The context pointer is used only
    // before the co_await, so this coroutine does not need it to outlive the sheet.
    auto* sheet = new CoreMemoryDetailSheet(container, std::move(memory), std::move(onEdit));
    QWidget* window = context->window();
    // A window 1200 px wide gives 1200 * 0.45 = 540 px on desktop sizes and the full 1200 px
    // otherwise.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? window->width() * kDetailSheetDesktopShare
                             : double(window->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

// Hides QWidget::close(): it pops the current route rather than closing the widget, and does
// nothing when no navigator is found.
void CoreMemoryDetailSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void CoreMemoryDetailSheet::onEditPressed() {
    // The callback is copied first because popping may destroy this sheet along with onEdit_; no
    // member is touched after close(). Running it after the pop also means that a route opened by
    // the callback is not the one being popped.
    const OnEdit onEdit = onEdit_;
    close();
    if (onEdit) {
        onEdit();
    }
}
