/*
 * Builds the sheet that lists the members whose key note is still open, and the header button that
 * counts them and opens that sheet. Sheet and button each listen to draftMembersProvider for the
 * same minute id, so rows and badge come from one source. The sheet hands each value to its
 * AsyncValueWidget, which gets its views from buildList and buildError. Both retry paths
 * invalidate meetingMinuteDetailProvider, not the provider listened to. A click on the button
 * starts the coroutine that creates the sheet, sizes it and waits for it to close.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_draft_list_side_sheet.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/providers/draft_members_provider.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/delta/delta_text.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Serves three purposes that must stay in step: the row's object name, the id selector in its
// style sheet and the search key in memberRows(). Keep it a plain identifier, since it is pasted
// after "#" in the style sheet.
const char kDraftRowName[] = "meetingMinuteDraftRow";

QColor draftTextColor(const QWidget* context) {
    return ThemeController::themeOf(context).colorScheme.onSurface;
}

// Builds one bordered row: the avatar on the left, then the name with up to two lines of the key
// note under it. The row is a child of the given parent, but the caller still has to add it to a
// layout.
QWidget* draftMemberRow(ProviderContainer& container, const MeetingMinuteMember& member,
                        QWidget* parent) {
    auto* row = new QFrame(parent);
    row->setObjectName(QLatin1String(kDraftRowName));
    const AppThemeData& theme = ThemeController::themeOf(parent);
    // The dark theme takes the outline from the text colour at 16% opacity, the light one uses a
    // fixed blue at 30%. The alpha is set after the choice because both base colours go through
    // the same variable.
    QColor outline = theme.isDark() ? draftTextColor(parent) : QColor::fromRgba(0xFF1D2AA6);
    outline.setAlphaF(theme.isDark() ? 0.16 : 0.30);
    // The id selector keeps the border off the labels and the avatar inside the row; a bare
    // "border" rule would reach them too. HexArgb is needed because the default name() format
    // drops the alpha and would draw a solid outline.
    row->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }")
                           .arg(QLatin1String(kDraftRowName), outline.name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    const QString name = member.name.trimmed().isEmpty() ? QStringLiteral("?") : member.name;
    auto* avatar =
        new CommonCachedAvatar(container, member.profile.value_or(QString()), 16, name, row);
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto* nameLabel = new QLabel(member.name, row);
    nameLabel->setObjectName(QStringLiteral("draftMemberName"));
    applyTextStyle(nameLabel, appTextTheme(nameLabel).bodyMediumSemiBold);
    nameLabel->setStyleSheet(QStringLiteral("border: none;"));
    // Ignored makes the layout disregard the label's width hint, so a long name is cut at the
    // row's edge instead of forcing the row, and with it the list, to grow wider.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(nameLabel);
    // Without a key note the row holds the name alone. A truncated note is passed through
    // deltaPreviewText first, while a complete one goes to DeltaContent as it is.
    if (member.hasKeyNote()) {
        DeltaContentOptions options;
        options.content = member.isTruncated ? deltaPreviewText(member.keyNote) : member.keyNote;
        options.maxLines = 2;
        options.overflow = DeltaOverflow::ellipsis;
        options.selectable = false;
        QFont font = withTextStyle(row->font(), appTextTheme(row).bodyCompact);
        options.style.setFont(font);
        options.style.setForeground(
            ThemeController::themeOf(parent).colorScheme.onSurfaceVariant());
        auto* note = new DeltaContent(&container, options, row);
        note->setObjectName(QStringLiteral("draftMemberNote"));
        texts->addWidget(note);
    }
    line->addLayout(texts, 1);
    return row;
}

} // namespace

// Order matters here: title_ must exist before retranslate() writes to it, and body_ needs its
// error builder and retry action before listen() can hand it a value. The container is kept by
// reference, so it has to outlive the sheet.
MeetingMinuteDraftListSideSheet::MeetingMinuteDraftListSideSheet(ProviderContainer& container,
                                                                 QString minuteId, QWidget* parent)
    : QWidget(parent), container_(container), minuteId_(std::move(minuteId)) {
    setObjectName(QStringLiteral("meetingMinuteDraftListSideSheet"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 16, 12, 8);
    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("draftsTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    header->addWidget(title_, 1);
    close_ = new QPushButton(content);
    close_->setObjectName(QStringLiteral("draftsClose"));
    close_->setFlat(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), {20, 20},
                                            devicePixelRatioF())));
    close_->setIconSize({20, 20});
    connect(close_, &QPushButton::clicked, this, [this] { closeMeetingMinuteSheet(this); });
    header->addWidget(close_);
    layout->addLayout(header);

    body_ = new AsyncValueWidget(content);
    body_->setErrorBuilder([this](const AsyncError& error) { return buildError(error); });
    body_->setOnRetry([this] { container_.invalidate(meetingMinuteDetailProvider(minuteId_)); });
    layout->addWidget(body_, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SheetInsets(content, false, this));

    retranslate();
    // Each value goes to body_ whole, whether loading, failed or loaded; the inner lambda is the
    // builder for loaded data, so a changed member list gets a newly built view. Pointers to old
    // rows should therefore not be kept across updates.
    container_.listen(
        draftMembersProvider(minuteId_), body_,
        [this](const AsyncValue<QList<MeetingMinuteMember>>& value) {
            body_->setValue<QList<MeetingMinuteMember>>(
                value,
                [this](const QList<MeetingMinuteMember>& members) { return buildList(members); });
        },
        true);
}

// Looks the rows up in the current content on each call instead of storing them, so there is no
// list to keep in step with rebuilds. The search is recursive, which it must be: the rows sit
// below the scroll area's viewport and inner widget. Views without rows give an empty list.
QList<QWidget*> MeetingMinuteDraftListSideSheet::memberRows() const {
    QList<QWidget*> rows;
    if (body_->content()) {
        for (QWidget* row :
             body_->content()->findChildren<QWidget*>(QLatin1String(kDraftRowName))) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Returns a new widget without a parent, either the "all submitted" view or the scrolling list;
// the body that asked for it has to place it.
QWidget* MeetingMinuteDraftListSideSheet::buildList(const QList<MeetingMinuteMember>& members) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (members.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("draftsEmptyState"));
        auto* column = new QVBoxLayout(empty);
        column->setAlignment(Qt::AlignCenter);
        column->setSpacing(8);
        const QColor hint = ThemeController::themeOf(this).hintColor;
        auto* icon = new QLabel(empty);
        icon->setPixmap(SvgPixmap::render(QStringLiteral("assets/svgs/write_icon.svg"), {56, 56},
                                          devicePixelRatioF(), hint));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = new QLabel(texts.meetingMinuteTexts().mm_all_key_notes_submitted(), empty);
        title->setObjectName(QStringLiteral("draftsEmptyTitle"));
        applyTextStyle(title, appTextTheme(title).titleMedium);
        column->addWidget(title, 0, Qt::AlignHCenter);
        auto* hintLabel = new QLabel(texts.meetingMinuteTexts().mm_drafts_empty_hint(), empty);
        applyTextStyle(hintLabel, appTextTheme(hintLabel).bodyCompact);
        hintLabel->setWordWrap(true);
        hintLabel->setAlignment(Qt::AlignCenter);
        hintLabel->setStyleSheet(QStringLiteral("color: %1;").arg(hint.name()));
        column->addWidget(hintLabel);
        return empty;
    }
    auto* scroll = new QScrollArea;
    // The inner widget follows the viewport's width, which together with the disabled horizontal
    // bar makes rows fit the sheet and leaves only vertical scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    for (const MeetingMinuteMember& member : members) {
        column->addWidget(draftMemberRow(container_, member, list));
    }
    // Takes up the spare height, so that a few rows stay at the top at their natural size instead
    // of being spread over the sheet.
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

// A connection error is tested first and gets its own view with the same retry action. For the
// rest, the text is resolved from the exception, with the general "failed to load" text as
// fallback and also as the message when the error carries no exception.
QWidget* MeetingMinuteDraftListSideSheet::buildError(const AsyncError& error) {
    const auto retry = [this] { container_.invalidate(meetingMinuteDetailProvider(minuteId_)); };
    if (DisconnectedView::matches(error)) {
        return new DisconnectedView(retry);
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString message =
        error.exception
            ? AppLocalizationsExt::resolve_error(texts, error.exception, texts.failed_to_load())
            : texts.failed_to_load();
    const QColor errorColor = ThemeController::themeOf(this).colorScheme.error;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("draftsError"));
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* icon = new QLabel(view);
    icon->setPixmap(SvgPixmap::render(QStringLiteral("assets/svgs/error_outline_icon.svg"),
                                      {48, 48}, devicePixelRatioF(), errorColor));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* label = new QLabel(message, view);
    label->setObjectName(QStringLiteral("draftsErrorMessage"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, appTextTheme(label).labelLarge);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(errorColor.name()));
    column->addWidget(label);
    auto* button = new CommonOutlinedButton(texts.meetingMinuteTexts().mm_retry(), view);
    button->setObjectName(QStringLiteral("draftsRetry"));
    button->setFixedSize(140, 40);
    button->setOnPressed(retry);
    column->addWidget(button, 0, Qt::AlignHCenter);
    return view;
}

void MeetingMinuteDraftListSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void MeetingMinuteDraftListSideSheet::retranslate() {
    title_->setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_drafts());
}

QCoro::Task<void> showMeetingMinuteDraftListSheet(QWidget* context, ProviderContainer& container,
                                                  QString minuteId) {
    auto* sheet = new MeetingMinuteDraftListSideSheet(container, std::move(minuteId));
    // Desktop sizes get 40% of the screen width, so 1500 px gives a 600 px sheet; smaller ones get
    // the full width. The width is worked out once, on opening.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.4
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
    co_await showing;
}

DraftsHeaderButton::DraftsHeaderButton(ProviderContainer& container, QString minuteId,
                                       QWidget* parent)
    : QAbstractButton(parent), container_(container), minuteId_(std::move(minuteId)) {
    setObjectName(QStringLiteral("draftsHeaderButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_drafts());
    setAccessibleName(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_drafts());
    setFixedSize(sizeHint());
    container_.listen(
        draftMembersProvider(minuteId_), this,
        [this](const AsyncValue<QList<MeetingMinuteMember>>& value) {
            // Anything but a settled value counts as 0, so a reload that reports loading hides the
            // badge until data is back: 3, then 0, then 3. Repainting is skipped when the number
            // stays the same.
            const int next = !value.isLoading() && !value.hasError() && value.hasValue()
                                 ? static_cast<int>(value.value().size())
                                 : 0;
            if (next != count_) {
                count_ = next;
                update();
            }
        },
        true);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The id is passed by value, so the coroutine holds its own copy while the sheet is
    // open.
    connect(this, &QAbstractButton::clicked, this,
            [this] { showMeetingMinuteDraftListSheet(this, container_, minuteId_); });
}

QString DraftsHeaderButton::badgeText() const {
    return count_ > 0 ? QString::number(count_) : QString();
}

QSize DraftsHeaderButton::sizeHint() const {
    return {48, 36};
}

// Draws the icon first and the badge over it, stopping after the icon when the count is 0. In the
// light theme the tint is a default, invalid QColor.
void DraftsHeaderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor tint = theme.isDark() ? theme.colorScheme.onSurface : QColor();
    const QRect iconRect(6, 8, 24, 24);
    painter.drawPixmap(iconRect.topLeft(),
                       SvgPixmap::render(QStringLiteral("assets/svgs/pending_report_icon.svg"),
                                         iconRect.size(), devicePixelRatioF(), tint));
    if (count_ <= 0) {
        return;
    }
    QFont font = withTextStyle(this->font(), appTextTheme(this).microSemiBold);
    const QString text = badgeText();
    const QFontMetrics metrics(font);
    // At least as wide as it is high, so one digit sits in a circle and longer numbers stretch it
    // to a pill. QRect::right() is left + width - 1, here 29, hence the + 1 below: the badge
    // starts at x = 30 - 6 = 24 and y = 8 - 10 + 6 - 4 = 0. A 16 px badge then ends at 40 of the
    // button's 48 px.
    const int badgeWidth = std::max(16, metrics.horizontalAdvance(text) + 8);
    // On the icon's top-right corner, overlapping it by 6 px.
    const QRectF badge(iconRect.right() + 1 - 6, iconRect.top() - 10 + 6 - 4, badgeWidth, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(badgeColor));
    painter.drawRoundedRect(badge, 8, 8);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
}

void DraftsHeaderButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setToolTip(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_drafts());
    }
}
