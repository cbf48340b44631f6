/*
 * Paints a contact's initials on a tinted circle and, when the linked account has a profile
 * picture, lays an image widget over them. The initials are worked out once at construction and
 * painted each time, so what the user sees depends on whether the image widget is visible. That
 * visibility follows the image's own change signal.
 */
#include "features/contact_book/presentation/offered/contact_avatar.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/contact_book/domain/entities/contact.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>
#include <QStringList>

ContactAvatar::ContactAvatar(ProviderContainer& container, const Contact& contact, qreal size,
                             qreal letterSize, QWidget* parent)
    : QWidget(parent), size_(size), letterSize_(letterSize),
      initials_(initialsOf(contact.displayName())) {
    setFixedSize(int(size), int(size));
    const QString profile =
        contact.account ? contact.account->profile.value_or(QString()) : QString();
    if (!profile.isEmpty()) {
        auto* picture =
            new CommonCachedAvatar(container, profile, size / 2, contact.displayName(), this);
        // Set once is enough, because the avatar's size is fixed above.
        picture->setGeometry(rect());
        // The tinted initials painted beneath show while the photo loads and when it fails.
        const auto follow = [picture] { picture->setVisible(!picture->showsFallback()); };
        connect(picture, &CommonCachedAvatar::pictureChanged, this, follow);
        // Applies the current state at once; the signal covers only later changes.
        follow();
        picture_ = picture;
    }
}

// Words that don't begin with a letter or digit are skipped and don't use up a place: "anna (b)
// maria carter" gives "AM". A name that is blank or has no usable word gives "?".
QString ContactAvatar::initialsOf(const QString& name) {
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (const QString& word : words) {
        if (initials.size() >= 2) {
            break;
        }
        if (word.at(0).isLetterOrNumber()) {
            initials.append(word.at(0).toUpper());
        }
    }
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

bool ContactAvatar::showsPhoto() const {
    return picture_ && !picture_->showsFallback();
}

QSize ContactAvatar::sizeHint() const {
    return QSize(int(size_), int(size_));
}

void ContactAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.brandTintBg);
    painter.drawEllipse(QRectF(0, 0, size_, size_));
    QFont font = this->font();
    font.setPixelSize(int(letterSize_));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colors.accent);
    painter.drawText(QRectF(0, 0, size_, size_), Qt::AlignCenter, initials_);
}
