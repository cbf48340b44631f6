/*
 * Draws audio cards as a grid of tiles inside one widget and turns mouse, keyboard and
 * accessibility actions into play and remove calls. tileRect places a tile by its index, and
 * playRect and removeRect derive from it, so painting, hit testing and spinners share one
 * geometry. The three kinds of input end in activate, which checks the card and calls onPlay_ or
 * onRemove_. setCards replaces the content, keeps focused_ inside the list and puts real spinner
 * widgets over busy tiles.
 */
#include "features/api_integration/presentation/widgets/pbx_audio_grid_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kPbxTilePadding = 10;
constexpr int kPbxPlaySide = 24;
constexpr int kPbxRemoveSide = 12;

// A card without a known format takes the brand accent; a format other than wav takes the mp3
// colour.
QColor pbxFormatColor(const std::optional<PbxAudioFormat>& format, const QWidget* context) {
    if (!format) {
        return brandAccent(context);
    }
    return QColor::fromRgba(*format == PbxAudioFormat::wav ? PbxAudioGridView::kWavColor
                                                           : PbxAudioGridView::kMp3Color);
}

// One tile on screen, as a list item named by its title.
class PbxAudioTileAccessible final : public ActionablePaintedItemAccessible {
public:
    // The slot is an index, not a card: after setCards the same object describes whatever card now
    // stands at that position.
    PbxAudioTileAccessible(PbxAudioGridView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    QStringList actionNames() const override {
        if (!isValid()) {
            return {};
        }
        QStringList names{view_->actionName(PbxAudioGridView::Hit::play)};
        const PbxAudioCard& card = view_->cards().at(slot_);
        // The same condition as in activate, so remove is not offered where it would do nothing.
        if (card.canRemove && !card.removing) {
            names.append(view_->actionName(PbxAudioGridView::Hit::remove));
        }
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The action arrives as its translated name, so it is matched against the current texts.
        // Play is compared first, and an unknown name does nothing.
        for (PbxAudioGridView::Hit hit :
             {PbxAudioGridView::Hit::play, PbxAudioGridView::Hit::remove}) {
            if (view_->actionName(hit) == name) {
                view_->activate(slot_, hit);
                return;
            }
        }
    }

    // False once the view is destroyed, as the QPointer is then null, or once the list has shrunk
    // to slot_ cards or fewer. The methods that read a card ask this first, since at() needs a
    // valid index.
    bool isValid() const override { return view_ && slot_ < view_->cards().size(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const PbxAudioCard& card = view_->cards().at(slot_);
        if (kind == QAccessible::Name) {
            return card.title;
        }
        return kind == QAccessible::Description ? card.subtitle.value_or(QString()) : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(view_->tileRect(slot_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        // view_ is tested first, because after the view is gone the later calls would go through a
        // null pointer.
        state.invisible = !view_ || !view_->isVisible() || hostHidden();
        state.focusable = true;
        // The grid takes keyboard focus as one widget, so a tile is focused only when the grid has
        // focus and focused_ names its slot.
        state.focused = isValid() && view_->hasFocus() && view_->focusedIndex() == slot_;
        return state;
    }

private:
    QPointer<PbxAudioGridView> view_;
    int slot_;
};

} // namespace

PbxAudioGridView::PbxAudioGridView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbxAudioGrid"));
    // The static initialiser runs once per process, so further grids do not install the factory
    // again.
    static const bool accessible = [] {
        QAccessible::installFactory(paintedRowsFactory<PbxAudioGridView, PbxAudioTileAccessible>);
        return true;
    }();
    Q_UNUSED(accessible);
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not follow a plain hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask heightForWidth only when the policy says so; the height depends on how many
    // columns fit the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PbxAudioGridView::setCards(QList<PbxAudioCard> cards) {
    // Equal cards end here, which spares a repaint when an update changes nothing for this grid.
    if (cards == cards_) {
        return;
    }
    const bool countChanged = cards.size() != cards_.size();
    cards_ = std::move(cards);
    // The inner max keeps the upper bound at 0 for an empty list, as clamp needs a bound not below
    // the lower one. With focus on 4 and three cards left, the focus moves to 2.
    focused_ = std::clamp(focused_, 0, std::max(0, int(cards_.size()) - 1));
    // The height depends on the number of cards and the width alone, so a mere progress change
    // does not trigger a new layout.
    if (countChanged) {
        updateGeometry();
    }
    placeSpinners();
    update();
}

int PbxAudioGridView::heightForWidth(int width) const {
    // Without this an empty grid would have zero rows and minus one gap, a negative height.
    if (cards_.isEmpty()) {
        return 0;
    }
    const int cols = columnsFor(width);
    // Rounds up: five cards in two columns give (5 + 1) / 2 = 3 rows, with two gaps between them.
    const int rows = (int(cards_.size()) + cols - 1) / cols;
    return rows * kTileHeight + (rows - 1) * kGap;
}

QSize PbxAudioGridView::sizeHint() const {
    // The width may still be 0 before the first layout, so at least 1 is passed on.
    return {kTwoColumnsFrom, heightForWidth(std::max(width(), 1))};
}

QSize PbxAudioGridView::minimumSizeHint() const {
    return {0, heightForWidth(std::max(width(), 1))};
}

QRect PbxAudioGridView::tileRect(int index) const {
    const int cols = columns();
    // The gaps are taken off before the division. A remainder stays unused at the right edge: 401
    // pixels left for two columns make tiles of 200.
    const int tileWidth = (width() - (cols - 1) * kGap) / cols;
    // Tiles fill row by row: in two columns index 3 is row 1, column 1.
    const int row = index / cols;
    const int col = index % cols;
    return {col * (tileWidth + kGap), row * (kTileHeight + kGap), tileWidth, kTileHeight};
}

QRect PbxAudioGridView::playRect(int index) const {
    const QRect tile = tileRect(index);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. A tile from 0 with
    // width 200 has right() 199, so the button starts at 200 - 10 - 24 = 166 and ends at 189.
    return {tile.right() + 1 - kPbxTilePadding - kPbxPlaySide, tile.bottom() + 1 - 6 - kPbxPlaySide,
            kPbxPlaySide, kPbxPlaySide};
}

QRect PbxAudioGridView::removeRect(int index) const {
    const QRect play = playRect(index);
    const QRect tile = tileRect(index);
    // Centres the cross above the play button. For a button from 166 to 189 center() rounds down
    // to 177, so the cross starts at 177 + 1 - 6 = 172 and ends at 183, six pixels in on both
    // sides.
    return {play.center().x() + 1 - kPbxRemoveSide / 2, tile.top() + 6, kPbxRemoveSide,
            kPbxRemoveSide};
}

std::pair<int, PbxAudioGridView::Hit> PbxAudioGridView::hitAt(const QPoint& point) const {
    for (int i = 0; i < cards_.size(); ++i) {
        // The tile is tested first, so the slack around a button does not reach into the gap or a
        // neighbouring tile.
        if (!tileRect(i).contains(point)) {
            continue;
        }
        // The small targets get a few pixels of slack around them.
        if (playRect(i).adjusted(-3, -3, 3, 3).contains(point)) {
            return {i, Hit::play};
        }
        if (removeRect(i).adjusted(-6, -6, 6, 6).contains(point)) {
            return {i, Hit::remove};
        }
        return {i, Hit::none};
    }
    // Index -1 stands for the gaps and empty cells, while a hit of none with a real index is the
    // tile's own area.
    return {-1, Hit::none};
}

void PbxAudioGridView::activate(int index, Hit hit) {
    // Callers may pass on -1 from hitAt or a focus index in an empty list, so the range is checked
    // here.
    if (index < 0 || index >= cards_.size()) {
        return;
    }
    // A copy: the handlers change the state, which replaces the cards.
    const PbxAudioCard card = cards_.at(index);
    if (hit == Hit::play && onPlay_) {
        onPlay_(card);
    } else if (hit == Hit::remove && card.canRemove && !card.removing && onRemove_) {
        onRemove_(card);
    }
}

QString PbxAudioGridView::actionName(Hit hit) const {
    // Looked up at each call, so the names follow the current language; the accessible tile uses
    // them both as labels and to recognise an action.
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    return hit == Hit::play     ? texts.pbx_play()
           : hit == Hit::remove ? texts.pbx_remove()
                                : QString();
}

void PbxAudioGridView::placeSpinners() {
    // Only busy tiles carry a spinner widget; the rest is painted.
    QString busy = QString::number(width());
    for (int i = 0; i < cards_.size(); ++i) {
        if (cards_.at(i).loading || cards_.at(i).removing) {
            busy += QStringLiteral(";%1%2%3")
                        .arg(i)
                        .arg(cards_.at(i).loading ? 'l' : '-')
                        .arg(cards_.at(i).removing ? 'r' : '-');
        }
    }
    // Progress is not part of the key, so the frequent updates of a playing card keep the spinners
    // instead of restarting their animation.
    if (busy == spinnersFor_) {
        return;
    }
    spinnersFor_ = busy;
    for (const QPointer<AppLoadingIndicator>& spinner : std::as_const(spinners_)) {
        // The QPointer turns null if a spinner was destroyed elsewhere, and deleting null does
        // nothing.
        delete spinner.data();
    }
    spinners_.clear();
    const AppThemeData& theme = ThemeController::themeOf(this);
    for (int i = 0; i < cards_.size(); ++i) {
        const PbxAudioCard& card = cards_.at(i);
        if (card.loading) {
            auto* spinner = new AppLoadingIndicator(kPbxPlaySide - 12, 1.5, Qt::white, this);
            spinner->setObjectName(QStringLiteral("pbxPlaySpinner"));
            // Six pixels off each side of the 24 pixel button leave 12, the size given to the
            // spinner. It is white because it lies on the accent disc.
            spinner->setGeometry(playRect(i).adjusted(6, 6, -6, -6));
            spinner->show();
            spinners_.append(spinner);
        }
        if (card.removing) {
            auto* spinner =
                new AppLoadingIndicator(kPbxRemoveSide, 1.5, theme.colorScheme.error, this);
            spinner->setObjectName(QStringLiteral("pbxRemoveSpinner"));
            spinner->setGeometry(removeRect(i));
            spinner->show();
            spinners_.append(spinner);
        }
    }
}

void PbxAudioGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides columns and tile sizes, so spinner widgets must be moved along with the
    // painted tiles.
    placeSpinners();
}

void PbxAudioGridView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < cards_.size(); ++i) {
        paintTile(painter, i);
    }
}

