/*
 * Shows one calendar event as a card with a title bar, a scrolling body and a footer with reply
 * buttons and action icons. Every change of the event's detail, the reply state or the session
 * leads to rebuild, which first derives all display values in EventPopupValues and then replaces
 * body and footer as a whole. The build methods only read values_ and the opening flags, so
 * nothing in the old widgets needs updating. Replies go to eventRespondProvider and come back as a
 * state change, while closing, viewing, editing and deleting are left to the owner's callbacks.
 */
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/auth/presentation/session_providers.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/event_calendar_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/enums/event_type.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Header and footer heights serve both the layout and paintEvent, which draws the two divider
// lines from them. Changing a fixed height elsewhere without these would put the lines in the
// wrong place.
constexpr int kHeaderHeight = 56;
constexpr int kFooterHeight = 64;
constexpr qreal kRadius = 6;
// On desktop this is the margin around the card in which the shadow is painted; fitInto adds it on
// both sides.
constexpr int kShadow = 8;
constexpr auto kPopupSearchIcon = "assets/svgs/search.svg";
constexpr auto kPopupEditIcon = "assets/svgs/edit_icon.svg";
constexpr auto kPopupTrashIcon = "assets/svgs/trash_icon.svg";
constexpr auto kPopupCrossIcon = "assets/svgs/cross_icon.svg";
constexpr auto kPopupAlarmIcon = "assets/svgs/alarm_icon.svg";
constexpr auto kPopupLocationIcon = "assets/icons/lucide/map-pin.svg";
constexpr auto kPopupChevronIcon = "assets/icons/lucide/chevron-down.svg";
constexpr auto kPopupUserIcon = "assets/icons/lucide/user.svg";
constexpr auto kPopupCheckIcon = "assets/icons/lucide/circle-check.svg";
constexpr auto kPopupMeetingIcon = "assets/svgs/meeting_icon.svg";
constexpr auto kPopupEventIcon = "assets/svgs/event_calendar.svg";
constexpr auto kPopupAppointmentIcon = "assets/svgs/appointment_icon.svg";
constexpr QRgb kDeclinedAmber = 0xFFDD9300;
constexpr QRgb kAcceptedGreen = 0xFF4CAF50;
constexpr QRgb kSkeletonLight = 0xFFEBEDFF;
constexpr QRgb kDescriptionLight = 0xFFF5F5F5;

const AppLocalizations& popupTexts(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget);
}

bool popupIsDark(const QWidget* widget) {
    return ThemeController::instance().isDark();
}

QString popupKindLabel(const AppLocalizations& texts, EventType type) {
    // Meeting leaves the switch and shares the return below it, so it is also the fallback for a
    // value that no case handles.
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

QString popupKindIcon(EventType type) {
    // Uses the same fallback as the label, so icon and text agree for every type.
    switch (type) {
    case EventType::event:
        return kPopupEventIcon;
    case EventType::appointment:
        return kPopupAppointmentIcon;
    case EventType::meeting:
        break;
    }
    return kPopupMeetingIcon;
}

QLabel* popupLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent,
                   std::optional<QColor> color = std::nullopt) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Sizes go through AppTextScale, so the number passed in is the unscaled pixel size.
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    // Without a colour the label keeps the palette it inherits and follows theme changes by
    // itself.
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

QWidget* popupIcon(const QString& path, int side, const QColor& color, QWidget* parent) {
    auto* svg = new CommonSvg(path, side, side, color, parent);
    svg->setFixedSize(side, side);
    return svg;
}

