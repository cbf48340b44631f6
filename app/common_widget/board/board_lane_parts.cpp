/*
 * Provides the pieces of a board column: a header with dot, title and count badge, a placeholder
 * for an empty lane, and the box that stacks header and body and handles drags. Header and box
 * place their children by hand in resizeEvent(), and their paint code relies on the same
 * measurements. For a drag, the box reads an id from the MIME data, asks the subclass through
 * acceptsId() and remembers the answer in dropHover_; a drop asks again and then hands the id to
 * takeId().
 */
#include "common_widget/board/board_lane_parts.h"

#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>

// ---- header

BoardLaneHeader::BoardLaneHeader(QColor colour,
                                 std::function<QString(const AppLocalizations&)> title,
                                 BoardLaneHeaderLook look, QWidget* parent)
    : QWidget(parent), colour_(colour), titleOf_(std::move(title)), look_(look),
      title_(new ElidedLabel({}, this)) {
    setObjectName(QStringLiteral("boardLaneHeader"));
    setFixedHeight(look_.height);
    retranslate();
}

void BoardLaneHeader::setCount(std::optional<qint64> count) {
    if (count == count_) {
        return;
    }
    count_ = count;
    // The badge's width limits the title's room, so the title is placed again. The handler does
    // not read its argument, which is why null is allowed here.
    resizeEvent(nullptr);
    update();
}

QString BoardLaneHeader::title() const {
    return title_->fullText();
}

QSize BoardLaneHeader::sizeHint() const {
    return {260, look_.height};
}

int BoardLaneHeader::badgeWidth() const {
    if (!count_) {
        return 0;
    }
    const QFontMetrics metrics(AppTheme::font(ThemeController::themeOf(this), look_.badge));
    // Six pixels of padding on each side of the digits, but never narrower than high: with a badge
    // height of 20, digits 7 wide give a round 20, digits 14 wide give a 26-wide pill.
    return std::max(look_.badgeHeight, metrics.horizontalAdvance(QString::number(*count_)) + 12);
}

// Sets font, palette and text together but no geometry; after a change the caller must run
// resizeEvent(), since the title's width may differ.
void BoardLaneHeader::retranslate() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setFont(AppTheme::font(theme, look_.title));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
    title_->setPalette(palette);
    title_->setFullText(titleOf_ ? titleOf_(AppLocalizations::orEnglish(this)) : QString());
}

void BoardLaneHeader::resizeEvent(QResizeEvent*) {
    const int left = look_.dot + 8;
    const int badge = badgeWidth();
    // At width 260 with a dot of 8 and a badge of 20, the title may take 260 - 16 - 28 = 216.
    // Without a count, nothing is held back for the badge.
    const int room = std::max(0, width() - left - (badge > 0 ? badge + 8 : 0));
    // The title is no wider than its text needs, so the badge follows the text rather than sitting
    // at the far edge.
    title_->setGeometry(left, 0, std::min(room, title_->sizeHint().width()), height());
}

void BoardLaneHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawEllipse(QRectF(0, (height() - look_.dot) / 2.0, look_.dot, look_.dot));
    if (count_) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        const int badge = badgeWidth();
        // QRect::right() is the last pixel inside, so + 9 leaves a gap of 8: a title at 16 with
        // width 100 has right() 115, and the badge starts at 124. This matches the 8 reserved in
        // resizeEvent().
        const QRectF box(title_->geometry().right() + 9, (height() - look_.badgeHeight) / 2.0,
                         badge, look_.badgeHeight);
        painter.setBrush(look_.colouredBadge ? colour_
                                             : theme.colorScheme.surfaceContainerHighest());
        painter.drawRoundedRect(box, look_.badgeHeight / 2.0, look_.badgeHeight / 2.0);
        painter.setPen(look_.colouredBadge ? QColor(Qt::white) : theme.colorScheme.onSurface);
        painter.setFont(AppTheme::font(theme, look_.badge));
        painter.drawText(box, Qt::AlignCenter, QString::number(*count_));
    }
}

void BoardLaneHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        // Text or font may have changed, so the order matters: first the new title, then its
        // geometry, then the repaint that places the badge after it.
        retranslate();
        resizeEvent(nullptr);
        update();
    }
}

