#pragma once

#include "features/signature/domain/entities/signature.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

#include <memory>

class ProviderContainer;
class SignaturePreview;

// The template list's rows: one per template, its name as the display text (what screen
// readers read as a "list item").
class SignatureListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { signatureIdRole = Qt::UserRole + 1, selectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setSignatures(const QList<Signature>& signatures);
    void setSelectedId(const QString& id);
    const QList<Signature>& signatures() const { return signatures_; }
    const Signature* signatureAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Signature> signatures_;
    QString selectedId_;
};

// One template drawn as a card: its name on one line (cut with an ellipsis) over a framed
// box holding its preview. A selected card has a 1.5-pixel accent border, others a 1-pixel
// divider-coloured one. Painted into the list's rows; each row keeps its laid-out preview
// until its body or the width changes.
class SignatureCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int outerMargin = 6;
    static constexpr int padding = 12;
    static constexpr int nameHeight = 20;
    static constexpr int gap = 8;
    static constexpr int boxPadding = 10;

    SignatureCard(ProviderContainer& container, QWidget* view);
    ~SignatureCard() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The preview of a template body, built once per body.
    SignaturePreview* previewFor(const QString& id, const QString& content) const;

signals:
    // An image of a row arrived: its height may differ.
    void rowChanged();

private:
    ProviderContainer& container_;
    QWidget* view_;
    mutable QHash<QString, std::shared_ptr<SignaturePreview>> previews_;
};