QHBoxLayout* popupRow(QWidget* owner, int spacing = 8) {
    // Passing the owner installs the layout on it, so a widget can go through here only once.
    // Callers that need margins set them afterwards.
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A static rounded placeholder bar.
class PopupSkeletonBar : public QWidget {
public:
    PopupSkeletonBar(int width, int height, qreal radius, QWidget* parent)
        : QWidget(parent), radius_(radius) {
        // A width of 0 means no fixed width: the bar then stretches with its layout, as the first
        // two description bars do.
        if (width > 0) {
            setFixedWidth(width);
        }
        setFixedHeight(height);
        setObjectName(QStringLiteral("popupSkeletonBar"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(popupIsDark(this) ? appColors(this).placeholderBg
                                           : QColor::fromRgba(kSkeletonLight));
        painter.drawRoundedRect(rect(), radius_, radius_);
    }

private:
    qreal radius_;
};

// A rounded box behind its content (the description and its placeholder).
class PopupFilledBox : public QWidget {
public:
    explicit PopupFilledBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(popupIsDark(this) ? appColors(this).panelBg
                                           : QColor::fromRgba(kDescriptionLight));
        painter.drawRoundedRect(rect(), 6, 6);
    }
};

// An outlined pill: a member chip, the type pill, "Reschedule?".
class PopupPill : public QAbstractButton {
public:
    explicit PopupPill(QWidget* parent) : QAbstractButton(parent) {
        auto* layout = new QHBoxLayout(this);
        // These margins suit a member chip with its avatar on the left; the reschedule chip
        // replaces them with its own.
        layout->setContentsMargins(6, 4, 10, 4);
        layout->setSpacing(6);
    }
    // The cast holds because the constructor installs a QHBoxLayout and nothing here replaces it.
    QHBoxLayout* content() const { return static_cast<QHBoxLayout*>(layout()); }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 px outline on whole pixels and keeps it from being
        // cut off at the edges. A radius of half the height then gives fully round ends.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

} // namespace

EventPopupValues EventPopupValues::derive(const EventCalendarUiModel& event,
                                          const AsyncValue<EventCalendarDetail>& loaded,
                                          const EventRespondState& replies, const QString& userId,
                                          bool isOwner, const QDateTime& now) {
    // Everything is computed from the arguments, including the current time, so the same input
    // gives the same values. The popup calls this at the start of each rebuild.
    EventPopupValues values;
    if (loaded.hasValue()) {
        values.detail = loaded.value();
    }
    // A reload that still holds the earlier detail does not count as loading, so the card keeps
    // its content instead of falling back to placeholders.
    values.loading = loaded.isLoading() && !values.detail;
    if (values.detail) {
        values.invitees = values.detail->invitees;
    }
    // A reply found in the respond state wins over the one stored in the event, which was read
    // before the popup opened and may be older.
    const auto chosen = replies.responses.constFind(event.id);
    values.reply = chosen != replies.responses.constEnd()
                       ? std::optional<EventRsvpResponse>(*chosen)
                       : EventRsvpResponse::fromApi(event.myResponse);
    values.sending = replies.inFlightEventId == event.id;

    // The organiser is left out of the count, and the user's own entry takes the reply derived
    // above. With one other member who accepted and the user tapping Yes, the list is accepted,
    // accepted, and the note appears without waiting for a fresh detail.
    QList<std::optional<EventRsvpResponse>> memberReplies;
    for (const EventInvitee& invitee : values.invitees) {
        if (invitee.isOrganizer) {
            continue;
        }
        // The check for an empty user id keeps an invitee without an id from being taken for the
        // user when nobody is signed in.
        memberReplies.append(!userId.isEmpty() && invitee.userId == userId
                                 ? values.reply
                                 : EventRsvpResponse::fromApi(invitee.response));
    }
    values.someoneDeclined =
        std::any_of(memberReplies.begin(), memberReplies.end(),
                    [](const auto& reply) { return reply == EventRsvpResponse::declined; });
    // all_of is true for an empty list, so without the first test an event with no members besides
    // the organiser would claim that everyone accepted. A member without a reply equals neither
    // value and prevents this note.
    values.everyoneAccepted =
        !memberReplies.isEmpty() &&
        std::all_of(memberReplies.begin(), memberReplies.end(),
                    [](const auto& reply) { return reply == EventRsvpResponse::accepted; });

    // The company owner may manage any event. Otherwise a creator id in the detail decides, and
    // only when there is none, as before the detail arrives, does the event's own organiser flag
    // count.
    if (isOwner) {
        values.canManage = true;
    } else if (values.detail && values.detail->createdBy &&
               !values.detail->createdBy->id.isEmpty()) {
        values.canManage = values.detail->createdBy->id == userId;
    } else {
        values.canManage = event.isOrganizer;
    }
    // The row needs an invitation with a response field, a user who is not the organiser and an
    // event that has not ended. An event that ends exactly now can still be answered.
    values.showReplyRow = event.myResponse.has_value() && !event.isOrganizer && !(event.end < now);
    // The detail's type is preferred; the event's type fills in while the detail is absent or has
    // none.
    values.typeCode = values.detail && values.detail->type ? values.detail->type : event.type;
    return values;
}

RsvpOption::RsvpOption(EventRsvpResponse response, const QString& label, QWidget* parent)
    : QAbstractButton(parent), response_(response) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    // The layout holds only the spinner and an empty space as wide as the label, with a stretch on
    // both sides. paintEvent draws the text itself, so the space is what keeps spinner and label
    // centred as a pair.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(6);
    layout->addStretch();
    spinner_ = new AppLoadingIndicator(12, 2, QColor(), this);
    spinner_->setFixedSize(12, 12);
    spinner_->hide();
    layout->addWidget(spinner_);
    layout->addSpacing(QFontMetrics(font()).horizontalAdvance(label));
    layout->addStretch();
    setFixedHeight(32);
}

void RsvpOption::setLook(bool selected, bool sending) {
    selected_ = selected;
    sending_ = sending;
    // Only the chosen option spins; the other two are merely disabled while the reply is on its
    // way.
    spinner_->setVisible(selected && sending);
    QFont shown = font();
    shown.setPixelSize(AppTextScale::scaled(13));
    shown.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    setFont(shown);
    update();
}

QSize RsvpOption::sizeHint() const {
    const int label = QFontMetrics(font()).horizontalAdvance(text()) + 24;
    // The 24 covers the two side margins of 12. A visible spinner adds 18: its 12 px and the
    // layout's spacing of 6.
    return {label + (spinner_->isVisible() ? 18 : 0), 32};
}

void RsvpOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    const QColor accent = AppColors::eventAccent(this);
    const bool drawnSending = selected_ && sending_;
    // Dims the options that were not chosen while a reply is being sent. The chosen one keeps its
    // full strength although it is disabled as well.
    if (!isEnabled() && !selected_) {
        painter.setOpacity(0.5);
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(selected_ ? accent : colors.subtleBorder, 1));
    painter.setBrush(
        drawnSending ? (popupIsDark(this) ? colors.brandTintBg : QColor::fromRgba(kSkeletonLight))
                     : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(selected_ ? accent : colors.mutedText);
    QRect textBox = rect();
    if (drawnSending) {
        // The text starts just right of the spinner, in the space the layout reserved for it.
        // Without a spinner the label is centred over the whole button.
        textBox.setLeft(spinner_->geometry().right() + 6);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
    } else {
        painter.drawText(textBox, Qt::AlignCenter, text());
    }
}

EventDetailPopup::EventDetailPopup(ProviderContainer& container, EventCalendarUiModel event,
                                   Actions actions, bool isOpeningDetail, bool isOpeningEdit,
                                   bool desktop, QWidget* parent)
    : QWidget(parent), container_(container), event_(std::move(event)),
      actions_(std::move(actions)), openingDetail_(isOpeningDetail), openingEdit_(isOpeningEdit),
      desktop_(desktop) {
    setObjectName(QStringLiteral("eventDetailPopup"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    // The desktop card sits inside a margin that leaves room for the shadow; on mobile it fills
    // the widget.
    const int margin = desktop_ ? kShadow : 0;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("eventPopupHeader"));
    header->setFixedHeight(kHeaderHeight);
    QHBoxLayout* headerRow = popupRow(header);
    headerRow->setContentsMargins(24, 0, 16, 0);
    title_ = popupLabel(QString(), 18, QFont::DemiBold, header);
    headerRow->addWidget(title_, 1);
    auto* close = new InkIconButton(kPopupCrossIcon,
                                    popupTexts(this).eventCalendarTexts().ec_close(), header);
    close->setObjectName(QStringLiteral("eventPopupClose"));
    close->setIconSize(18);
    close->setThemeTinted(true);
    // The callback is tested at the time of the tap, so the popup works without one. The popup
    // does not hide itself: closing is up to the owner.
    close->setOnTap([this] {
        if (actions_.onClose) {
            actions_.onClose();
        }
    });
    headerRow->addWidget(close);
    column->addWidget(header);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("eventPopupScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    // The footer gets a slot of its own, so rebuild can swap it without touching the header or the
    // scroll area.
    footerSlot_ = new QVBoxLayout;
    footerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(footerSlot_);

    // Detail, reply state and session all feed EventPopupValues, so a change in any of them runs
    // the full rebuild.
    container_.listen(eventDetailByIdProvider(event_.id), this, [this] { rebuild(); });
    container_.listen(eventRespondProvider, this, [this] { rebuild(); });
    container_.listen(sessionProvider, this, [this] { rebuild(); });
    // A refused reply toasts once; clearing the error is what makes it once.
    container_.listenWithPrevious(
        eventRespondProvider, this,
        [this](const EventRespondState& previous, const EventRespondState& next) {
            // Comparing with the previous error keeps other state changes, such as a new request
            // starting, from showing the same message again.
            if (next.error && next.error != previous.error) {
                const AppLocalizations& texts = popupTexts(this);
                AppToast::Options options;
                options.isError = true;
                AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *next.error), options);
                // The clearing waits for the next turn of the event loop, so the provider is not
                // changed while it is still notifying its listeners. The timer is tied to this
                // widget and does not fire once the popup is gone.
                QTimer::singleShot(0, this,
                                   [this] { container_.read(eventRespondProvider).clearError(); });
            }
        },
        true);
    // The first rebuild must come last, as it fills the title, the scroll area and the footer slot
    // created above.
    rebuild();
}

void EventDetailPopup::setOpening(bool isOpeningDetail, bool isOpeningEdit) {
    // The early return spares a full rebuild, which would replace the body and all its widgets,
    // when the flags have not changed.
    if (openingDetail_ == isOpeningDetail && openingEdit_ == isOpeningEdit) {
        return;
    }
    openingDetail_ = isOpeningDetail;
    openingEdit_ = isOpeningEdit;
    rebuild();
}

QSize EventDetailPopup::popupSize(QSize room, bool desktop) {
    // A desktop room of 1280 × 832 gives a card of 512 × 605, and one of 1280 × 1000 gives 512 ×
    // 727. On mobile, 390 × 800 gives the full width and 0.8 * 800 = 640 in height.
    const double w = room.width();
    const double h = room.height();
    double height = h;
    // The test keeps the upper bound of the clamp above its lower bound, which std::clamp
    // requires. A room of 32 px or less is used in full.
    if (h - 32 > 0) {
        const double base = desktop ? h * 605.0 / 832.0 : 0.8 * h;
        height = std::clamp(base, 0.0, h - 32);
        // The minimum height of 605 applies only where it fits with the 32 px kept free. A room
        // 700 high would give 509 and is raised to 605; a room 600 high stays at 436.
        if (desktop && h - 32 >= 605 && height < 605) {
            height = 605;
        }
    }
    double width = w;
    if (desktop && w - 32 > 0) {
        // The minimum width of 512 is used from a room of 544 on. Below that it would exceed the
        // upper bound, so the lower bound drops to 0.
        width =
            w - 32 >= 512 ? std::clamp(0.4 * w, 512.0, w - 32) : std::clamp(0.4 * w, 0.0, w - 32);
    }
    return {int(width), int(height)};
}

void EventDetailPopup::fitInto(QSize room) {
    // popupSize speaks of the visible card. The widget is larger by the shadow on both sides, so a
    // 512 px card makes a 528 px widget on desktop.
    const QSize card = popupSize(room, desktop_);
    const int margin = desktop_ ? 2 * kShadow : 0;
    setFixedSize(card.width() + margin, card.height() + margin);
}

QString EventDetailPopup::formatReminderLabel(int minutes, const AppLocalizations& texts) {
    // From 60 minutes on the label counts in hours: 45 stays "45 minutes", while 120 becomes "2
    // hours" in the interface language.
    if (minutes >= 60) {
        return texts.eventCalendarTexts().ec_hours_before().arg(minutes / 60);
    }
    return texts.eventCalendarTexts().ec_minutes_before().arg(minutes);
}

QString EventDetailPopup::titleFor(const std::optional<QString>& typeCode,
                                   const AppLocalizations& texts) {
    // Without a type code the title falls back to the general wording, which names no kind of
    // event.
    if (!typeCode) {
        return texts.eventCalendarTexts().ec_event_detail();
    }
    return texts.eventCalendarTexts().ec_detail_title().arg(
        popupKindLabel(texts, EventType::fromApiCode(*typeCode)));
}

void EventDetailPopup::rebuild() {
    const SessionState& session = container_.read(sessionProvider).state();
    // Company and role can both be missing, for instance before a session is loaded; the user then
    // does not count as owner.
    const bool isOwner = session.currentCompany && session.currentCompany->role &&
                         session.currentCompany->role->systemType == QLatin1String("owner");
    // The values must be derived before anything is built, since buildBody and buildFooter read
    // them and nothing else about replies or rights.
    values_ = EventPopupValues::derive(event_,
                                       container_.read(eventDetailByIdProvider(event_.id)).state(),
                                       container_.read(eventRespondProvider).state(),
                                       session.userId(), isOwner, container_.timeSource().now());
    title_->setText(titleFor(values_.typeCode, popupTexts(this)));

    // These pointers lead into the body that is about to be replaced. Clearing them first means
    // that a note the new body does not have reads as null instead of pointing to an old widget.
    chips_.clear();
    declined_ = nullptr;
    accepted_ = nullptr;
    reschedule_ = nullptr;
    // takeWidget gives the old body back undeleted, whereas setWidget would delete it at once. A
    // rebuild can start from a click inside the popup, so the old widgets must live until control
    // is back in the event loop; deleteLater sees to that.
    QWidget* old = scroll_->takeWidget();
    bodyContent_ = buildBody();
    scroll_->setWidget(bodyContent_);
    if (old) {
        // Hidden at once, so that the old body is not seen in the time before it is deleted.
        old->hide();
        old->deleteLater();
    }
    // The footer needs the same care: a tap on a reply button changes the respond state, which can
    // bring us here while that button is still handling its click.
    if (footer_) {
        footer_->hide();
        footer_->deleteLater();
    }
    rsvp_.clear();
    detailIcon_ = editIcon_ = deleteIcon_ = nullptr;
    footer_ = buildFooter();
    footerSlot_->addWidget(footer_);
}

QWidget* EventDetailPopup::buildBody() {
    const AppLocalizations& texts = popupTexts(this);
    const AppSemanticColors& colors = appColors(this);
    // The body has no parent yet; setWidget in rebuild gives it to the scroll area, which then
    // owns it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("eventPopupBody"));
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 16, 24, 16);
    column->setSpacing(12);

    // Title, dates, colour and location come from the event passed to the constructor, so they
    // show at once, also while the detail is loading.
    QLabel* heading = popupLabel(event_.title, 20, QFont::Bold, body, AppColors::eventAccent(this));
    heading->setObjectName(QStringLiteral("eventPopupTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    if (values_.loading) {
        // The placeholders stand where the type pill, the member count and the member chips will
        // appear, which keeps the later rows from jumping far when the detail arrives.
        auto* placeholders = new QWidget(body);
        QHBoxLayout* bars = popupRow(placeholders);
        bars->addWidget(new PopupSkeletonBar(92, 22, 16, placeholders));
        bars->addWidget(new PopupSkeletonBar(60, 12, 6, placeholders), 0, Qt::AlignVCenter);
        bars->addStretch();
        column->addWidget(placeholders);
        auto* members = new QWidget(body);
        members->setObjectName(QStringLiteral("popupMembersSkeleton"));
        QHBoxLayout* pills = popupRow(members);
        pills->addWidget(new PopupSkeletonBar(120, 40, 20, members));
        pills->addWidget(new PopupSkeletonBar(92, 40, 20, members));
        pills->addStretch();
        column->addWidget(members);
    } else if ((!values_.detail && !values_.invitees.isEmpty()) ||
               (values_.detail && (values_.detail->type || !values_.invitees.isEmpty()))) {
        // This line is made only if there is a type or at least one invitee. Each part is tested
        // again below, because either may be missing.
        auto* line = new QWidget(body);
        QHBoxLayout* typeRow = popupRow(line);
        if (values_.detail && values_.detail->type) {
            const EventType type = EventType::fromApiCode(*values_.detail->type);
            auto* pill = new PopupPill(line);
            pill->setObjectName(QStringLiteral("popupTypePill"));
            // The pill is a button class used for its looks only; letting mouse events through
            // keeps it from acting as one.
            pill->setAttribute(Qt::WA_TransparentForMouseEvents);
            pill->setAccessibleName(popupKindLabel(texts, type));
            pill->content()->addWidget(
                popupIcon(popupKindIcon(type), 16, AppColors::eventAccent(this), pill));
            pill->content()->addWidget(
                popupLabel(popupKindLabel(texts, type), 12, QFont::Medium, pill));
            typeRow->addWidget(pill);
        }
        if (!values_.invitees.isEmpty()) {
            // The count takes in every invitee, the organiser too, unlike the replies behind the
            // notes below.
            QLabel* count = popupLabel(
                texts.eventCalendarTexts().ec_member_count().arg(values_.invitees.size()), 12,
                QFont::DemiBold, line, colors.mutedText);
            count->setObjectName(QStringLiteral("popupMemberCount"));
            typeRow->addWidget(count);
        }
        typeRow->addStretch();
        column->addWidget(line);
        if (!values_.invitees.isEmpty()) {
            column->addWidget(buildMembers(body));
            // One declined reply rules out that everyone accepted, so at most one of the two notes
            // is shown.
            if (values_.someoneDeclined) {
                declined_ = new QWidget(body);
                declined_->setObjectName(QStringLiteral("popupDeclinedNote"));
                QHBoxLayout* note = popupRow(declined_);
                note->addWidget(popupLabel(texts.eventCalendarTexts().ec_some_declined(), 10,
                                           QFont::Medium, declined_,
                                           QColor::fromRgba(kDeclinedAmber)));
                PermissionWidgetRef permissions(container_, this, [this] { rebuild(); });
                // Without the edit permission the note still appears, but without the chip that
                // would open the editor.
                if (permissions.hasPermission(QStringLiteral("edit_event_calendar"))) {
                    auto* chip = new PopupPill(declined_);
                    chip->setObjectName(QStringLiteral("popupRescheduleChip"));
                    chip->setCursor(Qt::PointingHandCursor);
                    chip->setAccessibleName(texts.eventCalendarTexts().ec_reschedule());
                    chip->content()->setContentsMargins(10, 2, 10, 2);
                    chip->content()->addWidget(
                        popupLabel(texts.eventCalendarTexts().ec_reschedule(), 11, QFont::Medium,
                                   chip, AppColors::eventAccent(this)));
                    // Rescheduling has no action of its own: it runs the same callback as the edit
                    // icon.
                    connect(chip, &QAbstractButton::clicked, this, [this] {
                        if (actions_.onEdit) {
                            actions_.onEdit();
                        }
                    });
                    reschedule_ = chip;
                    note->addWidget(chip);
                }
                note->addStretch();
                column->addWidget(declined_);
            } else if (values_.everyoneAccepted) {
                accepted_ = new QWidget(body);
                accepted_->setObjectName(QStringLiteral("popupAcceptedNote"));
                QHBoxLayout* note = popupRow(accepted_, 6);
                const QColor green = QColor::fromRgba(kAcceptedGreen);
                note->addWidget(popupIcon(kPopupCheckIcon, 14, green, accepted_));
                note->addWidget(popupLabel(texts.eventCalendarTexts().ec_everyone_accepted(), 11,
                                           QFont::Medium, accepted_, green));
                note->addStretch();
                column->addWidget(accepted_);
            }
        }
    }

    // The date row.
    auto* dates = new QWidget(body);
    QHBoxLayout* dateRow = popupRow(dates);
    auto* dot = new QWidget(dates);
    dot->setObjectName(QStringLiteral("popupColorDot"));
    dot->setFixedSize(14, 14);
    // HexArgb keeps the alpha of the event colour; the plain colour name would drop it.
    dot->setStyleSheet(
        QStringLiteral("background:%1;border-radius:5px;").arg(event_.color.name(QColor::HexArgb)));
    dateRow->addWidget(dot, 0, Qt::AlignVCenter);
    const QString pattern = QStringLiteral("EEEE, MMM d, h:mm a");
    // Both times are converted before their dates are compared, so "same day" means the same day
    // for the user. An event from 11 PM to 1 AM local time shows both dates in full.
    const QDateTime start = event_.start.toLocalTime();
    const QDateTime end = event_.end.toLocalTime();
    // On a single day the end is only a time, as in "Monday, Mar 4, 9:00 AM – 10:30 AM".
    const QString endText = CalendarDateFormat::format(
        end, start.date() == end.date() ? QStringLiteral("h:mm a") : pattern, this);
    QLabel* when = popupLabel(CalendarDateFormat::format(start, pattern, this) +
                                  QStringLiteral(" – ") + endText,
                              13, QFont::Medium, dates);
    when->setObjectName(QStringLiteral("popupDateText"));
    when->setWordWrap(true);
    dateRow->addWidget(when, 1);
    column->addWidget(dates);

    auto* zone = new QWidget(body);
    QHBoxLayout* zoneRow = popupRow(zone, 4);
    // The indent of 22 is the 14 px dot plus the row spacing of 8, which lines the zone up with
    // the date text above.
    zoneRow->setContentsMargins(22, 0, 0, 0);
    zoneRow->addWidget(popupLabel(texts.eventCalendarTexts().ec_myanmar_time(), 12, QFont::Normal,
                                  zone, colors.mutedText));
    zoneRow->addWidget(popupIcon(kPopupChevronIcon, 12, colors.mutedText, zone));
    zoneRow->addStretch();
    // Negative spacing pulls the zone line closer to the date than the column's usual 12 px, so
    // the two read as one block.
    column->addSpacing(-4);
    column->addWidget(zone);

    // Both a missing and an empty location leave the row out, icon included.
    if (event_.location && !event_.location->isEmpty()) {
        auto* place = new QWidget(body);
        QHBoxLayout* placeRow = popupRow(place);
        placeRow->addWidget(popupIcon(kPopupLocationIcon, 16, colors.mutedText, place));
        auto* text = new ElidedLabel(*event_.location, place);
        text->setObjectName(QStringLiteral("popupLocation"));
        placeRow->addWidget(text, 1);
        column->addWidget(place);
    }

    if (values_.loading) {
        auto* box = new PopupFilledBox(body);
        box->setObjectName(QStringLiteral("popupDescriptionSkeleton"));
        auto* bars = new QVBoxLayout(box);
        bars->setContentsMargins(8, 8, 8, 8);
        bars->setSpacing(6);
        // Two bars stretch over the full width and the third stops at 160, like the short last
        // line of a paragraph.
        bars->addWidget(new PopupSkeletonBar(0, 10, 5, box));
        bars->addWidget(new PopupSkeletonBar(0, 10, 5, box));
        bars->addWidget(new PopupSkeletonBar(160, 10, 5, box));
        column->addWidget(box);
    } else if (values_.detail && !values_.detail->description.trimmed().isEmpty()) {
        auto* box = new PopupFilledBox(body);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(8, 8, 8, 8);
        // Reached only for a description with more than white space in it; otherwise the filled
        // box would stand there empty. The text itself is shown untrimmed.
        QLabel* text = popupLabel(values_.detail->description, 13, QFont::Normal, box);
        text->setObjectName(QStringLiteral("popupDescription"));
        text->setWordWrap(true);
        inner->addWidget(text);
        column->addWidget(box);
    }

    if (values_.loading) {
        auto* reminder = new QWidget(body);
        reminder->setObjectName(QStringLiteral("popupReminderSkeleton"));
        QHBoxLayout* bars = popupRow(reminder);
        bars->addWidget(new PopupSkeletonBar(20, 20, 6, reminder));
        bars->addWidget(new PopupSkeletonBar(140, 12, 6, reminder), 0, Qt::AlignVCenter);
        bars->addStretch();
        column->addWidget(reminder);
    } else if (values_.detail && !values_.detail->reminders.isEmpty()) {
        auto* reminder = new QWidget(body);
        QHBoxLayout* reminderRow = popupRow(reminder);
        reminderRow->addWidget(popupIcon(kPopupAlarmIcon, 18, colors.mutedText, reminder));
        // Only the first reminder in the list is shown; the branch condition makes sure that there
        // is one.
        QLabel* label =
            popupLabel(formatReminderLabel(values_.detail->reminders.first().offsetMinutes, texts),
                       13, QFont::Medium, reminder);
        label->setObjectName(QStringLiteral("popupReminder"));
        reminderRow->addWidget(label);
        reminderRow->addWidget(popupLabel(texts.eventCalendarTexts().ec_remind_me(), 12,
                                          QFont::Normal, reminder, colors.mutedText));
        reminderRow->addStretch();
        column->addWidget(reminder);
    }

    if (values_.detail && values_.detail->createdBy) {
        auto* organiser = new QWidget(body);
        QHBoxLayout* organiserRow = popupRow(organiser);
        organiserRow->addWidget(popupIcon(kPopupUserIcon, 16, colors.mutedText, organiser));
        auto* name = new ElidedLabel(values_.detail->createdBy->name, organiser);
        name->setObjectName(QStringLiteral("popupOrganiser"));
        organiserRow->addWidget(name, 1);
        column->addWidget(organiser);
    }
    // Takes up the height left over in a tall card, so the rows stay together at the top instead
    // of spreading out.
    column->addStretch();
    return body;
}

QWidget* EventDetailPopup::buildMembers(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("popupMemberChips"));
    auto* flow = new QuillToolbarFlow(box, 8);
    flow->setRowAlignment(Qt::AlignLeft);
    // At most three chips are made. Five invitees give two chips with names and a third reading
    // "+3", which carries the third invitee's avatar.
    const qsizetype n = values_.invitees.size();
    auto chip = [&](const EventInvitee& invitee, const QString& label) {
        auto* pill = new PopupPill(box);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A member's name for screen readers (the "+n" chip names the third member too).
        pill->setAccessibleName(label == invitee.name ? invitee.name : label);
        // An invitee without a picture passes an empty path, along with the name.
        pill->content()->addWidget(new CommonCachedAvatar(
            container_, invitee.profile.value_or(QString()), 12, invitee.name, pill));
        auto* name = new ElidedLabel(label, pill);
        // The limit makes a long name end in an ellipsis instead of letting one chip fill the row.
        name->setMaximumWidth(120);
        pill->content()->addWidget(name);
        flow->addWidget(pill);
        chips_.append(pill);
    };
    for (qsizetype i = 0; i < std::min<qsizetype>(2, n); ++i) {
        chip(values_.invitees.at(i), values_.invitees.at(i).name);
    }
    if (n > 2) {
        // The number counts the third invitee as well, hence n - 2: with three invitees the chip
        // reads "+1".
        chip(values_.invitees.at(2), QStringLiteral("+%1").arg(n - 2));
    }
    return box;
}

