/*
 * Builds the sheet that shows one event in full and opens it from the right edge of the window.
 * showEventDetailSheet measures the window once, hands the detail and the calendar's events to a
 * new EventDetailSideSheet and waits until the sheet closes. The constructor stacks a header, a
 * scrolling column of details and, on desktop sizes, a preview of the event among the others. All
 * of this is laid out once from the detail; a section with no data is not created, so its accessor
 * stays null or its list empty. EventMembersSection is the part that changes afterwards,
 * rebuilding its chips when it is expanded or collapsed.
 */
#include "features/event_calendar/presentation/widgets/event_detail_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/enums/event_type.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_text_scale.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSheetLine = 0xFFEEEEEE;
constexpr auto kSheetCrossIcon = "assets/svgs/cross_icon.svg";
constexpr auto kSheetAlarmIcon = "assets/svgs/alarm_icon.svg";
constexpr auto kSheetCalendarIcon = "assets/icons/lucide/calendar-days.svg";
constexpr auto kSheetLocationIcon = "assets/icons/lucide/map-pin.svg";
constexpr auto kSheetPencilIcon = "assets/icons/lucide/pencil.svg";
constexpr auto kSheetArrowIcon = "assets/svgs/right_arrow_icon.svg";

const AppLocalizations& sheetTexts(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget);
}

// Meeting leaves the switch and is served by the last return, which also gives the function a
// result on every path. sheetKindIcon has the same shape, so a new event type needs a case in
// both, or it will read and look like a meeting.
QString sheetKindLabel(const AppLocalizations& texts, EventType type) {
    switch (type) {
    case EventType::event:
        return texts.event();
    case EventType::appointment:
        return texts.appointment();
    case EventType::meeting:
        break;
    }
    return texts.shellTexts().meeting();
}

QString sheetKindIcon(EventType type) {
    switch (type) {
    case EventType::event:
        return QStringLiteral("assets/svgs/event_calendar.svg");
    case EventType::appointment:
        return QStringLiteral("assets/svgs/appointment_icon.svg");
    case EventType::meeting:
        break;
    }
    return QStringLiteral("assets/svgs/meeting_icon.svg");
}

// Without a colour the label keeps inheriting its text colour from its parent. With one, only
// WindowText is overridden, and it keeps the value passed in when the label was built. The pixel
// size goes through the app's text scale, so callers pass the unscaled size.
QLabel* sheetLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent,
                   std::optional<QColor> color = std::nullopt) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

// The fixed size keeps the row layouts from stretching or squeezing the icon when the text beside
// it wraps.
QWidget* sheetIcon(const QString& path, int side, const QColor& color, QWidget* parent) {
    auto* svg = new CommonSvg(path, side, side, color, parent);
    svg->setFixedSize(side, side);
    return svg;
}

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet. The zero margins replace the style's defaults; callers that need padding set their
// own margins afterwards, as the header does.
QHBoxLayout* sheetRow(QWidget* owner, int spacing = 10) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// An outlined pill holding an avatar and a label, or a label alone.
class SheetChip : public QAbstractButton {
public:
    // The chip leaves the button's own text and icon unset: what it shows are child widgets in
    // this row. A clickable chip therefore needs an accessible name or visible labels of its own.
    // The narrower left margin suits a leading avatar or icon.
    explicit SheetChip(QWidget* parent) : QAbstractButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 12, 4);
        layout->setSpacing(6);
    }
    // The cast holds because the constructor installs a QHBoxLayout; giving the chip another kind
    // of layout would break it.
    QHBoxLayout* content() const { return static_cast<QHBoxLayout*>(layout()); }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        // A 1-px pen is centred on its path, so on whole coordinates the line would smear over two
        // pixel rows. Moving the path in by half a pixel puts it on one. The radius is half the
        // remaining height, which makes the ends full half circles: a chip 28 px high gives a box
        // of 27 and a radius of 13.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// A rounded box behind the description.
