/*
 * Shows who reacted to a message, in a popup placed beside a point on desktop sizes and in a sheet
 * otherwise. showMessageReactors picks the form, wraps the list in a ReactorsSurface and waits
 * until it closes. The surface paints the card, while its ReactorsBody tallies the emoji once and
 * builds the title, chips and rows. A chip click goes through setFilter, which stores the filter,
 * marks the chips again and rebuilds the rows. The popup's geometry is computed before the
 * surface, because the surface takes its height limit from it.
 */
#include "features/conversation/presentation/chat/widgets/message_reactors_view.h"

#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kReactorsFadeMs = 180;
constexpr QRgb kReactorsBarrier = 0x42000000; // black at 26 %
constexpr int kReactorsCorner = 12;
} // namespace

// Picks the half of the screen with more room. With height 800 and an anchor at y 600, 1200 > 800
// puts the popup above; the room of 600 - 16 = 584 is cut to 380 and the bottom edge lands at 592.
// An anchor exactly in the middle opens below.
ReactorsPopupGeometry ReactorsPopupGeometry::forAnchor(QSize screen, QPoint anchor) {
    ReactorsPopupGeometry geometry;
    const int height = screen.height();
    geometry.above = anchor.y() * 2 > height;
    const int room = (geometry.above ? anchor.y() : height - anchor.y()) - 2 * kMargin;
    // The minimum wins over the room, which can happen only on screens less than 312 high.
    geometry.maxHeight = std::clamp(room, kMinHeight, kMaxHeight);
    // On a screen narrower than the popup plus its margins this stays at kMargin, because
    // std::clamp needs its lower bound not to exceed its upper one.
    const int rightmost = std::max(kMargin, screen.width() - kWidth - kMargin);
    // Centred on the anchor, then pushed inside the margins: on a screen 1000 wide, x 100 gives
    // -60 and becomes 8, and x 950 gives 790 and becomes 672.
    geometry.left = std::clamp(anchor.x() - kWidth / 2, kMargin, rightmost);
    geometry.edge = geometry.above ? anchor.y() - kMargin : anchor.y() + kMargin;
    return geometry;
}

// The edge nearest the anchor stays fixed and the other one moves with the content. With edge 592
// above the anchor, a height of 200 gives top 392; a height of 500 is cut to maxHeight first.
QRect ReactorsPopupGeometry::rectFor(int height) const {
    const int shown = std::min(height, maxHeight);
    const int top = above ? edge - shown : edge;
    return QRect(left, top, kWidth, shown);
}