QWidget* EventDetailPopup::actionIcon(InkIconButton*& slot, const QString& path, int side,
                                      const QString& name, bool spinning,
                                      const std::function<void()>& action, QWidget* parent) {
    // Opening the detail or the editor blocks all the icons, not just the one that spins, so a
    // second action cannot start meanwhile.
    const bool busy = openingDetail_ || openingEdit_;
    if (spinning) {
        // The holder has the same outer size as the normal button, side + 12, so the footer does
        // not shift when the spinner takes over. For a side of 20 both are 32 px, with 6 px around
        // the spinner.
        auto* holder = new QWidget(parent);
        holder->setFixedSize(side + 12, side + 12);
        auto* spinner = new AppLoadingIndicator(side, 2, QColor(), holder);
        spinner->setGeometry(6, 6, side, side);
        // A hidden, disabled button still fills the slot, so the accessor for this icon returns a
        // button in both states. It belongs to the holder and goes with it.
        slot = new InkIconButton(path, name, holder);
        slot->hide();
        slot->setEnabled(false);
        return holder;
    }
    slot = new InkIconButton(path, name, parent);
    slot->setIconSize(side);
    slot->setBoxSize(QSizeF(side + 12, side + 12));
    slot->setFixedSize(side + 12, side + 12);
    slot->setThemeTinted(true);
    // An icon whose callback is empty is shown disabled rather than left out.
    slot->setEnabled(!busy && action);
    slot->setOnTap(action);
    return slot;
}