// ---- empty lane

BoardEmptyLane::BoardEmptyLane(QColor colour, AppTextStyle text, QWidget* parent)
    : QWidget(parent), colour_(colour), style_(text) {
    setObjectName(QStringLiteral("boardEmptyLane"));
    // The words are painted rather than held in a label, so the accessible name is set by hand.
    // "this->" is needed because the parameter hides the method.
    setAccessibleName(this->text());
}

QString BoardEmptyLane::text() const {
    return AppLocalizations::orEnglish(this).no_data_here();
}

void BoardEmptyLane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline off the widget's very edge.
    DottedBorderPainter::paintOutline(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                      colour_, 1, 8, 4, 4);
    painter.setPen(colour_);
    painter.setFont(AppTheme::font(ThemeController::themeOf(this), style_));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void BoardEmptyLane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(text());
        update();
    }
}

// ---- lane box

BoardLaneBox::BoardLaneBox(BoardLaneHeader* header, QByteArray mimeType, BoardLaneBoxLook look,
                           QWidget* parent)
    : QWidget(parent), header_(header), body_(new AsyncValueWidget(this)),
      mimeType_(std::move(mimeType)), look_(look) {
    // The box becomes the header's owner. The header must not be null, as layout and painting read
    // its height.
    header_->setParent(this);
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
}

bool BoardLaneBox::dropId(const QString& id) {
    // The highlight goes first, so it is cleared for refused and accepted records alike. Nothing
    // of the box is touched after takeId().
    setDropHover(false);
    if (!acceptsId(id)) {
        return false;
    }
    takeId(id);
    return true;
}

std::optional<QString> BoardLaneBox::draggedId(const QMimeData* mime) const {
    const QString type = QString::fromLatin1(mimeType_);
    // Missing data or another format gives no id. An empty payload of the right type still gives
    // an empty id, which acceptsId() has to judge.
    if (!mime || !mime->hasFormat(type)) {
        return std::nullopt;
    }
    return QString::fromUtf8(mime->data(type));
}

void BoardLaneBox::setDropHover(bool hover) {
    if (hover != dropHover_) {
        dropHover_ = hover;
        update();
    }
}

void BoardLaneBox::dragEnterEvent(QDragEnterEvent* event) {
    const std::optional<QString> id = draggedId(event->mimeData());
    if (id && acceptsId(*id)) {
        setDropHover(true);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void BoardLaneBox::dragMoveEvent(QDragMoveEvent* event) {
    // Reuses the answer from dragEnterEvent() instead of asking acceptsId() on each mouse move.
    if (dropHover_) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void BoardLaneBox::dragLeaveEvent(QDragLeaveEvent*) {
    setDropHover(false);
}

void BoardLaneBox::dropEvent(QDropEvent* event) {
    const std::optional<QString> id = draggedId(event->mimeData());
    if (id && dropId(*id)) {
        event->acceptProposedAction();
    } else {
        // Qt sends no leave event after a drop, so the highlight must be cleared here when no id
        // could be read and dropId() did not run.
        setDropHover(false);
        event->ignore();
    }
}

void BoardLaneBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box takes the body's place below the header; the body stays inside its padding.
    const int top = header_->height() + look_.headerGap;
    header_->setGeometry(0, 0, width(), header_->height());
    body_->setGeometry(look_.padding, top + look_.padding, std::max(0, width() - 2 * look_.padding),
                       std::max(0, height() - top - 2 * look_.padding));
}

void BoardLaneBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const int top = header_->height() + look_.headerGap;
    const qreal half = look_.border / 2;
    // Half the border width is taken off each side so that the stroke stays inside the widget.
    // This applies without a hover too, so the box keeps its size when the border appears.
    const QRectF box = QRectF(0, top, width(), height() - top).adjusted(half, half, -half, -half);
    // wash() and ink() are pure virtual, so they are called at paint time and must not be called
    // from this class's constructor.
    painter.setBrush(wash(theme));
    painter.setPen(dropHover_ ? QPen(ink(theme), look_.border) : QPen(Qt::NoPen));
    painter.drawRoundedRect(box, look_.radius, look_.radius);
}