class SheetDescriptionBox : public QWidget {
public:
    explicit SheetDescriptionBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        // The box fills itself here, because a plain child widget paints no background of its own
        // unless told to. Colours are read on each paint, so a repaint picks up the current theme.
        painter.setBrush(appColors(this).panelBg);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A 1-px line in 0xFFEEEEEE (the divider of the dark theme there).
QWidget* sheetLine(Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("detailSheetLine"));
    if (orientation == Qt::Horizontal) {
        bar->setFixedHeight(1);
    } else {
        bar->setFixedWidth(1);
    }
    // Without this flag the bar would leave its background to the parent and the Window colour set
    // below would not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kSheetLine));
    bar->setPalette(palette);
    return bar;
}

} // namespace

EventMembersSection::EventMembersSection(ProviderContainer& container, QList<EventInvitee> members,
                                         QWidget* parent)
    : QWidget(parent), container_(container), members_(std::move(members)) {
    setObjectName(QStringLiteral("detailMembersSection"));
    // The flow and the members must be in place before the first rebuild, which reads both.
    flow_ = new QuillToolbarFlow(this, 10);
    flow_->setRowAlignment(Qt::AlignLeft);
    rebuild();
}

void EventMembersSection::setExpanded(bool expanded) {
    // An unchanged state returns early, so the chips and any pointers to them from overflowChip()
    // or collapseChip() stay valid. A real change replaces all of them.
    if (expanded_ != expanded) {
        expanded_ = expanded;
        rebuild();
    }
}

QStringList EventMembersSection::chipTexts() const {
    QStringList texts;
    for (QWidget* chip : chips_) {
        // Reads the full text handed to each chip's label. chips_ holds just the current chips, so
        // old ones still waiting for deletion are not reported.
        if (auto* label = chip->findChild<ElidedLabel*>()) {
            texts << label->text();
        }
    }
    return texts;
}

