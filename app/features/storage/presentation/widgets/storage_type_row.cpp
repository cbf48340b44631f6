/*
 * Lays out one row with an optional control, a tinted icon, a label that takes the spare width and
 * a formatted size. The usage is fixed at construction; a language change replaces only the label
 * text.
 */
#include "features/storage/presentation/widgets/storage_type_row.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_file_size_formatter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

StorageTypeRow::StorageTypeRow(StorageTypeUsage usage, QWidget* checkbox, QWidget* parent)
    : QWidget(parent), usage_(usage), checkbox_(checkbox), label_(new ElidedLabel(QString(), this)),
      size_(new QLabel(this)) {
    setObjectName(QStringLiteral("storageTypeRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 7, 0, 7);
    row->setSpacing(0);
    if (checkbox_) {
        // The row becomes the parent of the control passed in and so deletes it along with itself;
        // the caller must not delete it afterwards.
        checkbox_->setParent(this);
        row->addWidget(checkbox_);
        row->addSpacing(8);
    }
    row->addWidget(new CommonSvg(storageFileTypeIcon(usage_.type), 18, 18,
                                 storageFileTypeColor(usage_.type), this));
    row->addSpacing(10);
    QFont font = withTextStyle(label_->font(), appTextTheme(label_).bodyCompact);
    label_->setFont(font);
    row->addWidget(label_, 1);
    row->addSpacing(8);
    // The label already holds its own copy of the font, so the heavier weight reaches only the
    // size.
    font.setWeight(QFont::DemiBold);
    size_->setFont(font);
    size_->setObjectName(QStringLiteral("storageTypeSize"));
    size_->setText(UtilFileSizeFormatter::format(usage_.bytes));
    row->addWidget(size_);
    // The label was created empty; this first call fills it through the same path that a language
    // change uses later.
    retranslate();
}

QString StorageTypeRow::labelText() const {
    return label_->fullText();
}

QString StorageTypeRow::sizeText() const {
    return size_->text();
}

void StorageTypeRow::retranslate() {
    label_->setFullText(storageFileTypeLabel(AppLocalizations::orEnglish(this), usage_.type));
}

void StorageTypeRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