QWidget* EventDetailPopup::buildFooter() {
    const AppLocalizations& texts = popupTexts(this);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("eventPopupFooter"));
    footer->setFixedHeight(kFooterHeight);
    QHBoxLayout* line = popupRow(footer, 0);
    line->setContentsMargins(24, 0, 16, 0);
    // Either the reply row or a stretch takes the free width, which keeps the action icons at the
    // right edge in both cases.
    if (values_.showReplyRow) {
        auto* options = new QWidget(footer);
        options->setObjectName(QStringLiteral("popupRsvpRow"));
        QHBoxLayout* optionRow = popupRow(options, 4);
        const std::pair<EventRsvpResponse, QString> choices[] = {
            {EventRsvpResponse::accepted, texts.shellTexts().yes()},
            {EventRsvpResponse::declined, texts.widgetTexts().no()},
            {EventRsvpResponse::tentative, texts.maybe()}};
        for (const auto& [response, label] : choices) {
            auto* option = new RsvpOption(response, label, options);
            // The chosen reply is marked from the derived values, so the mark moves with the state
            // change that follows a tap, not with the tap itself. With no reply yet, none of the
            // three is marked.
            option->setLook(values_.reply == response, values_.sending);
            // All three are disabled while a reply for this event is in flight, which prevents a
            // second one from overtaking it.
            option->setEnabled(!values_.sending);
            // The id is copied into the handler along with the reply, so the request does not
            // depend on this loop's variables, which are gone by the time of the click.
            const QString id = event_.id;
            connect(option, &QAbstractButton::clicked, this, [this, id, response = response] {
                // Kept alive by the container for the session: the task may outlive us.
                QCoro::Task<void> sending =
                    container_.read(eventRespondProvider).respond(id, response);
                Q_UNUSED(sending);
            });
            optionRow->addWidget(option);
            rsvp_.append(option);
        }
        optionRow->addStretch();
        line->addWidget(options, 1);
    } else {
        line->addStretch(1);
    }
    // The icons wait for the detail, since its creator may change who can manage the event. If
    // loading ends without a detail they still appear, decided by the event's own flag.
    if (!values_.loading) {
        line->addWidget(actionIcon(detailIcon_, kPopupSearchIcon, 20,
                                   texts.eventCalendarTexts().ec_view_detail(), openingDetail_,
                                   actions_.onViewDetail, footer));
        // Changing an event takes two things: the right to manage this one, from values_, and the
        // matching permission. Viewing the detail needs neither.
        if (values_.canManage) {
            PermissionWidgetRef permissions(container_, this, [this] { rebuild(); });
            if (permissions.hasPermission(QStringLiteral("edit_event_calendar"))) {
                line->addSpacing(8);
                line->addWidget(actionIcon(editIcon_, kPopupEditIcon, 16,
                                           texts.eventCalendarTexts().ec_edit_event(), openingEdit_,
                                           actions_.onEdit, footer));
            }
            if (permissions.hasPermission(QStringLiteral("delete_event_calendar"))) {
                line->addSpacing(8);
                // Deleting has no opening state, so this icon never spins; it is only disabled
                // while another action is opening.
                line->addWidget(actionIcon(deleteIcon_, kPopupTrashIcon, 20,
                                           texts.eventCalendarTexts().ec_delete_event(), false,
                                           actions_.onDelete, footer));
            }
        }
    }
    return footer;
}

