/*
 * Feeds a list view with meeting minutes and paints them. setState turns each new state into row
 * signals: inserts when the old minutes are a prefix of the new ones, a reset otherwise, with an
 * optional footer row behind the minutes. The delegate measures cards in sizeHint, caching heights
 * by minute id for one width, and paints them from pixmaps kept in QPixmapCache. Whoever uses the
 * two together must call clearHeights when texts under the same ids may have changed. A left press
 * starts a ripple animation, whose progress paint reads from the delegate's fields.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_model.h"

#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_card.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractItemView>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

MeetingMinuteListModel::MeetingMinuteListModel(QObject* parent) : QAbstractListModel(parent) {
}

void MeetingMinuteListModel::setState(const MeetingMinuteListState& state,
                                      const std::optional<QString>& selectedId) {
    const bool footer = state.isLoadingMore || state.loadMoreError.has_value();
    // True when the footer comes, goes, or swaps its look: going from loading (no error) to failed
    // (an error) keeps a footer but counts as changed, so the row is removed and inserted again
    // with its new height.
    const bool footerLookChanged =
        footer != footer_ || (footer && state.loadMoreError != loadMoreError_);
    // The footer goes first, so that the minutes' rows below are plain to compare.
    if (footer_ && (!footer || footerLookChanged)) {
        beginRemoveRows({}, minutes_.size(), minutes_.size());
        footer_ = false;
        endRemoveRows();
    }
    const QList<MeetingMinute>& next = state.minutes;
    // The size test must come first, as std::equal with one end iterator reads as many elements
    // from next as minutes_ has. An empty list is a prefix of anything, so a first page arrives as
    // inserted rows.
    const bool appended = next.size() >= minutes_.size() &&
                          std::equal(minutes_.cbegin(), minutes_.cend(), next.cbegin());
    if (!appended) {
        beginResetModel();
        minutes_ = next;
        selectedId_ = selectedId;
        endResetModel();
    } else {
        if (next.size() > minutes_.size()) {
            // Growing from 20 to 50 minutes inserts rows 20 to 49; a footer that stayed moves down
            // behind them.
            beginInsertRows({}, minutes_.size(), next.size() - 1);
            minutes_ = next;
            endInsertRows();
        }
        if (selectedId != selectedId_) {
            selectedId_ = selectedId;
            if (!minutes_.isEmpty()) {
                emit dataChanged(index(0), index(minutes_.size() - 1), {SelectedRole});
            }
        }
    }
    // Stored before the footer row is inserted, because the view may ask sizeHint for that row,
    // and the height there depends on loadMoreError().
    loadMoreError_ = state.loadMoreError;
    if (footer && !footer_) {
        beginInsertRows({}, minutes_.size(), minutes_.size());
        footer_ = true;
        endInsertRows();
    }
    if (footerLookChanged) {
        // Sent last, when the rows and the error are settled, so a listener can place a widget on
        // the footer row.
        emit footerChanged();
    }
}

int MeetingMinuteListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children. With 20 minutes and a footer the count is 21,
    // and the footer is row 20.
    return parent.isValid() ? 0 : minutes_.size() + (footer_ ? 1 : 0);
}

const MeetingMinute* MeetingMinuteListModel::minuteAt(int row) const {
    return row >= 0 && row < minutes_.size() ? &minutes_[row] : nullptr;
}

QVariant MeetingMinuteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const MeetingMinute* minute = minuteAt(index.row());
    switch (role) {
    case FooterRole:
        return minute == nullptr;
    case SelectedRole:
        return minute != nullptr && selectedId_ == minute->id;
    case MinuteIdRole:
        return minute ? QVariant(minute->id) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return minute ? QVariant(minute->title) : QVariant();
    default:
        return {};
    }
}

MeetingMinuteListDelegate::MeetingMinuteListDelegate(QObject* parent)
    : QStyledItemDelegate(parent), ripple_(new QVariantAnimation(this)) {
    ripple_->setStartValue(0.0);
    ripple_->setEndValue(1.0);
    ripple_->setDuration(350);
    ripple_->setEasingCurve(QEasingCurve::OutCubic);
    connect(ripple_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        rippleProgress_ = value.toReal();
        if (rippleView_ && rippleIndex_.isValid()) {
            rippleView_->viewport()->update(rippleView_->visualRect(rippleIndex_));
        }
    });
    connect(ripple_, &QVariantAnimation::finished, this, [this] {
        // The index is cleared before the repaint is asked for, so the card is drawn without ink.
        const QPersistentModelIndex done = rippleIndex_;
        rippleIndex_ = QPersistentModelIndex();
        if (rippleView_ && done.isValid()) {
            rippleView_->viewport()->update(rippleView_->visualRect(done));
        }
    });
}

int MeetingMinuteListDelegate::footerHeight(bool failed) {
    return failed ? 76 : 48;
}

void MeetingMinuteListDelegate::clearHeights() {
    heights_.clear();
}

QSize MeetingMinuteListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const auto* model = qobject_cast<const MeetingMinuteListModel*>(index.model());
    // The view asks with rectangles of several widths (none at all for its first row); a
    // card always takes the viewport's width inside the list's spacing.
    const auto* view = qobject_cast<const QListView*>(option.widget);
    // A viewport 414 wide with a spacing of 2 gives cards of 410.
    const int width = view ? view->viewport()->width() - 2 * view->spacing() : option.rect.width();
    if (!model) {
        return {width, 0};
    }
    const MeetingMinute* minute = model->minuteAt(index.row());
    if (!minute) {
        return {width, footerHeight(model->loadMoreError().has_value())};
    }
    // The cache serves one width at a time: after a resize the first request empties it and the
    // cards are measured again.
    if (width != heightsWidth_) {
        heights_.clear();
        heightsWidth_ = width;
    }
    auto found = heights_.constFind(minute->id);
    if (found != heights_.constEnd()) {
        return {width, *found};
    }
    const int height =
        MeetingMinuteCard::heightFor(*minute, width, AppLocalizations::orEnglish(option.widget));
    heights_.insert(minute->id, height);
    return {width, height};
}

void MeetingMinuteListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const auto* model = qobject_cast<const MeetingMinuteListModel*>(index.model());
    const MeetingMinute* minute = model ? model->minuteAt(index.row()) : nullptr;
    if (!minute) {
        return;
    }
    ++painted_;
    const bool selected = index.data(MeetingMinuteListModel::SelectedRole).toBool();
    const AppThemeData& theme = ThemeController::themeOf(option.widget);
    painter->save();
    // The dimming sits on the painter, not in the cached pixmap, so one pixmap serves both
    // settings and the key needs no part for it.
    if (dimUnselected_ && !selected) {
        painter->setOpacity(0.7);
    }
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const AppLocalizations& texts = AppLocalizations::orEnglish(option.widget);
    // A card is drawn once per look and copied while the list scrolls.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Whatever changes a card's look has to be in the key, or an old picture would be drawn. The
    // flags are packed into bits: a transcript and a recording without a summary give 1 + 4 = 5.
    const QString key =
        QStringLiteral("mmcard|") + minute->id + QLatin1Char('|') +
        QString::number(qHash(minute->title) ^ qHash(minute->location) ^
                        qHash(minute->meetingAt.toMSecsSinceEpoch()) ^
                        qHash(qint64(minute->recordingDuration.count()))) +
        QLatin1Char('|') +
        QString::number(int(minute->hasTranscript) | int(minute->hasSummary) << 1 |
                        int(minute->hasRecording) << 2) +
        QLatin1Char('|') + QString::number(option.rect.width()) + QLatin1Char('x') +
        QString::number(option.rect.height()) + QLatin1Char('|') +
        QString::number(int(selected) | int(hovered) << 1 | int(theme.isDark()) << 2) +
        QLatin1Char('|') + QString::number(theme.colorScheme.surface.rgba(), 16) +
        QLatin1Char('|') + texts.localeName() + QLatin1Char('|') + QString::number(dpr);
    QPixmap card;
    if (!QPixmapCache::find(key, &card)) {
        // Sized in device pixels: 400 by 100 at a ratio of 1.5 needs 600 by 150.
        card = QPixmap(option.rect.size() * dpr);
        card.setDevicePixelRatio(dpr);
        card.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the pixmap goes into the cache and is
            // drawn.
            QPainter cardPainter(&card);
            MeetingMinuteCard::paint(cardPainter, QRect(QPoint(0, 0), option.rect.size()), *minute,
                                     selected, hovered, theme, texts);
        }
        QPixmapCache::insert(key, card);
    }
    painter->drawPixmap(option.rect.topLeft(), card);
    // The keyboard's place in the list, while the list has the focus.
    if (showFocus_ && option.state.testFlag(QStyle::State_HasFocus) && option.widget &&
        option.widget->hasFocus()) {
        // Undoes the dimming, so that the ring is equally strong on each card.
        painter->setOpacity(1.0);
        painter->setRenderHint(QPainter::Antialiasing);
        QColor ring = appColors(theme).brandText;
        ring.setAlphaF(0.6);
        painter->setPen(QPen(ring, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1),
                                 MeetingMinuteCard::radius, MeetingMinuteCard::radius);
    }
    if (rippleIndex_.isValid() && rippleIndex_ == index) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(option.rect), MeetingMinuteCard::radius,
                            MeetingMinuteCard::radius);
        painter->setClipPath(clip);
        painter->setRenderHint(QPainter::Antialiasing);
        // The diagonal is the farthest any press point can be from a corner, so the full circle
        // covers the card: 400 by 90 gives 410. The ink fades from 0.12 to 0.048 meanwhile.
        const qreal reach = std::hypot(option.rect.width(), option.rect.height());
        QColor ink = appColors(theme).brandText;
        ink.setAlphaF(0.12 * (1.0 - rippleProgress_ * 0.6));
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawEllipse(QPointF(option.rect.topLeft() + rippleCentre_),
                             reach * rippleProgress_, reach * rippleProgress_);
    }
    painter->restore();
}

bool MeetingMinuteListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option,
                                            const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonPress && index.isValid() &&
        !index.data(MeetingMinuteListModel::FooterRole).toBool()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            rippleView_ = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
            // Kept as a persistent index, so the ripple stays on its card if rows move while it
            // runs.
            rippleIndex_ = index;
            rippleCentre_ = press->position().toPoint() - option.rect.topLeft();
            rippleProgress_ = 0;
            // start() does nothing on a running animation, so it is stopped first; stopping
            // part-way does not emit finished, and the new index is not cleared.
            ripple_->stop();
            ripple_->start();
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
