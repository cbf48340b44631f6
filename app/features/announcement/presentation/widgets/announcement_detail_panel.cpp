/*
 * Builds the full view of a single announcement, either as a panel (in a page or in a dialog) or
 * as a side sheet. Both constructors turn a CoreMemory into child widgets once, using the shared
 * helpers for the byline, department line, divider and scrolling body, so a changed record needs a
 * new widget. The edit button is made in a callback handed to a PermissionGate, which is why it
 * guards against the view being gone. The two static coroutines put a view on screen and finish
 * when the dialog or sheet they await has ended.
 */
#include "features/announcement/presentation/widgets/announcement_detail_panel.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/permission/permission_gate.h"
#include "features/announcement/presentation/offered/announcement_tag_chip.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "features/organization_chart/domain/entities/department.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dialog takes the window's width less 48 px up to this cap, and a fixed share of its height.
constexpr int kDialogMaxWidth = 980;
constexpr double kDialogHeightShare = 0.9;
constexpr int kEditWidth = 142;
constexpr int kEditHeight = 46;

// Callers' sizes are scaled by three quarters before they reach plainLabel: 16 becomes 12, and 10
// becomes 7.5.
QLabel* label(const QString& text, qreal size, QFont::Weight weight, const QColor& color,
              QWidget* parent) {
    return CoreMemoryTypeHelpers::plainLabel(text, size * 0.75, weight, color, parent);
}

// The parent may be null: the permission gate's callback makes its button that way and returns it
// to the gate.
InkIconButton* roundAction(const QString& icon, const QString& tip, const QString& name,
                           std::function<void()> onTap, QWidget* parent) {
    auto* button = new InkIconButton(icon, tip, parent);
    button->setObjectName(name);
    button->setIconSize(16);
    button->setFixedSize(24, 24);
    button->setThemeTinted(true);
    button->setOnTap(std::move(onTap));
    return button;
}

QFrame* divider(QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    // Filled through its palette: a style sheet here made every pane slow to build.
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    // A plain widget does not paint its palette's Window colour by itself; without this the line
    // would be invisible, since the frame shape is off too.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.outlineVariant());
    line->setPalette(palette);
    return line;
}

// Adds its row to the column itself, so the place of the call decides where the line appears.
// Without audience departments it adds nothing, leaving no empty row or extra spacing, and returns
// null; callers keep that null in departments_.
QLabel* departmentRow(ProviderContainer& container, const CoreMemory& item, QVBoxLayout* column,
                      QWidget* parent) {
    if (item.audienceDepartmentIds.isEmpty()) {
        return nullptr;
    }
    const AppThemeData& theme = ThemeController::themeOf(parent);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    // Read once while building; nothing here rewrites the label if the departments arrive or
    // change later. While there is no value, valueOrNull gives null and the line falls back to a
    // count.
    const auto& departments = container.read(activeDepartmentsProvider).state();
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/organization_chart.svg"), 12, 12, muted, parent));
    QLabel* text = label(
        announcementDepartmentLine(item.audienceDepartmentIds, departments.valueOrNull(), parent),
        10, QFont::Normal, muted, parent);
    text->setObjectName(QStringLiteral("announcementDepartmentLine"));
    row->addWidget(text, 1);
    column->addLayout(row);
    return text;
}

// The tags, the body and the attachments.
QScrollArea* bodyArea(ProviderContainer& container, const CoreMemory& item, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("announcementDetailScroll"));
    // Lets the body follow the viewport's width, so its content is laid out to the visible width
    // instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!item.tags.isEmpty()) {
        auto* tags = new QHBoxLayout;
        tags->setSpacing(6);
        for (const CoreMemoryTag& tag : item.tags) {
            tags->addWidget(new AnnouncementTagChip(tag.name, body));
        }
        // Takes up the spare width, so the chips keep to the left instead of spreading over the
        // row.
        tags->addStretch(1);
        column->addLayout(tags);
    }
    DeltaContentOptions options;
    options.content = item.content;
    auto* content = new DeltaContent(&container, options, body);
    content->setObjectName(QStringLiteral("announcementDetailContent"));
    column->addWidget(content);
    if (!item.attachments.isEmpty()) {
        column->addWidget(new CoreMemoryAttachmentsSection(
            container,
            AppLocalizations::orEnglish(parent).conversationTexts().core_memory_attachments(),
            item.attachments, body));
    }
    // Keeps a short body at the top; otherwise the spare height would be shared out among the
    // tags, content and attachments.
    column->addStretch(1);
    // The scroll area takes ownership of the body here. The layout is already in place, which
    // QScrollArea requires for the widget to show.
    scroll->setWidget(body);
    return scroll;
}

