/*
 * Shows one announcement in a modal and keeps its content in step with the provider that loads it.
 * show() builds the shell and the sheet; the sheet invalidates the entry of its memory id and then
 * listens to it. Each change runs refresh(), which rebuilds everything and chooses between the
 * item, a disconnected view, an error text and the shimmering skeleton. shownKind_ is also an
 * input: refresh() reads its previous value to tell a running retry from a first load.
 */
#include "features/conversation/presentation/offered/announcement_view_sheet.h"

#include "common_widget/views/disconnected_view.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/async/real_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr QRgb kErrorRed = 0xFFEF4444;
// Fractions of the available width, from top to bottom. The skeleton's minimum height counts one
// tall bar and seven others, so a change in the number of entries must be made there too.
constexpr std::array<qreal, 8> kBarWidths{0.55, 1.0, 1.0, 0.92, 1.0, 0.85, 1.0, 0.4};
// At 40 ms a frame, one sweep of 1,200 ms is drawn in about 30 steps.
constexpr int kFrameMs = 40;

// Mixes channel by channel into an opaque colour: black at 0.12 over white gives 0.88 in each
// channel.
QColor blend(const QColor& over, qreal alpha, const QColor& under) {
    return QColor::fromRgbF(over.redF() * alpha + under.redF() * (1 - alpha),
                            over.greenF() * alpha + under.greenF() * (1 - alpha),
                            over.blueF() * alpha + under.blueF() * (1 - alpha));
}

// Removes the prefix once and only at the start: "Exception: Not found" becomes "Not found", and
// other texts pass unchanged.
QString withoutExceptionPrefix(QString text) {
    static const QString prefix = QStringLiteral("Exception: ");
    if (text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    return text;
}

} // namespace

AnnouncementBodySkeleton::AnnouncementBodySkeleton(bool narrow, TimeSource& time, QWidget* parent)
    : QWidget(parent), narrow_(narrow), time_(time) {
    setObjectName(QStringLiteral("announcementBodySkeleton"));
    // This comes to 202: 18 and 16 for the first bar and its gap, then seven times 24. The loop in
    // paintEvent() ends at the same height.
    setMinimumHeight(18 + 16 + 7 * (12 + 12));
    // A tick only asks for a repaint; the position of the shimmer is read from the clock while
    // painting.
    timer_ = time_.periodic(kFrameMs, this, [this] { update(); });
}

AnnouncementBodySkeleton::~AnnouncementBodySkeleton() {
    // The callback uses this widget, and the time source is not owned by it, so the timer must end
    // with the widget.
    time_.cancel(timer_);
}

qreal AnnouncementBodySkeleton::phase() const {
    // At 1,500 ms the remainder is 300, which gives 0.25. The value falls back to 0 before it
    // reaches 1, and late ticks do not slow the sweep, because ticks are not counted.
    return qreal(time_.elapsedMs() % kPeriodMs) / kPeriodMs;
}

int AnnouncementBodySkeleton::barCount() const {
    return int(kBarWidths.size());
}

void AnnouncementBodySkeleton::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor surface = theme.colorScheme.surface;
    const QColor bar = blend(theme.colorScheme.onSurface, 0.12, surface);
    const QColor highlight = blend(theme.colorScheme.onSurface, 0.03, surface);
    const qreal side = narrow_ ? 16 : 24;
    const qreal available = width() - 2 * side;
    QPainterPath bars;
    qreal y = 0;
    // The bars start at 0, 34, 58 and so on in steps of 24; the last starts at 178, and y ends at
    // 202 with its gap included.
    for (std::size_t i = 0; i < kBarWidths.size(); ++i) {
        const qreal height = i == 0 ? 18 : 12;
        bars.addRoundedRect(QRectF(side, y, available * kBarWidths[i], height), 6, 6);
        y += height + (i == 0 ? 16 : 12);
    }
    const QRectF box(side, 0, available, y);
    // The gradient runs from (-1, -0.3) to (1, 0.3) of the box, moved by its width × (2t − 1).
    const qreal shift = box.width() * (2 * phase() - 1);
    // At phase 0 the gradient lies one full width to the left, at 0.5 it covers the box, and near
    // 1 it has almost left on the right.
    const QPointF centre = box.center();
    QLinearGradient shimmer(
        QPointF(centre.x() - box.width() / 2 + shift, centre.y() - 0.3 * box.height() / 2),
        QPointF(centre.x() + box.width() / 2 + shift, centre.y() + 0.3 * box.height() / 2));
    // The light band lies between 0.1 and 0.4 with its peak at 0.3. Both ends have the bar colour,
    // which Qt extends beyond the gradient, so bars outside the band look plain.
    shimmer.setColorAt(0.1, bar);
    shimmer.setColorAt(0.3, highlight);
    shimmer.setColorAt(0.4, bar);
    shimmer.setColorAt(0, bar);
    shimmer.setColorAt(1, bar);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shimmer);
    // All bars form one path under one brush, so the shimmer crosses them as a single surface.
    painter.drawPath(bars);
}

