#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "shared/theme/text_look.h"
#include "utils/common/sender_avatar_color.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kReceiptHeight = 18;
constexpr qreal kAvatarRadius = 9;

// The avatar's place in the row: a fixed box that, unlike a spacer, takes the row's spacing.
class AvatarSlot final : public QLayoutItem {
public:
    explicit AvatarSlot(QSize size) : size_(size) {}
    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return size_; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { rect_ = rect; }
    QRect geometry() const override { return rect_; }

private:
    QSize size_;
    QRect rect_;
};

} // namespace

SeenByReceipt::SeenByReceipt(ProviderContainer& container, const SeenBy* first, int others,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("seenByAvatars"));
    setFixedHeight(kReceiptHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(2);
    if (!first) {
        return;
    }
    avatar_ = std::make_unique<CommonCachedAvatar>(container, first->profile.value_or(QString()),
                                                   kAvatarRadius, first->name);
    avatar_->setObjectName(QStringLiteral("seenByAvatar"));
    avatar_->setBackgroundColor(senderAvatarColor(first->name));
    avatar_->resize(avatar_->sizeHint());
    connect(avatar_.get(), &CommonCachedAvatar::pictureChanged, this,
            [this] { update(avatarRect()); });
    row_->addItem(new AvatarSlot(avatar_->sizeHint()));
    if (others > 0) {
        count_ = QStringLiteral("+ %1").arg(others);
        makeCount();
    }
}

SeenByReceipt::~SeenByReceipt() = default;

QString SeenByReceipt::countText() const {
    return count_;
}

QRect SeenByReceipt::avatarRect() const {
    return avatar_ && row_->count() > 0 ? row_->itemAt(0)->geometry() : QRect();
}

QList<const BubbleBoxText*> SeenByReceipt::texts() const {
    return countItem_ ? QList<const BubbleBoxText*>{countItem_} : QList<const BubbleBoxText*>{};
}

void SeenByReceipt::makeCount() {
    QFont font = withTextStyle(this->font(), appTextTheme(this).micro);
    auto* made = new BubbleBoxText(QStringLiteral("seenByMore"), count_, font, logicalDpiY(),
                                   palette().color(QPalette::WindowText));
    if (countItem_) {
        delete row_->takeAt(row_->indexOf(countItem_));
    }
    countItem_ = made;
    row_->addItem(made);
    row_->invalidate();
    updateGeometry();
}

void SeenByReceipt::changeEvent(QEvent* event) {
    // The count is drawn, not a control: it takes a new font or colour from here.
    if (countItem_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)) {
        makeCount();
        update();
    }
    QWidget::changeEvent(event);
}

void SeenByReceipt::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect avatarArea = avatarRect();
    if (avatar_ && event->rect().intersects(avatarArea)) {
        // As a child avatar would be painted: at its place, clipped to it, with a painter
        // as begun on it.
        painter.save();
        painter.translate(avatarArea.topLeft());
        painter.setClipRect(QRect(QPoint(), avatarArea.size()), Qt::IntersectClip);
        painter.setFont(avatar_->font());
        painter.setPen(QPen(palette().brush(QPalette::WindowText), 1));
        painter.setBackground(palette().brush(QPalette::Window));
        painter.setBrush(Qt::NoBrush);
        avatar_->paint(painter);
        painter.restore();
    }
    if (countItem_ && event->rect().intersects(countItem_->geometry())) {
        countItem_->paint(painter);
    }
}