// Uses the creation time in the local time zone, even for a scheduled or edited announcement,
// whose card may show another date.
QString byline(const CoreMemory& item, const QWidget* context) {
    return UtilDateTimeParser::formatDateWithAmPm(item.createdAt.toLocalTime()) +
           QStringLiteral(" | ") +
           AppLocalizations::orEnglish(context).conversationTexts().core_memory_created_by() +
           QLatin1Char(' ') + item.author.name;
}

} // namespace

// Names are shown only if the active departments account for the whole audience; otherwise a count
// is shown, so no department is dropped silently. With three ids of which two are active, the
// result is the text for 3, not two names. The names follow the order of the active list, not that
// of the ids.
QString announcementDepartmentLine(const QStringList& departmentIds,
                                   const QList<Department>* activeDepartments,
                                   const QWidget* context) {
    if (activeDepartments) {
        QStringList names;
        for (const Department& department : *activeDepartments) {
            if (departmentIds.contains(department.id)) {
                names.append(department.name);
            }
        }
        // Compares against the raw id count, so an id listed twice matches one department but
        // counts as two, and the count is shown.
        if (names.size() == departmentIds.size()) {
            return names.join(QStringLiteral(", "));
        }
    }
    return AppLocalizations::orEnglish(context).conversationTexts().an_department_count(
        QString::number(departmentIds.size()));
}