ReactorsBody::ReactorsBody(QList<MessageReactor> reactors, QWidget* parent)
    : QWidget(parent), reactors_(std::move(reactors)) {
    // Tallies per emoji in order of first appearance: 👍, ❤, 👍 becomes (👍, 2), (❤, 1).
    for (const MessageReactor& reactor : reactors_) {
        auto found = std::find_if(counts_.begin(), counts_.end(),
                                  [&](const auto& entry) { return entry.first == reactor.emoji; });
        if (found == counts_.end()) {
            counts_.append({reactor.emoji, 1});
        } else {
            ++found->second;
        }
    }
    // A stable sort keeps emoji with equal counts in order of first appearance. The chips are
    // created in this order and setFilter maps them back by index, so counts_ must not be
    // reordered afterwards.
    std::stable_sort(counts_.begin(), counts_.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);
    title_ = new QLabel(texts.conversationTexts().reactions_title() + QLatin1Char(' ') +
                            QString::number(reactors_.size()),
                        this);
    title_->setContentsMargins(16, 0, 16, 12);
    QFont titleFont = title_->font();
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    layout->addWidget(title_);

    // With a single emoji a filter would change nothing, so chips_ stays null and setFilter has to
    // check for that.
    if (counts_.size() >= 2) {
        // Many different emoji scroll sideways rather than widen the popup.
        auto* chipStrip = new QWidget(this);
        chips_ = new QHBoxLayout(chipStrip);
        chips_->setContentsMargins(16, 0, 16, 0);
        chips_->setSpacing(6);
        // The theme is judged by the window colour's lightness, and the result selects the
        // background of the checked chip.
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        const QString selectedBg =
            dark ? palette().color(QPalette::AlternateBase).name() : QStringLiteral("#DFE2FF");
        // An empty optional stands for the "All" chip. The click handler holds its own copy of the
        // emoji, since this lambda is gone once the constructor returns.
        auto addChip = [this, selectedBg](const QString& label, std::optional<QString> emoji) {
            auto* chip = new QPushButton(label, this);
            chip->setObjectName(QStringLiteral("reactorChip"));
            chip->setCheckable(true);
            // Compact pills: the application's button padding would cut the counts off.
            chip->setStyleSheet(
                QStringLiteral("QPushButton { padding: 5px 11px; border: none; font-size: 13px; "
                               "border-radius: 13px; background: transparent; } "
                               "QPushButton:checked { background: %1; }")
                    .arg(selectedBg));
            // 24 covers the 11 px padding on both sides, with 2 px to spare.
            chip->setMinimumWidth(chip->fontMetrics().horizontalAdvance(label) + 24);
            // filter_ is still empty here, so "All" starts out checked.
            chip->setChecked(filter_ == emoji);
            chip->setCursor(Qt::PointingHandCursor);
            // A checkable button flips itself on a click. setFilter then sets each chip from
            // filter_, so clicking the checked chip again leaves it checked.
            connect(chip, &QPushButton::clicked, this, [this, emoji] { setFilter(emoji); });
            chips_->addWidget(chip);
            chipLabels_.append(label);
        };
        // "All" must be added first, as setFilter treats index 0 as the chip without an emoji.
        addChip(texts.reactors_all() + QLatin1Char(' ') + QString::number(reactors_.size()),
                std::nullopt);
        for (const auto& [emoji, count] : counts_) {
            addChip(emoji + QLatin1Char(' ') + QString::number(count), emoji);
        }
        chips_->addStretch();
        auto* chipScroll = new QScrollArea(this);
        chipScroll->setObjectName(QStringLiteral("reactorChips"));
        chipScroll->setFrameShape(QFrame::NoFrame);
        chipScroll->setWidgetResizable(true);
        chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        chipScroll->setWidget(chipStrip);
        // Measured after the chips are in place, because the strip's size hint comes from them.
        chipScroll->setFixedHeight(chipStrip->sizeHint().height());
        chipScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                                 "{ background: transparent; }"));
        layout->addWidget(chipScroll);
    }
    layout->addSpacing(12);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    layout->addWidget(divider);

    auto* rowsHost = new QWidget(this);
    rows_ = new QVBoxLayout(rowsHost);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rowsHost);
    // The rows sit on the surface's own colour, in both themes.
    scroll->viewport()->setAutoFillBackground(false);
    rowsHost->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The rows take all the spare height, so when the surface reaches its maximum they scroll
    // while the title and chips stay in view.
    layout->addWidget(scroll, 1);
    rebuildRows();
}

QString ReactorsBody::title() const {
    return title_->text();
}

QStringList ReactorsBody::chipLabels() const {
    return chipLabels_;
}

// Also works without chips. An emoji that nobody used leaves no chip checked and no rows listed.
void ReactorsBody::setFilter(std::optional<QString> emoji) {
    filter_ = std::move(emoji);
    if (chips_) {
        for (int i = 0; i < chips_->count(); ++i) {
            // The trailing stretch has no widget and is skipped here. This also keeps counts_.at
            // in range: with two emoji the stretch sits at index 3, which would ask for entry 2 of
            // 2.
            if (auto* chip = qobject_cast<QPushButton*>(chips_->itemAt(i)->widget())) {
                const std::optional<QString> chipEmoji =
                    i == 0 ? std::nullopt : std::optional<QString>(counts_.at(i - 1).first);
                // setChecked does not emit clicked, so this cannot call setFilter again.
                chip->setChecked(chipEmoji == filter_);
            }
        }
    }
    rebuildRows();
}

// Computed from the data, not read from the labels. The filter and the fallback for an empty name
// must match those in rebuildRows.
QStringList ReactorsBody::shownNames() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QStringList names;
    for (const MessageReactor& reactor : reactors_) {
        if (!filter_ || reactor.emoji == *filter_) {
            names.append(reactor.name.isEmpty() ? texts.conversationTexts().unknown_member()
                                                : reactor.name);
        }
    }
    return names;
}

