/*
 * Serves the templates as a flat list model and paints each row as a card with the name above a
 * boxed preview of the body. The delegate keeps one off-screen preview widget per template id;
 * sizeHint asks it for its height and paint has it draw, so both work from the same content. A
 * preview whose content changes reports it through rowChanged. Both methods add up the same
 * margins, so a change to the layout in one needs the same change in the other.
 */
#include "features/signature/presentation/widgets/signature_card.h"

#include "features/signature/presentation/widgets/signature_preview.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

void SignatureListModel::setSignatures(const QList<Signature>& signatures) {
    // A model reset makes views drop their selection and current row, so an equal list is not
    // worth one.
    if (signatures == signatures_) {
        return;
    }
    beginResetModel();
    signatures_ = signatures;
    endResetModel();
}

void SignatureListModel::setSelectedId(const QString& id) {
    if (id == selectedId_) {
        return;
    }
    selectedId_ = id;
    // Reports the whole range for this one role, which covers both the row that loses the mark and
    // the one that gains it. An empty list has no valid index to report.
    if (!signatures_.isEmpty()) {
        emit dataChanged(index(0), index(int(signatures_.size()) - 1), {selectedRole});
    }
}

const Signature* SignatureListModel::signatureAt(int row) const {
    // The pointer leads into the model's own list and holds only until the next setSignatures().
    return row >= 0 && row < signatures_.size() ? &signatures_[row] : nullptr;
}

int SignatureListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(signatures_.size());
}

QVariant SignatureListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, which finds no signature and gives an empty value.
    const Signature* signature = signatureAt(index.row());
    if (!signature) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return signature->name;
    case signatureIdRole:
        return signature->id;
    case selectedRole:
        return signature->id == selectedId_;
    default:
        return {};
    }
}

SignatureCard::SignatureCard(ProviderContainer& container, QWidget* view)
    : QStyledItemDelegate(view), container_(container), view_(view) {
}

SignatureCard::~SignatureCard() = default;

SignaturePreview* SignatureCard::previewFor(const QString& id, const QString& content) const {
    // The lookup adds an empty slot for a new id, which is then filled; a known id keeps its
    // widget and just receives the current content. The map keeps ownership, so callers borrow the
    // pointer.
    std::shared_ptr<SignaturePreview>& preview = previews_[id];
    if (!preview) {
        preview = std::make_shared<SignaturePreview>(container_, content);
        // The widget is drawn into the cards and must never open a window of its own.
        preview->setAttribute(Qt::WA_DontShowOnScreen);
        preview->setPalette(view_->palette());
        connect(preview.get(), &SignaturePreview::contentChanged, this, &SignatureCard::rowChanged);
    } else {
        preview->setContent(content);
    }
    return preview.get();
}

// The index has to belong directly to a SignatureListModel and name an existing row: the model is
// cast without a check, so a proxy model cannot stand in between.
QSize SignatureCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A view may ask for the size before it has laid out the row; its own width stands in then.
    const int width = option.rect.width() > 0 ? option.rect.width() : view_->width();
    const int inner = std::max(1, width - 2 * (outerMargin + padding + boxPadding));
    SignaturePreview* preview = previewFor(
        index.data(SignatureListModel::signatureIdRole).toString(),
        static_cast<const SignatureListModel*>(index.model())->signatureAt(index.row())->content);
    // The minimum keeps a visible box for an empty body.
    const int body = std::max(16, preview->contentHeightFor(inner));
    return QSize(width, 2 * outerMargin + 2 * padding + nameHeight + gap + 2 * boxPadding + body);
}

void SignatureCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const auto* model = static_cast<const SignatureListModel*>(index.model());
    const Signature* signature = model->signatureAt(index.row());
    if (!signature) {
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(view_);
    const bool selected = index.data(SignatureListModel::selectedRole).toBool();
    // The view passes one painter from row to row, so the clip and translation set below must be
    // undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card =
        QRectF(option.rect).adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    const qreal border = selected ? 1.5 : 1.0;
    painter->setPen(QPen(selected ? theme.colorScheme.primary : theme.dividerColor, border));
    painter->setBrush(theme.colorScheme.surface);
    // A pen is centred on its path, so insetting by half its width, 0.75 for the selected 1.5,
    // keeps the whole stroke inside the card.
    painter->drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), 10,
                             10);
    const QRectF inner = card.adjusted(padding, padding, -padding, -padding);
    painter->setPen(theme.colorScheme.onSurface);
    // Set before the name is shortened, because fontMetrics() measures with the painter's current
    // font.
    painter->setFont(AppTheme::font(theme, appTextTheme(view_).bodyMediumSemiBold));
    const QRectF nameRect(inner.left(), inner.top(), inner.width(), nameHeight);
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(signature->name, Qt::ElideRight, int(nameRect.width())));
    const QRectF box(inner.left(), nameRect.bottom() + gap, inner.width(),
                     inner.bottom() - nameRect.bottom() - gap);
    painter->setPen(QPen(theme.dividerColor, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    SignaturePreview* preview = previewFor(signature->id, signature->content);
    const int previewWidth = std::max(1, int(box.width()) - 2 * boxPadding);
    // Set before the translation, while coordinates are still those of the card; the 1 pixel inset
    // keeps a long body from drawing over the box's outline.
    painter->setClipRect(box.adjusted(1, 1, -1, -1));
    painter->translate(box.left() + boxPadding, box.top() + boxPadding);
    preview->paintAt(*painter, previewWidth);
    painter->restore();
}