// A non-empty onClose selects the dialog form: a larger title and a close button, with onEdit and
// onPreview left unused. Without it the header gets the gated edit button and, if onPreview is
// set, a preview button.
AnnouncementDetailPanel::AnnouncementDetailPanel(ProviderContainer& container,
                                                 std::optional<CoreMemory> item,
                                                 std::function<void()> onEdit,
                                                 std::function<void()> onPreview,
                                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), container_(container), dialogForm_(bool(onClose)) {
    setObjectName(QStringLiteral("announcementDetailPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    // With no announcement the panel stays an empty painted card. Everything below dereferences
    // item and relies on this return.
    if (!item) {
        column->addStretch(1);
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel* title =
        label(item->title.value_or(QString()), dialogForm_ ? 22 : 16, QFont::Bold, ink, this);
    title->setObjectName(QStringLiteral("announcementDetailTitle"));
    title->setWordWrap(true);
    header->addWidget(title, 1);
    header->addWidget(buildAnnouncementStatusBadge(*item, this), 0, Qt::AlignVCenter);
    if (dialogForm_) {
        close_ = roundAction(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(),
                             QStringLiteral("announcementDetailClose"), onClose, this);
        header->addWidget(close_);
    } else {
        // The gate's callback can run after this constructor, so it holds a guarded pointer and
        // its own copy of onEdit, and looks the texts up again rather than keeping the local
        // reference.
        QPointer<AnnouncementDetailPanel> self(this);
        auto* gate = new PermissionGate(
            container_, QStringLiteral("edit_announcement"),
            [self, onEdit]() -> QWidget* {
                if (!self) {
                    return nullptr;
                }
                auto* button =
                    roundAction(QStringLiteral("assets/svgs/edit.svg"),
                                AppLocalizations::orEnglish(self).edit_item(),
                                QStringLiteral("announcementDetailEdit"), onEdit, nullptr);
                // Set on each run of the callback, so edit_ refers to the button built last.
                self->edit_ = button;
                return button;
            },
            {}, this);
        header->addWidget(gate);
        if (onPreview) {
            preview_ = roundAction(QStringLiteral("assets/svgs/eye_icon.svg"),
                                   texts.conversationTexts().an_preview(),
                                   QStringLiteral("announcementDetailPreview"), onPreview, this);
            header->addWidget(preview_);
        }
    }
    column->addLayout(header);

    auto* byRow = new QHBoxLayout;
    byRow->setSpacing(6);
    QLabel* by = label(byline(*item, this), 10, QFont::Normal, muted, this);
    by->setObjectName(QStringLiteral("announcementDetailByline"));
    byRow->addWidget(by);
    byRow->addWidget(CoreMemoryTypeHelpers::audienceBadge(item->audienceSystemRoles,
                                                          item->audienceMode, muted, 14, this));
    byRow->addStretch(1);
    column->addLayout(byRow);
    // Has to come after the byline and before the divider, as the row is appended to the column
    // inside the call.
    departments_ = departmentRow(container_, *item, column, this);
    column->addWidget(divider(this));
    // The only stretching entry in the column: the header rows keep their height and the body
    // scrolls in what is left.
    column->addWidget(bodyArea(container_, *item, this), 1);
}

void AnnouncementDetailPanel::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 px outline inside the widget. At a width of 200 the path
    // runs from 0.5 to 199.5, so the stroke covers 0 to 200 and is not clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Filled before the outline is drawn, so that the fill does not cover the inner half of the
    // border.
    painter.fillPath(path, theme.colorScheme.surfaceContainerLowest());
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    painter.drawPath(path);
}

// Takes the item by value, so the coroutine owns it across the suspension. The container is held
// by reference and must outlive the dialog; context is used only before the wait.
QCoro::Task<void> AnnouncementDetailPanel::openDialog(QWidget* context,
                                                      ProviderContainer& container,
                                                      CoreMemory item) {
    Navigator* navigator = Navigator::of(context);
    // Checked before any widget is made, so a missing navigator leaves nothing behind to free.
    if (!navigator) {
        co_return;
    }
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("announcementDetailDialog"));
    auto* margin = new QVBoxLayout(holder);
    margin->setContentsMargins(24, 24, 24, 24);
    // The close callback may outlive the holder, so it goes through this pointer and does nothing
    // once the holder is gone.
    QPointer<QWidget> guard(holder);
    auto* panel = new AnnouncementDetailPanel(
        container, std::move(item), {}, {},
        [guard] {
            if (guard) {
                if (Navigator* nav = Navigator::of(guard)) {
                    nav->pop();
                }
            }
        },
        holder);
    margin->addWidget(panel);
    const QWidget* window = context->window();
    // The holder's size includes its 24 px margins. In a 1000 by 800 window it is 952 by 720 and
    // the panel inside 904 by 672; from a window width of 1028 the holder stays at 980. The size
    // is worked out once, at opening.
    holder->setFixedSize(std::min(kDialogMaxWidth, window->width() - 48),
                         int(window->height() * kDialogHeightShare));
    auto* route = new DialogRoute(holder, QStringLiteral("announcement_detail_dialog"));
    navigator->push(route);
    auto pending = route->result();
    co_await pending;
}

// Unlike the panel, it needs an item, always has a close button, and puts the gated edit button
// below the body, outside the scrolled area.
AnnouncementDetailSheet::AnnouncementDetailSheet(ProviderContainer& container, CoreMemory item,
                                                 std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("announcementDetailSheet"));
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QPointer<AnnouncementDetailSheet> self(this);
    // Shared by the close button and the edit button; it finds the navigator at the time of the
    // click and does nothing if the sheet is gone.
    const auto close = [self] {
        if (self) {
            if (Navigator* navigator = Navigator::of(self)) {
                navigator->pop();
            }
        }
    };
    auto* header = new QHBoxLayout;
    header->addWidget(buildAnnouncementStatusBadge(item, this));
    header->addStretch(1);
    header->addWidget(roundAction(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(),
                                  QStringLiteral("announcementSheetClose"), close, this));
    column->addLayout(header);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel* title = label(item.title.value_or(QString()), 16, QFont::Bold, ink, this);
    title->setObjectName(QStringLiteral("announcementSheetTitle"));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(CoreMemoryTypeHelpers::audienceBadge(item.audienceSystemRoles,
                                                             item.audienceMode, muted, 16, this),
                        0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addWidget(label(byline(item, this), 10, QFont::Normal, muted, this));
    departments_ = departmentRow(container_, item, column, this);
    column->addWidget(divider(this));
    column->addWidget(bodyArea(container_, item, this), 1);
    auto* gate = new PermissionGate(
        container_, QStringLiteral("edit_announcement"),
        [self, close, onEdit]() -> QWidget* {
            if (!self) {
                return nullptr;
            }
            auto* edit = new CommonButton(AppLocalizations::orEnglish(self).edit_item());
            edit->setObjectName(QStringLiteral("announcementSheetEdit"));
            edit->setButtonWidth(kEditWidth);
            edit->setButtonHeight(kEditHeight);
            // Holds copies of both callbacks and no direct pointer to the sheet, as onEdit runs
            // after the sheet has been popped. With an empty onEdit the button just closes the
            // sheet.
            edit->setOnPressed([close, onEdit] {
                // The sheet goes first; the editor opens over the page.
                close();
                if (onEdit) {
                    onEdit();
                }
            });
            self->edit_ = edit;
            return edit;
        },
        {}, this);
    column->addWidget(gate, 0, Qt::AlignRight);
}

// The caller resumes once the sheet's task is done; the value it yields is dropped, so a choice to
// edit is reported only through onEdit.
QCoro::Task<void> AnnouncementDetailSheet::open(QWidget* context, ProviderContainer& container,
                                                CoreMemory item, std::function<void()> onEdit) {
    auto* sheet = new AnnouncementDetailSheet(container, std::move(item), std::move(onEdit));
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet);
    co_await shown;
}