void PbxAudioGridView::paintTile(QPainter& painter, int index) const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const PbxAudioCard& card = cards_.at(index);
    const QRect tile = tileRect(index);
    const QColor accent = brandAccent(this);
    painter.setPen(QPen(hasFocus() && focused_ == index ? accent : theme.dividerColor, 1));
    painter.setBrush(theme.colorScheme.surface);
    // The half pixel inset puts the one pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter.drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    // The format badge: the note, and under it the format's tag.
    const QColor formatColor = pbxFormatColor(card.format, this);
    const int badgeLeft = tile.left() + kPbxTilePadding;
    int badgeWidth = 20;
    if (card.format) {
        QFont tagFont = AppTheme::font(theme, AppTextStyle{6, 700, 1.0});
        // The pixel size set here replaces the size from the style, so the tag follows the text
        // scale from a base of 7.
        tagFont.setPixelSize(AppTextScale::scaled(7));
        const QString tag = PbxAudioFormats::nameOf(*card.format).toUpper();
        const QFontMetrics metrics(tagFont);
        const int tagWidth = metrics.horizontalAdvance(tag) + 6;
        // The badge is as wide as the wider of note and tag, and the narrower one is centred. A
        // tag of 26 moves the note by 3; a tag of 16 leaves the badge at 20 and moves the tag by
        // 2.
        badgeWidth = std::max(20, tagWidth);
        // Note, a gap of 2 and the tag are centred as one block, so the tag starts 22 below the
        // top.
        const int top = tile.center().y() - (20 + 2 + metrics.height()) / 2;
        CommonSvg::paint(painter, QRectF(badgeLeft + (badgeWidth - 20) / 2.0, top, 20, 20),
                         QStringLiteral("assets/svgs/music_note.svg"), formatColor);
        const QRectF tagRect(badgeLeft + (badgeWidth - tagWidth) / 2.0, top + 22, tagWidth,
                             metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(formatColor);
        painter.drawRoundedRect(tagRect, 2, 2);
        painter.setFont(tagFont);
        painter.setPen(Qt::white);
        painter.drawText(tagRect, Qt::AlignCenter, tag);
    } else {
        CommonSvg::paint(painter, QRectF(badgeLeft, tile.center().y() - 10, 20, 20),
                         QStringLiteral("assets/svgs/music_note.svg"), formatColor);
    }

    // Title, then the progress bar while playing, else the subtitle.
    const QRect play = playRect(index);
    // The text starts after the actual badge width, so a wide format tag pushes the title to the
    // right instead of running under it.
    const int textLeft = badgeLeft + badgeWidth + 6;
    const int textRight = play.left() - 8;
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{16, 400, 1.2});
    const QFont subtitleFont = AppTheme::font(theme, AppTextStyle{11, 400, 1.2});
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    // A playing card without progress still shows its subtitle.
    const bool showProgress = card.playing && card.progress;
    const int below = showProgress ? 4 : card.subtitle ? subtitleMetrics.height() : 0;
    // The gap of 2 counts only when something stands below the title. With a title line of 20 and
    // a subtitle of 14 the block is 36 high; the title alone stays centred at 20.
    const int blockHeight = titleMetrics.height() + (below > 0 ? 2 + below : 0);
    int y = tile.center().y() - blockHeight / 2;
    painter.setFont(titleFont);
    painter.setPen(theme.colorScheme.onSurface);
    // On a very narrow tile the badge and the button can leave less than nothing, which must not
    // become a negative width.
    const int textWidth = std::max(0, textRight - textLeft);
    painter.drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(card.title, Qt::ElideRight, textWidth));
    y += titleMetrics.height() + 2;
    if (showProgress) {
        const QRectF track(textLeft, y, textWidth, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.dividerColor);
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(accent);
        // A progress of 0.25 on a track of 120 fills 30; the clamp keeps the fill inside the
        // track.
        painter.drawRoundedRect(QRectF(track.left(), track.top(),
                                       track.width() * std::clamp(*card.progress, 0.0, 1.0), 4),
                                2, 2);
    } else if (card.subtitle) {
        painter.setFont(subtitleFont);
        painter.setPen(theme.hintColor);
        painter.drawText(QRect(textLeft, y, textWidth, subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         subtitleMetrics.elidedText(*card.subtitle, Qt::ElideRight, textWidth));
    }

    // Remove: a cross in the error colour with an action, else in the disabled colour.
    if (!card.removing) {
        CommonSvg::paint(painter, QRectF(removeRect(index)),
                         QStringLiteral("assets/svgs/cross_icon.svg"),
                         card.canRemove ? theme.colorScheme.error : theme.disabledColor);
    }
    // Play: an accent disc with a white play or pause mark (the spinner while loading).
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(play));
    if (!card.loading) {
        CommonSvg::paint(painter, QRectF(play).adjusted(4, 4, -4, -4),
                         card.playing ? QStringLiteral("assets/svgs/pause_solid_icon.svg")
                                      : QStringLiteral("assets/svgs/play_solid_icon.svg"),
                         Qt::white);
    }
}