AnnouncementViewSheet::AnnouncementViewSheet(ProviderContainer& container,
                                             std::optional<QString> memoryId,
                                             AnnouncementModalShell* shell, TimeSource* time)
    : QWidget(shell), container_(container), memoryId_(std::move(memoryId)), shell_(shell),
      time_(time), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("announcementViewSheet"));
    column_->setContentsMargins(0, 0, 0, 0);
    shell_->column()->addWidget(this);
    // Without an id there is nothing to load or to listen to, and refresh() shows a fixed error.
    if (memoryId_) {
        // Each opening loads the item again, even while a closed view's entry lingers.
        container_.invalidate(announcementDetailProvider(*memoryId_));
        container_.listen(announcementDetailProvider(*memoryId_), this, [this] { refresh(); });
    }
    refresh();
}

QCoro::Task<void> AnnouncementViewSheet::show(QWidget* context, ProviderContainer& container,
                                              std::optional<QString> memoryId, TimeSource* time) {
    auto* shell = new AnnouncementModalShell(ScreenSizeUtil::isDesktopSize(context));
    // The shell is the Qt parent and therefore owns the sheet, so no pointer to it is kept here.
    new AnnouncementViewSheet(container, std::move(memoryId), shell, time);
    QCoro::Task<void> showing = showAnnouncementModal(context, shell, true);
    co_await std::move(showing);
}

void AnnouncementViewSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void AnnouncementViewSheet::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool desktop = shell_->isDesktop();
    // Deleting the old container also deletes its header, content and footer. On the first call
    // the pointer is null, and delete does nothing.
    delete shown_;
    shown_ = new QWidget(this);
    column_->addWidget(shown_);
    auto* column = new QVBoxLayout(shown_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    std::optional<CoreMemory> item;
    QWidget* content = nullptr;
    // The label gets shown_ as its parent, so this may be called only after the new container
    // exists.
    auto errorText = [this](const QString& text) {
        auto* label = new QLabel(text, shown_);
        label->setObjectName(QStringLiteral("announcementViewError"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(kErrorRed));
        label->setPalette(palette);
        QFont font = label->font();
        font.setPointSizeF(10);
        label->setFont(font);
        return label;
    };
    if (!memoryId_) {
        shownKind_ = QStringLiteral("error");
        content = errorText(texts.unexpected_error_occurred());
    } else {
        const AsyncValue<CoreMemory>& value =
            container_.read(announcementDetailProvider(*memoryId_)).state();
        // Read before the branches below overwrite shownKind_. A load that follows "disconnected"
        // keeps that view, while any other load shows the skeleton.
        const bool retrying = value.isLoading() && shownKind_ == QLatin1String("disconnected");
        // An older value that is being loaded again does not count as the item, so outdated
        // content is not shown as current.
        if (value.hasValue() && !value.isLoading()) {
            item = value.value();
            shownKind_ = QStringLiteral("item");
            content = new AnnouncementBody(container_, *item, !desktop, {}, shown_);
        } else if (retrying || (value.hasError() && DisconnectedView::matches(value.error()))) {
            // Its retry loads the entry again and shows as running until the answer.
            shownKind_ = QStringLiteral("disconnected");
            // The retry holds the container and a copy of the id instead of the sheet, so it uses
            // no member of the sheet.
            const QString id = *memoryId_;
            ProviderContainer* container = &container_;
            content = new DisconnectedView(
                [container, id] { container->invalidate(announcementDetailProvider(id)); },
                retrying, shown_);
        } else if (value.hasError()) {
            shownKind_ = QStringLiteral("error");
            content = errorText(withoutExceptionPrefix(value.error().message));
        } else {
            shownKind_ = QStringLiteral("loading");
            content = new AnnouncementBodySkeleton(
                !desktop, time_ ? *time_ : RealTimeSource::instance(), shown_);
        }
    }
    // The header is built in every state; without an item its subtitle and date stay empty.
    const QString date =
        item ? UtilDateTimeParser::formatDateShort(item->createdAt.toLocalTime()) : QString();
    const QString subtitle =
        item ? texts.conversationTexts().announcement_published_by(item->author.name) +
                   QStringLiteral(" · ") + date
             : QString();
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(new AnnouncementHeader(false,
                                                texts.conversationTexts().announcement_latest(),
                                                subtitle, date, shown_),
                         1);
    QToolButton* cross = announcementCloseButton(shown_);
    connect(cross, &QToolButton::clicked, this, [this] { close(); });
    headerRow->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(headerRow);
    // The content was created before the header but takes its place here. The stretch gives it the
    // spare height and keeps the footer at the bottom.
    column->addWidget(content, 1);
    auto* footer = new AnnouncementFooter(desktop, texts.ok_confirm(), shown_);
    footer->setState(true, false, [this] { close(); });
    column->addWidget(footer);
}
