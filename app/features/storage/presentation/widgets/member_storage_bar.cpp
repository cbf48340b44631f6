/*
 * Shows one member's usage as a rounded track with a coloured fill and the formatted sizes beside
 * it. The constructor moves the usage into member_, and both the painted track and the text are
 * derived from that one copy. On each paint the track takes its length from the static fillWidth
 * and its colour from memberStorageBarColor. The text is formatted once, during construction.
 */
#include "features/storage/presentation/widgets/member_storage_bar.h"

#include "features/storage/presentation/utils/storage_labels.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_file_size_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

QColor memberStorageBarColor(double usedFraction) {
    if (usedFraction >= 0.7) {
        return QColor::fromRgba(0xFFF44336);
    }
    // The higher threshold has been ruled out by now, so the order of the tests matters: 0.55
    // lands here, while exactly 0.7 has already returned red.
    if (usedFraction >= 0.4) {
        return QColor::fromRgba(0xFFFF9800);
    }
    return QColor::fromRgba(0xFF10B981);
}

class MemberStorageBar::Track : public QWidget {
public:
    Track(const MemberStorageUsage& member, QWidget* parent) : QWidget(parent), member_(member) {
        setFixedHeight(kTrackHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(storageTrackColor(this));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        const double fill = MemberStorageBar::fillWidth(member_, width());
        if (fill > 0) {
            painter.setBrush(memberStorageBarColor(member_.usedFraction()));
            painter.drawRoundedRect(QRectF(0, 0, fill, height()), 3, 3);
        }
    }

private:
    // A reference to the bar's own member_, not a copy, so it must not be bound to a temporary.
    const MemberStorageUsage& member_;
};

// member_ has to stay declared before track_ and text_, because the track binds to it and
// sizeText() reads it while the members are being initialised.
MemberStorageBar::MemberStorageBar(MemberStorageUsage member, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), track_(new Track(member_, this)),
      text_(new QLabel(sizeText(), this)) {
    setObjectName(QStringLiteral("memberStorageBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(track_, 1, Qt::AlignVCenter);
    applyTextStyle(text_, appTextTheme(text_).caption);
    applyTextColor(text_, AppTextColorRole::mutedText);
    row->addWidget(text_);
}

double MemberStorageBar::fillWidth(const MemberStorageUsage& member, double trackWidth) {
    if (member.usedBytes < 1) {
        return 0;
    }
    const double width = member.usedFraction() * trackWidth;
    // On a track 200 wide a fraction of 0.5 gives 100, while 0.01 gives 2 and is raised to 6. A
    // track only 4 wide caps the nub at 4.
    if (width < kTrackHeight) {
        return std::min<double>(kTrackHeight, trackWidth);
    }
    return width;
}

double MemberStorageBar::fillWidth() const {
    return fillWidth(member_, track_->width());
}

QString MemberStorageBar::sizeText() const {
    return UtilFileSizeFormatter::format(member_.usedBytes) + QStringLiteral(" / ") +
           UtilFileSizeFormatter::format(member_.quotaBytes);
}