void ReactorsBody::rebuildRows() {
    // takeAt hands over the layout item but not its widget, so both are deleted. For the stretch
    // the widget is null, and deleting null does nothing.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ProviderContainer* container = currentSessionContainer();
    // Without a session container there is no cache, and the avatars below then get an empty image
    // string as well.
    const std::shared_ptr<ImageCache> cache =
        container ? container->read(imageCacheProvider) : nullptr;
    const QColor accent = appColors(this).accent;
    const QColor muted = palette().color(QPalette::PlaceholderText);
    for (const MessageReactor& reactor : reactors_) {
        if (filter_ && reactor.emoji != *filter_) {
            continue;
        }
        const QString name =
            reactor.name.isEmpty() ? texts.conversationTexts().unknown_member() : reactor.name;
        // Created without a parent; adding it to rows_ at the end of the loop makes rowsHost its
        // parent.
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("reactorRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 8, 16, 8);
        line->setSpacing(10);
        auto* avatar = new CommonCachedAvatar(
            cache, cache ? reactor.avatar.value_or(QString()) : QString(), 15, name, row);
        avatar->setBackgroundColor(senderAvatarColor(name));
        line->addWidget(avatar);
        auto* who = new QVBoxLayout();
        who->setSpacing(0);
        auto* nameLabel = new QLabel(name, row);
        nameLabel->setObjectName(QStringLiteral("reactorName"));
        // QLabel would otherwise detect markup in a name and render it as rich text.
        nameLabel->setTextFormat(Qt::PlainText);
        applyTextStyle(nameLabel, appTextTheme(nameLabel).bodyCompactMedium);
        nameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
        who->addWidget(nameLabel);
        if (reactor.isMe) {
            auto* you = new QLabel(texts.conversationTexts().reactor_you(), row);
            you->setObjectName(QStringLiteral("reactorYou"));
            applyTextStyle(you, appTextTheme(you).caption);
            you->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name()));
            who->addWidget(you);
        }
        line->addLayout(who, 1);
        auto* emoji = new QLabel(reactor.emoji, row);
        QFont emojiFont = emoji->font();
        emojiFont.setPixelSize(17);
        emoji->setFont(emojiFont);
        line->addWidget(emoji);
        rows_->addWidget(row);
    }
    // Keeps a short list at the top. The next rebuild removes this stretch with the rows, so it is
    // added anew each time.
    rows_->addStretch();
}

ReactorsSurface::ReactorsSurface(QList<MessageReactor> reactors, bool sheetForm, int maxHeight,
                                 QWidget* parent)
    : QWidget(parent), body_(new ReactorsBody(std::move(reactors), this)), sheetForm_(sheetForm) {
    setObjectName(QStringLiteral("reactorsSurface"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    setMaximumHeight(maxHeight);
    // The popup's width matches the one rectFor uses; a sheet's width is left to its host.
    if (!sheetForm) {
        setFixedWidth(ReactorsPopupGeometry::kWidth);
    }
}

void ReactorsSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box = rect();
    if (sheetForm_) {
        // Only the top corners are rounded: extend the rounded box below the bottom edge.
        path.addRoundedRect(box.adjusted(0, 0, 0, kReactorsCorner), kReactorsCorner,
                            kReactorsCorner);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        // The half-pixel inset centres the 1 px pen on whole pixels, so the outline is sharp and
        // not cut at the widget's edge.
        path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kReactorsCorner, kReactorsCorner);
    }
    painter.setClipRect(rect());
    painter.fillPath(path, palette().color(QPalette::Base));
    if (!sheetForm_) {
        painter.drawPath(path);
    }
}

QCoro::Task<void> showMessageReactors(QPoint anchor, QWidget* context,
                                      QList<MessageReactor> reactors) {
    if (reactors.isEmpty()) {
        co_return;
    }
    if (!ScreenSizeUtil::isDesktopSize(context)) {
        ModalSheetOptions options;
        // The surface paints its own rounded card, so the sheet behind it must not fill the
        // corners.
        options.backgroundColor = QColor(Qt::transparent);
        QCoro::Task<QVariant> sheet = AppSideSheet::modal(
            context,
            [reactors](QWidget* sheetWidget) -> QWidget* {
                return new ReactorsSurface(reactors, true, ReactorsPopupGeometry::kMaxHeight,
                                           sheetWidget);
            },
            options);
        co_await sheet;
        co_return;
    }
    Navigator* navigator = Navigator::of(context);
    // With no navigator to host the popup, the call completes as if it had been closed.
    if (!navigator) {
        co_return;
    }
    // The geometry is worked out against the navigator's size, so the global anchor is first
    // converted to its coordinates.
    const QPoint local = navigator->mapFromGlobal(anchor);
    const ReactorsPopupGeometry geometry =
        ReactorsPopupGeometry::forAnchor(navigator->size(), local);
    auto* surface = new ReactorsSurface(reactors, false, geometry.maxHeight);
    auto* route = new PlacedPopupRoute(
        surface,
        [geometry](const QRect& area, QSize preferred) {
            // rectFor counts from the origin, so the result is shifted to where the route's area
            // begins. The captured geometry is a copy and does not depend on this function's
            // locals.
            return geometry.rectFor(preferred.height()).translated(area.topLeft());
        },
        QStringLiteral("reactors"));
    route->setBarrierColor(QColor::fromRgba(kReactorsBarrier));
    route->setTransitionDuration(kReactorsFadeMs);
    Route* shown = navigator->push(route);
    QCoro::Task<QVariant> closing = shown->result();
    co_await closing;
}
