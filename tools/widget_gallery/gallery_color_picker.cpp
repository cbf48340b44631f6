/*
 * Builds one gallery page with two colour pickers side by side, each opened on a different stored
 * colour. The page function is handed over uncalled in the section list, and each picker gets its
 * caption from a small helper.
 */
#include "gallery_section.h"

#include "common_widget/color_picker/quill_color_picker_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The returned box owns the caption and the view once its layout has taken them in.
QWidget* labelled(const QString& caption, QWidget* view) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(label);
    column->addWidget(view);
    column->addStretch();
    return box;
}

QWidget* colorPickerPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);
    // The stored brand blue: the first swatch is marked.
    row->addWidget(labelled(QStringLiteral("Text colour, stored #FF1D2AA6"),
                            new QuillColorPickerView(QColor::fromRgba(0xFF1D2AA6), false)));
    // A colour no swatch holds: nothing is marked, the free picker shows it.
    row->addWidget(labelled(QStringLiteral("Highlight, a colour of the free picker"),
                            new QuillColorPickerView(QColor::fromRgba(0xFF7FD4A0), true)));
    // Takes the spare width, so both pickers stay together at the left.
    row->addStretch();
    return page;
}

} // namespace

QList<GallerySection> colorPickerGallerySections() {
    return {
        {QStringLiteral("color_picker"), QStringLiteral("Colour picker"), colorPickerPage},
    };
}