void EventMembersSection::rebuild() {
    // The rebuild can be running inside the clicked signal of one of these chips, so deleting it
    // right here would destroy the sender while it is still emitting. deleteLater puts that off
    // until control is back in the event loop; taking the chip out of the flow and hiding it makes
    // it disappear at once.
    for (QWidget* chip : chips_) {
        flow_->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    // Both pointers refer to chips that were just scheduled for deletion, so they are cleared
    // before new ones are made. At most one of the two is set again below.
    overflow_ = collapse_ = nullptr;
    const qsizetype n = members_.size();
    // Makes one chip and appends it to the flow and to chips_, which must stay in the same order
    // for chipTexts. With a member it starts with that member's avatar, using "?" when the name is
    // empty; with null it holds the label alone. The member pointer is used only during the call.
    auto add = [&](const EventInvitee* member, const QString& label) {
        auto* chip = new SheetChip(this);
        if (member) {
            const QString name = member->name.isEmpty() ? QStringLiteral("?") : member->name;
            chip->content()->addWidget(new CommonCachedAvatar(
                container_, member->profile.value_or(QString()), 12, name, chip));
        }
        auto* text = new ElidedLabel(label, chip);
        // Caps the label so that a long name is shortened instead of taking the whole row.
        text->setMaximumWidth(160);
        chip->content()->addWidget(text);
        flow_->addWidget(chip);
        chips_.append(chip);
        return chip;
    };
    // Collapsing starts at four members. With n = 6 the first two get named chips, and the third
    // lends its avatar to a chip reading "+3", which counts the members after it. With n = 4 that
    // chip reads "+1"; with n = 3 or fewer everyone is named and there is no overflow chip.
    const bool collapsed = !expanded_ && n >= 4;
    const qsizetype shown = collapsed ? 2 : n;
    for (qsizetype i = 0; i < shown; ++i) {
        // Name chips are buttons only by class; passing the mouse through keeps them from reacting
        // to clicks.
        add(&members_.at(i), members_.at(i).name)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (collapsed) {
        overflow_ = add(&members_.at(2), QStringLiteral("+%1").arg(n - 3));
        overflow_->setObjectName(QStringLiteral("detailMembersOverflow"));
        overflow_->setCursor(Qt::PointingHandCursor);
        connect(overflow_, &QAbstractButton::clicked, this, [this] { setExpanded(true); });
    } else if (expanded_ && n >= 3) {
        collapse_ = add(nullptr, sheetTexts(this).eventCalendarTexts().ec_show_less());
        collapse_->setObjectName(QStringLiteral("detailMembersCollapse"));
        collapse_->setCursor(Qt::PointingHandCursor);
        connect(collapse_, &QAbstractButton::clicked, this, [this] { setExpanded(false); });
    }
    // The new chips may need more or fewer rows, so the parent layout has to ask for the size
    // again.
    updateGeometry();
}

QString EventDetailSideSheet::headingFor(const std::optional<QString>& typeCode,
                                         const QWidget* context) {
    const AppLocalizations& texts = sheetTexts(context);
    return texts.eventCalendarTexts().ec_detail_title().arg(
        sheetKindLabel(texts, EventType::fromApiCode(typeCode.value_or(QString()))));
}

// Converts the times to local time, because the preview's date range is taken from start.date()
// and end.date(). An event starting at 22:00 UTC belongs to the next day for a user at UTC+7.
EventCalendarUiModel EventDetailSideSheet::previewModelOf(const EventCalendarDetail& detail) {
    EventCalendarUiModel model;
    model.id = detail.id;
    model.title = detail.title;
    model.start = detail.startsAt.toLocalTime();
    model.end = detail.endsAt.toLocalTime();
    model.color = AppColors::parseHexColor(detail.colorCode.value_or(QString()),
                                           QColor::fromRgba(0xFF2437E0));
    model.isAllDay = detail.isAllDay;
    model.location = detail.location;
    model.description = detail.description;
    return model;
}

EventDetailSideSheet::EventDetailSideSheet(ProviderContainer& container, EventCalendarDetail detail,
                                           QList<EventCalendarUiModel> events, bool desktop,
                                           QWidget* parent)
    : QWidget(parent), container_(container), detail_(std::move(detail)),
      events_(std::move(events)), desktop_(desktop) {
    setObjectName(QStringLiteral("eventDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    QHBoxLayout* headerRow = sheetRow(header);
    headerRow->setContentsMargins(24, 16, 16, 16);
    heading_ = sheetLabel(headingFor(detail_.type, this), 20, QFont::DemiBold, header);
    headerRow->addWidget(heading_, 1);
    close_ = new InkIconButton(kSheetCrossIcon, sheetTexts(this).eventCalendarTexts().ec_close(),
                               header);
    close_->setObjectName(QStringLiteral("detailSheetClose"));
    close_->setIconSize(20);
    close_->setThemeTinted(true);
    // The navigator is looked up when the button is tapped, not now: showEventDetailSheet creates
    // the sheet without a parent, so there is no tree above it to search yet. If none is found the
    // tap does nothing.
    close_->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    headerRow->addWidget(close_);
    column->addWidget(header);
    column->addWidget(sheetLine(Qt::Horizontal, this));

    auto* body = new QWidget(this);
    QHBoxLayout* bodyRow = sheetRow(body, 0);
    // The left panel and the preview share the width 6 to 4. On a sheet 1040 px wide that is about
    // 623 px against 416, after the 1-px line between them. On narrow windows the left panel is
    // alone and fills the row.
    bodyRow->addWidget(buildLeftPanel(), 6);
    if (desktop_) {
        bodyRow->addWidget(sheetLine(Qt::Vertical, body));
        auto* holder = new QWidget(body);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(16, 16, 16, 16);
        EventPreviewInputs inputs;
        const EventCalendarUiModel shown = previewModelOf(detail_);
        inputs.rangeStart = shown.start.date();
        inputs.rangeEnd = shown.end.date();
        // The event may already be among the calendar's events. That copy is skipped by id and the
        // one made from the detail is added instead, so it appears once and with the detail's
        // values.
        for (const EventCalendarUiModel& event : events_) {
            if (event.id != detail_.id) {
                inputs.events.append(event);
            }
        }
        inputs.events.append(shown);
        // onDateTap and the draft events are not set here, so this preview is for looking at and
        // paging only.
        preview_ = new EventPreviewPanel(container_.timeSource(), std::move(inputs), holder);
        holderColumn->addWidget(preview_);
        bodyRow->addWidget(holder, 4);
    }
    column->addWidget(body, 1);
}

// Returns the scroll area without a parent; adding it to the body's row gives it one. The column
// has no spacing of its own: each optional block adds the gap above itself, so a skipped block
// leaves no double gap behind.
QWidget* EventDetailSideSheet::buildLeftPanel() {
    const AppLocalizations& texts = sheetTexts(this);
    const AppSemanticColors& colors = appColors(this);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailSheetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The panel follows the width of the viewport, which is what makes the long labels wrap. With
    // the horizontal bar off, content that did not wrap would be cut at the edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QLabel* title = sheetLabel(detail_.title, 22, QFont::Bold, panel, AppColors::eventAccent(this));
    title->setObjectName(QStringLiteral("detailSheetTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);

    auto* typeLine = new QWidget(panel);
    QHBoxLayout* typeRow = sheetRow(typeLine, 8);
    const EventType type = EventType::fromApiCode(detail_.type.value_or(QString()));
    auto* typeChip = new SheetChip(typeLine);
    typeChip->setObjectName(QStringLiteral("detailTypeChip"));
    // The type chip only displays the type, so it lets the mouse through like the name chips do.
    typeChip->setAttribute(Qt::WA_TransparentForMouseEvents);
    typeChip->content()->addWidget(
        sheetIcon(sheetKindIcon(type), 16, AppColors::eventAccent(this), typeChip));
    typeChip->content()->addWidget(
        sheetLabel(sheetKindLabel(texts, type), 12, QFont::Medium, typeChip));
    typeRow->addWidget(typeChip);
    if (!detail_.invitees.isEmpty()) {
        typeRow->addWidget(
            sheetLabel(texts.eventCalendarTexts().ec_member_count().arg(detail_.invitees.size()),
                       12, QFont::DemiBold, typeLine, colors.mutedText));
    }
    typeRow->addStretch();
    column->addWidget(typeLine);

    if (!detail_.invitees.isEmpty()) {
        column->addSpacing(12);
        members_ = new EventMembersSection(container_, detail_.invitees, panel);
        column->addWidget(members_);
    }

    column->addSpacing(20);
    auto* dates = new QWidget(panel);
    QHBoxLayout* dateRow = sheetRow(dates);
    dateRow->addWidget(sheetIcon(kSheetCalendarIcon, 18, colors.mutedText, dates));
    const QDateTime start = detail_.startsAt.toLocalTime();
    const QDateTime end = detail_.endsAt.toLocalTime();
    // The days are compared in local time. At UTC+7 an event from 22:00 to 01:00 UTC runs from
    // 05:00 to 08:00 on one day and gets the short form, with the date written once; if the local
    // dates differ, each time has its own date. The arg call with several strings fills all places
    // in one pass, so inserted text is not searched for markers again.
    const QString dateText = start.date() == end.date()
                                 ? QStringLiteral("%1 · %2 – %3")
                                       .arg(UtilDateTimeParser::formatDateShort(start),
                                            UtilDateTimeParser::formatClockTimeAmPm(start),
                                            UtilDateTimeParser::formatClockTimeAmPm(end))
                                 : QStringLiteral("%1 %2 – %3 %4")
                                       .arg(UtilDateTimeParser::formatDateShort(start),
                                            UtilDateTimeParser::formatClockTimeAmPm(start),
                                            UtilDateTimeParser::formatDateShort(end),
                                            UtilDateTimeParser::formatClockTimeAmPm(end));
    date_ = sheetLabel(dateText, 14, QFont::Medium, dates);
    date_->setObjectName(QStringLiteral("detailSheetDate"));
    date_->setWordWrap(true);
    dateRow->addWidget(date_, 1);
    column->addWidget(dates);

    // A missing location and an empty one are treated alike: no row and no gap.
    if (detail_.location && !detail_.location->isEmpty()) {
        column->addSpacing(20);
        auto* place = new QWidget(panel);
        QHBoxLayout* placeRow = sheetRow(place);
        placeRow->addWidget(sheetIcon(kSheetLocationIcon, 18, colors.mutedText, place));
        QLabel* text = sheetLabel(*detail_.location, 14, QFont::Normal, place);
        text->setObjectName(QStringLiteral("detailSheetLocation"));
        text->setWordWrap(true);
        placeRow->addWidget(text, 1);
        column->addWidget(place);
    }

    if (!detail_.description.isEmpty()) {
        column->addSpacing(20);
        auto* box = new SheetDescriptionBox(panel);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(10, 10, 10, 10);
        DeltaContentOptions options;
        options.content = detail_.description;
        auto* content = new DeltaContent(&container_, options, box);
        content->setObjectName(QStringLiteral("detailSheetDescription"));
        inner->addWidget(content);
        column->addWidget(box);
    }

    // Reminders come from distinctReminders(), so the rows follow that list. The block has 20 px
    // above it and 12 px between its rows.
    const QList<EventReminder> reminders = detail_.distinctReminders();
    if (!reminders.isEmpty()) {
        column->addSpacing(20);
        for (qsizetype i = 0; i < reminders.size(); ++i) {
            if (i > 0) {
                column->addSpacing(12);
            }
            auto* reminder = new QWidget(panel);
            QHBoxLayout* reminderRow = sheetRow(reminder);
            reminderRow->addWidget(sheetIcon(kSheetAlarmIcon, 18, colors.mutedText, reminder));
            QLabel* label = sheetLabel(
                EventDetailPopup::formatReminderLabel(reminders.at(i).offsetMinutes, texts), 14,
                QFont::Medium, reminder);
            // The label belongs to its row; the list only points to it, in display order, for
            // reminderLabels().
            reminders_.append(label);
            reminderRow->addWidget(label);
            reminderRow->addWidget(sheetLabel(texts.eventCalendarTexts().ec_remind_me(), 12,
                                              QFont::Normal, reminder, colors.mutedText));
            reminderRow->addStretch();
            column->addWidget(reminder);
        }
    }

    // The button exists only with a non-empty meeting minute id, which openKeyNote relies on.
    // Otherwise keyNote_ stays null, so callers of keyNoteButton() must check it.
    if (detail_.meetingMinuteId && !detail_.meetingMinuteId->isEmpty()) {
        column->addSpacing(20);
        auto* button = new SheetChip(panel);
        button->setObjectName(QStringLiteral("detailKeyNoteButton"));
        button->setCursor(Qt::PointingHandCursor);
        // The button's own text is empty because its caption is a child label, so assistive tools
        // need the name set explicitly.
        button->setAccessibleName(texts.eventCalendarTexts().ec_type_meeting_key_note());
        button->content()->setContentsMargins(14, 8, 14, 8);
        button->content()->addWidget(
            sheetIcon(kSheetPencilIcon, 16, AppColors::eventAccent(this), button));
        // The label takes the spare width, which pushes the arrow to the right end of the button.
        button->content()->addWidget(
            sheetLabel(texts.eventCalendarTexts().ec_type_meeting_key_note(), 14, QFont::Medium,
                       button, AppColors::eventAccent(this)),
            1);
        button->content()->addWidget(
            sheetIcon(kSheetArrowIcon, 16, AppColors::eventAccent(this), button));
        connect(button, &QAbstractButton::clicked, this, [this] { openKeyNote(); });
        keyNote_ = button;
        column->addWidget(button);
    }
    // Takes up the height left over when the details are shorter than the viewport, so the blocks
    // stay at the top instead of spreading out.
    column->addStretch();
    // Handed over last, once the panel has its layout and content; a layout added after setWidget
    // would leave the panel invisible. From here the scroll area owns the panel.
    scroll->setWidget(panel);
    return scroll;
}

void EventDetailSideSheet::openKeyNote() {
    // The key-note sheet takes this sheet's place.
    QCoro::Task<void> opening = showMeetingKeyNoteSheet(
        this, container_, detail_.meetingMinuteId.value_or(QString()), detail_.title, true);
    Q_UNUSED(opening);
}

QCoro::Task<void> showEventDetailSheet(QWidget* context, ProviderContainer& container,
                                       EventCalendarDetail detail,
                                       QList<EventCalendarUiModel> events) {
    // The size is judged once, at opening: a later resize neither adds nor removes the preview. On
    // desktop a window 1600 px wide gives a sheet of 1040 px.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* sheet =
        new EventDetailSideSheet(container, std::move(detail), std::move(events), desktop);
    const double screen = ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(
        context, sheet, desktop ? screen * 0.65 : screen, {.sheetBorderRadius = 5});
    // The value the sheet closes with is dropped; callers learn only that it has closed. Neither
    // context nor container is touched after this point.
    co_await shown;
}