QStringList EventDetailPopup::bodyTexts() const {
    QStringList texts;
    // Before the first rebuild there is no body, and the list is empty.
    if (!bodyContent_) {
        return texts;
    }
    // Walks all descendants, nested rows included. ElidedLabel gets a branch of its own, so its
    // text is found even where the cast to QLabel does not match.
    for (QWidget* widget : bodyContent_->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* elided = qobject_cast<ElidedLabel*>(widget)) {
            texts << elided->text();
        }
    }
    return texts;
}

void EventDetailPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card rectangle must match the margins set in the constructor; the header and footer
    // lines below are measured from it.
    const QRectF card = QRectF(rect()).adjusted(desktop_ ? kShadow : 0, desktop_ ? kShadow : 0,
                                                desktop_ ? -kShadow : 0, desktop_ ? -kShadow : 0);
    if (desktop_) {
        // Elevation 8: a soft shadow in a few translucent rings.
        painter.setPen(Qt::NoPen);
        // The rings are drawn from the outermost inwards and overlap. Each adds an alpha of only
        // 6, so the shadow is faint at the rim, where one ring lies, and strongest next to the
        // card, where all eight do. The shift of 2 px moves it downwards.
        for (int i = kShadow; i > 0; --i) {
            painter.setBrush(QColor(0, 0, 0, 6));
            painter.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), kRadius + i, kRadius + i);
        }
    }
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(Qt::NoPen);
    // The card is painted after the rings and covers their middle, leaving just the part outside
    // its edge visible.
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(card, desktop_ ? kRadius : 0, desktop_ ? kRadius : 0);
    painter.setPen(QPen(colors.divider, 1));
    // These offsets repeat the fixed heights of header and footer, so the lines fall on the
    // borders of the scroll area.
    const qreal top = card.top() + kHeaderHeight;
    const qreal bottom = card.bottom() - kFooterHeight;
    painter.drawLine(QPointF(card.left(), top), QPointF(card.right(), top));
    painter.drawLine(QPointF(card.left(), bottom), QPointF(card.right(), bottom));
}

void EventDetailPopup::mousePressEvent(QMouseEvent* event) {
    // Taps on the card stay on the card: the layer behind closes the pop-up.
    event->accept();
}

void EventDetailPopup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts and colours are fixed when the widgets are built, so a new language or palette needs a
    // rebuild.
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) &&
        !rebuildQueued_) {
        // One switch can send several such events in a row; the flag folds them into a single
        // rebuild in the next turn of the event loop.
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before the rebuild, so a change that arrives during it queues
            // another one instead of being lost.
            rebuildQueued_ = false;
            rebuild();
        });
    }
}