void PbxAudioGridView::mouseMoveEvent(QMouseEvent* event) {
    const auto [index, hit] = hitAt(event->position().toPoint());
    // Follows the rule of activate, so the hand appears over a cross only when the card can be
    // removed. The index is tested first, as at() must not get -1.
    const bool clickable =
        index >= 0 && (hit == Hit::play || (hit == Hit::remove && cards_.at(index).canRemove &&
                                            !cards_.at(index).removing));
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void PbxAudioGridView::leaveEvent(QEvent* event) {
    unsetCursor();
    QWidget::leaveEvent(event);
}

void PbxAudioGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const auto [index, hit] = hitAt(event->position().toPoint());
        // A click anywhere on a tile moves the focus there, even when it hits neither button; a
        // click into a gap leaves it.
        if (index >= 0) {
            focused_ = index;
            update();
        }
        // Comes after the focus change because the handler may replace the cards, and then index
        // could name another card.
        activate(index, hit);
    }
    QWidget::mouseReleaseEvent(event);
}

void PbxAudioGridView::keyPressEvent(QKeyEvent* event) {
    // An empty grid has nothing to move or play, so the key is left to the default handling.
    if (cards_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int cols = columns();
    int next = focused_;
    switch (event->key()) {
    case Qt::Key_Left:
        // Left and right step through the list, not the row: from the first tile of a row, left
        // goes to the last tile of the row above.
        next = focused_ - 1;
        break;
    case Qt::Key_Right:
        next = focused_ + 1;
        break;
    case Qt::Key_Up:
        next = focused_ - cols;
        break;
    case Qt::Key_Down:
        // Keeps the column by moving one full row.
        next = focused_ + cols;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Acts on the focused tile; activate checks that the index is still in range.
        activate(focused_, Hit::play);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        activate(focused_, Hit::remove);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The focus does not wrap. With five cards in two columns, down from 3 gives 5, which is out
    // of range, so the focus stays on 3.
    if (next >= 0 && next < cards_.size()) {
        focused_ = next;
        update();
    }
}
