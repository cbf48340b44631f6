/*
 * Shows a legend of coloured dots with labels, either one per line or flowing over several lines.
 * rebuild() creates an entry widget per item and extra; the vertical form hands them to a
 * QVBoxLayout, while the wrapping form has no layout and positions them itself. There place() is
 * the single source of geometry: it moves the entries on a resize or rebuild, and just measures
 * for the size hints, so the reported height matches the real arrangement.
 */
#include "features/storage/presentation/widgets/storage_legend_chips.h"

#include "common_widget/elided_label.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kLegendDot = 10;
constexpr int kLegendEntryGap = 16;
constexpr int kLegendLineGap = 8;

// A 10 by 10 marker, round or with slightly rounded corners, that keeps the colour it was built
// with.
class StorageTypeDot : public QWidget {
public:
    StorageTypeDot(QColor color, bool square, QWidget* parent)
        : QWidget(parent), color_(std::move(color)), square_(square) {
        setFixedSize(kLegendDot, kLegendDot);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        if (square_) {
            painter.drawRoundedRect(QRectF(rect()), 2, 2);
        } else {
            painter.drawEllipse(QRectF(rect()));
        }
    }

private:
    QColor color_;
    bool square_;
};

} // namespace

StorageLegendChips::StorageLegendChips(QList<StorageTypeUsage> items, bool vertical,
                                       QList<StorageLegendExtra> extras, bool squareDots,
                                       QWidget* parent)
    : QWidget(parent), items_(std::move(items)), vertical_(vertical), extras_(std::move(extras)),
      squareDots_(squareDots) {
    setObjectName(QStringLiteral("storageLegendChips"));
    rebuild();
}

// Starts from nothing on each call, so pointers to earlier entries are invalid afterwards.
void StorageLegendChips::rebuild() {
    qDeleteAll(entries_);
    entries_.clear();
    // A widget refuses a new layout while it still has one, so the old column must go first. In
    // the wrapping form this is null and the delete does nothing.
    delete layout();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto addEntry = [&](const QColor& color, const QString& text) {
        auto* entry = new QWidget(this);
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new StorageTypeDot(color, squareDots_, entry));
        auto* label = new ElidedLabel(text, entry);
        label->setObjectName(QStringLiteral("storageLegendLabel"));
        applyTextStyle(label, appTextTheme(label).bodySmall);
        applyTextColor(label, AppTextColorRole::mutedText);
        row->addWidget(label, vertical_ ? 1 : 0);
        entries_.append(entry);
    };
    for (const StorageTypeUsage& item : items_) {
        addEntry(storageFileTypeColor(item.type), storageFileTypeLabel(texts, item.type));
    }
    for (const StorageLegendExtra& extra : extras_) {
        addEntry(extra.color, extra.label);
    }
    if (vertical_) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* entry : entries_) {
            // With no column spacing, these margins put 12 pixels between neighbouring entries.
            entry->setContentsMargins(0, 6, 0, 6);
            column->addWidget(entry, 0, Qt::AlignLeft);
        }
    } else {
        for (QWidget* entry : entries_) {
            // Children created under a parent that is already visible start hidden, which happens
            // when a language change rebuilds the legend.
            entry->show();
        }
        place(width(), true);
    }
    updateGeometry();
}

QStringList StorageLegendChips::entryLabels() const {
    QStringList labels;
    for (const QWidget* entry : entries_) {
        // Reads the full text, not the shortened one that a narrow legend may display.
        labels << entry->findChild<ElidedLabel*>()->fullText();
    }
    return labels;
}

int StorageLegendChips::place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget* entry : entries_) {
        const QSize hint = entry->sizeHint();
        // With width 200 and entries of 90, 80 and 70, the second starts at 106 and ends at 186;
        // the third would start at 202 and so moves to the next line. The test for x > 0 keeps an
        // entry wider than the legend from leaving an empty line above it.
        if (x > 0 && x + hint.width() > width) {
            x = 0;
            y += lineHeight + kLegendLineGap;
            lineHeight = 0;
        }
        // An entry wider than the legend is cut to its width, and at least 1 pixel remains when
        // the width is 0.
        const int w = std::min(hint.width(), std::max(width, 1));
        if (apply) {
            entry->setGeometry(x, y, w, hint.height());
        }
        x += w + kLegendEntryGap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}

int StorageLegendChips::heightForWidth(int width) const {
    return place(width, false);
}

QSize StorageLegendChips::sizeHint() const {
    if (vertical_) {
        return QWidget::sizeHint();
    }
    int w = 0;
    for (QWidget* entry : entries_) {
        w += entry->sizeHint().width() + kLegendEntryGap;
    }
    // The width is that of a single line without the trailing gap: two entries of 90 give 106 +
    // 106 - 16 = 196. An empty legend would give -16, hence the lower bound of 0.
    return QSize(std::max(0, w - kLegendEntryGap), place(std::max(width(), 1), false));
}

QSize StorageLegendChips::minimumSizeHint() const {
    if (vertical_) {
        return QWidget::minimumSizeHint();
    }
    // A minimum width of 0 lets the parent narrow the legend, so that entries wrap instead of
    // holding the window open.
    return QSize(0, place(std::max(width(), 1), false));
}

void StorageLegendChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!vertical_) {
        place(width(), true);
    }
}

void StorageLegendChips::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
