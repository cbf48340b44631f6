/*
 * Shows one knowledge entry as a card with a header, a meta part and a scrolled part holding body,
 * attachments and footer. The constructor builds these from entry_; the build functions return
 * widgets and record the labels they make in member lists. The text getters read those lists, and
 * thumbnails() searches the child tree, so they reflect what was built rather than the entry.
 * Whether a close callback was passed decides the header, and the desktop flag decides how meta
 * and attachments are arranged. paintEvent draws the background beneath the children.
 */
#include "features/knowledge/presentation/widgets/knowledge_detail_panel.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/knowledge/presentation/widgets/knowledge_channel_badge.h"
#include "features/knowledge/presentation/widgets/knowledge_draft_chip.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/common/full_file_url.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kThumb = 64;
constexpr int kFileCardWidth = 220;
constexpr int kTile = 36;
const QString kPanelEditPermission = QStringLiteral("edit_core_knowledge");

QLabel* panelLabel(const QString& text, int pixels, QFont::Weight weight, const QColor& color,
                   QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTextScale::scaled(pixels));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

InkIconButton* headerAction(const QString& icon, const QString& tip, const QString& name,
                            std::function<void()> onTap, QWidget* parent) {
    auto* button = new InkIconButton(icon, tip, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIconSize(18);
    button->setFixedSize(30, 30);
    button->setThemeTinted(true);
    button->setOnTap(std::move(onTap));
    return button;
}

// A flowing row of fixed-size children for the thumbnails and the file cards.
class WrapRow : public QWidget {
public:
    WrapRow(int spacing, QWidget* parent) : QWidget(parent), spacing_(spacing) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Children keep the order they are added in. Nothing is positioned here: that happens in
    // resizeEvent, so children are added before the row gets its size.
    void add(QWidget* child) {
        child->setParent(this);
        children_.append(child);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {kFileCardWidth, place(kFileCardWidth, false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Walks the children left to right, breaks to a new line when the next one does not fit, and
    // returns the total height. With move false it only measures, so heightForWidth and
    // resizeEvent share one calculation and the reserved height matches the positions. Four
    // 64-pixel thumbnails with spacing 8 in a width of 220 start at x 0, 72 and 144; the fourth
    // would end at 280, so it goes to y 72 and the result is 136. Without children the result is
    // 0.
    int place(int width, bool move) const {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* child : children_) {
            QSize size = child->sizeHint();
            // Equal minimum and maximum mean a fixed size, which wins over the size hint. File
            // cards fix only their width, so their height still comes from the hint.
            if (child->minimumWidth() == child->maximumWidth()) {
                size.setWidth(child->maximumWidth());
            }
            if (child->minimumHeight() == child->maximumHeight()) {
                size.setHeight(child->maximumHeight());
            }
            // A child wider than the row is narrowed to it; the 10000 keeps the height practically
            // unlimited.
            size = size.boundedTo(QSize(width, 10000));
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + spacing_;
                rowHeight = 0;
            }
            if (move) {
                child->setGeometry(x, y, size.width(), size.height());
            }
            x += size.width() + spacing_;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight;
    }

    int spacing_;
    QList<QWidget*> children_;
};

// The picture of a saved attachment, always fetched from the server.
QWidget* thumbnail(ProviderContainer& container, const UploadedFile& file, int size,
                   QList<CommonCachedImage*>& shown, QWidget* parent) {
    // Without an address a file type icon is used. It gets neither the object name nor a place in
    // shown, so thumbnails() and thumbnailCount leave it out.
    const QString address = knowledgeThumbnailAddress(file);
    if (address.isEmpty()) {
        return new CommonSvg(FileExtensionIconUtil::iconFor(file.fileName.value_or(file.filePath)),
                             size, size, QColor(), parent);
    }
    auto* image = new CommonCachedImage(container, address, parent);
    image->setObjectName(QStringLiteral("knowledgeAttachmentThumbnail"));
    image->setWidth(size);
    image->setHeight(size);
    image->setFixedSize(size, size);
    image->setFit(CommonSvgFit::cover);
    image->setBorderRadius(CornerRadii::all(6));
    shown.append(image);
    return image;
}

} // namespace

// The unit stays at 1024 bytes with one decimal, whatever the size: 1536 gives "1.5 KB" and
// 5242880 gives "5120.0 KB". A missing size reads "0.0 KB", the same as an empty file.
QString knowledgeAttachmentSizeText(const std::optional<qint64>& bytes) {
    const double kilobytes = bytes ? double(*bytes) / 1024.0 : 0.0;
    return QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB");
}

QString knowledgeThumbnailAddress(const UploadedFile& file) {
    // The first address that is set wins, in the order thumbnail, upload, file path. value_or
    // moves on only for an unset optional, so a set but empty string is used as it is.
    const QString stored = file.thumbnailUrl.value_or(file.uploadUrl.value_or(file.filePath));
    return resolveFullFileUrl(stored);
}

// Passing onClose selects the variant with a larger title and a close button as the only action;
// onEdit and onPreview are then unused. The body reads entry_, since entry has been moved from.
// The container is kept by reference and must outlive the panel.
KnowledgeDetailPanel::KnowledgeDetailPanel(ProviderContainer& container, Knowledge entry,
                                           std::function<void()> onEdit,
                                           std::function<void()> onPreview,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), container_(container), entry_(std::move(entry)) {
    setObjectName(QStringLiteral("knowledgeDetailPanel"));
    // The parent, when there is one, answers for theme, texts and screen size. The desktop flag is
    // read once here and passed on, so meta and attachments get the same arrangement.
    const QWidget* context = parent ? parent : this;
    const AppThemeData& theme = ThemeController::themeOf(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = panelLabel(entry_.title.value_or(QString()), onClose ? 22 : 16, QFont::Bold,
                        theme.colorScheme.onSurface, this);
    title_->setObjectName(QStringLiteral("knowledgeDetailTitle"));
    title_->setWordWrap(true);
    header->addWidget(title_, 1);
    if (onClose) {
        close_ = headerAction(QStringLiteral("assets/svgs/recording_expand.svg"), texts.close(),
                              QStringLiteral("knowledgeDetailClose"), std::move(onClose), this);
        header->addWidget(close_, 0, Qt::AlignTop);
    } else {
        // The button is offered only on the user's own entry, and the permission is looked up only
        // then. The look-up happens once, while the panel is built.
        if (entry_.isMine && container_.read(hasPermissionProvider(kPanelEditPermission))) {
            edit_ = headerAction(QStringLiteral("assets/svgs/edit.svg"), texts.edit_item(),
                                 QStringLiteral("knowledgeDetailEdit"), std::move(onEdit), this);
            header->addWidget(edit_, 0, Qt::AlignTop);
        }
        if (onPreview) {
            preview_ =
                headerAction(QStringLiteral("assets/svgs/recording_collapse.svg"),
                             texts.knowledgeTexts().knowledge_preview(),
                             QStringLiteral("knowledgeDetailPreview"), std::move(onPreview), this);
            header->addWidget(preview_, 0, Qt::AlignTop);
        }
    }
    column->addLayout(header);
    column->addWidget(buildMeta(desktop));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;border:none;")
                            .arg(theme.colorScheme.outlineVariant().name(QColor::HexArgb)));
    column->addWidget(line);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("knowledgeDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The panel paints its own card; the scrolled part stays see-through over it.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    auto* content = new QVBoxLayout(inner);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    DeltaContentOptions options;
    options.content = entry_.content;
    body_ = new DeltaContent(&container_, options, inner);
    body_->setObjectName(QStringLiteral("knowledgeDetailBody"));
    content->addWidget(body_);
    // An entry without attachments gets no block at all, so buildAttachments can add its desktop
    // heading without checking. The block is made as a child of the panel and then moved under the
    // scrolled widget.
    if (!entry_.attachments.isEmpty()) {
        attachments_ = buildAttachments(desktop);
        attachments_->setParent(inner);
        content->addWidget(attachments_);
    }
    QWidget* footer = buildFooter();
    footer->setParent(inner);
    content->addWidget(footer);
    content->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
}

// On desktop everything sits on one line: badge, draft chip, then time and author joined by a bar.
// Otherwise time and chip share the first line, author and badge the second. Hence this adds one
// label to metaLabels_ in the first case and two in the second.
QWidget* KnowledgeDetailPanel::buildMeta(bool desktop) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const KnowledgeTexts& texts = AppLocalizations::orEnglish(this).knowledgeTexts();
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    const QString time = UtilDateTimeParser::formatDateWithAmPm(entry_.createdAt.toLocalTime());
    const QString author = texts.knowledge_created_by() + QLatin1Char(' ') + entry_.authorName;
    const bool draft = entry_.status == KnowledgeStatus::draft;
    auto* meta = new QWidget(this);
    meta->setObjectName(QStringLiteral("knowledgeDetailMeta"));
    const auto small = [&](const QString& text) {
        auto* label = new ElidedLabel(text, meta);
        QFont font = label->font();
        font.setPixelSize(AppTextScale::scaled(12));
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, muted);
        label->setPalette(palette);
        metaLabels_.append(label);
        return label;
    };
    if (desktop) {
        auto* row = new QHBoxLayout(meta);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new KnowledgeChannelBadge(entry_.channel, 14, muted, meta));
        if (draft) {
            draftChip_ = new KnowledgeDraftChip(meta);
            row->addWidget(draftChip_);
        }
        row->addWidget(small(time + QStringLiteral(" | ") + author), 1);
        return meta;
    }
    auto* rows = new QVBoxLayout(meta);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(small(time));
    if (draft) {
        draftChip_ = new KnowledgeDraftChip(meta);
        first->addWidget(draftChip_);
    }
    first->addStretch(1);
    rows->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(small(author), 1);
    second->addWidget(new KnowledgeChannelBadge(entry_.channel, 14, muted, meta));
    rows->addLayout(second);
    return meta;
}

// Desktop shows a heading, pictures as bare thumbnails and files as cards of fixed width, both in
// wrapping rows. Otherwise each attachment is a full-width card, pictures first. Size labels come
// only from cards: two pictures and three files add three labels to sizeLabels_ on desktop and
// five otherwise.
QWidget* KnowledgeDetailPanel::buildAttachments(bool desktop) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("knowledgeDetailAttachments"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QList<CommonCachedImage*> shown;
    // Taps do nothing: the cards only show what is attached.
    const auto fileCard = [&](const UploadedFile& file, bool image, int width) {
        auto* card = new QFrame(block);
        card->setObjectName(QStringLiteral("knowledgeAttachmentCard"));
        card->setFrameShape(QFrame::StyledPanel);
        // The selector uses the card's own object name, so the border is not repeated on the
        // labels inside. The name and the selector must change together.
        card->setStyleSheet(QStringLiteral("#knowledgeAttachmentCard{border:1px solid %1;"
                                           "border-radius:8px;}")
                                .arg(theme.colorScheme.outlineVariant().name(QColor::HexArgb)));
        if (width > 0) {
            card->setFixedWidth(width);
        }
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        // Falls back to the last part of the path: "docs/plan.pdf" shows as "plan.pdf", and a path
        // without a slash is shown whole.
        const QString name = file.fileName.value_or(file.filePath.section(u'/', -1));
        if (image) {
            row->addWidget(thumbnail(container_, file, kTile, shown, card));
        } else {
            row->addWidget(
                new CommonSvg(FileExtensionIconUtil::iconFor(name), kTile, kTile, QColor(), card));
        }
        // From here to the end of the lambda this layout hides the outer texts, so translated
        // strings are out of reach by that name.
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* nameLabel = new ElidedLabel(name, card);
        QPalette palette = nameLabel->palette();
        palette.setColor(QPalette::WindowText, ink);
        nameLabel->setPalette(palette);
        texts->addWidget(nameLabel);
        QLabel* size =
            panelLabel(knowledgeAttachmentSizeText(file.fileSize), 11, QFont::Normal, muted, card);
        size->setObjectName(QStringLiteral("knowledgeAttachmentSize"));
        sizeLabels_.append(size);
        texts->addWidget(size);
        row->addLayout(texts, 1);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/file_download_icon.svg"), 18, 18,
                                     muted, card));
        return card;
    };
    const QList<UploadedFile> images = entry_.imageAttachments();
    const QList<UploadedFile> files = entry_.fileAttachments();
    if (desktop) {
        column->addWidget(panelLabel(texts.knowledgeTexts().knowledge_attachments(), 14,
                                     QFont::DemiBold, ink, block));
        if (!images.isEmpty()) {
            auto* row = new WrapRow(8, block);
            for (const UploadedFile& file : images) {
                row->add(thumbnail(container_, file, kThumb, shown, row));
            }
            column->addWidget(row);
        }
        if (!files.isEmpty()) {
            auto* row = new WrapRow(8, block);
            for (const UploadedFile& file : files) {
                row->add(fileCard(file, false, kFileCardWidth));
            }
            column->addWidget(row);
        }
    } else {
        for (const UploadedFile& file : images) {
            column->addWidget(fileCard(file, true, 0));
        }
        for (const UploadedFile& file : files) {
            column->addWidget(fileCard(file, false, 0));
        }
    }
    // Counts the pictures that got an image widget, not the attachments: a picture shown as an
    // icon is missing here.
    block->setProperty("thumbnailCount", int(shown.size()));
    return block;
}

// Lines appear in the order author, role, company, and footer_ keeps the same order. The author
// line is added in any case; the other two are left out when they have no text.
QWidget* KnowledgeDetailPanel::buildFooter() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("knowledgeDetailAuthor"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(2);
    const auto add = [&](const QString& text, int pixels, QFont::Weight weight,
                         const QColor& color) {
        QLabel* label = panelLabel(text, pixels, weight, color, footer);
        footer_.append(label);
        column->addWidget(label);
    };
    add(entry_.authorName, 14, QFont::DemiBold, theme.colorScheme.onSurface);
    // The provider gives the role of the current user, so it describes the author only when the
    // entry is the user's own.
    if (entry_.isMine) {
        const QString role = container_.read(currentRoleNameProvider);
        if (!role.isEmpty()) {
            add(role, 12, QFont::Normal, theme.colorScheme.onSurfaceVariant());
        }
    }
    const std::optional<Company> company = container_.read(currentCompanyProvider);
    if (company && company->name && !company->name->isEmpty()) {
        add(*company->name, 12, QFont::Normal, theme.colorScheme.onSurfaceVariant());
    }
    return footer;
}

// Uses the full text, so the result does not depend on how much of a label fits. On desktop it is
// one line, "time | author"; otherwise time and author are on separate lines.
QString KnowledgeDetailPanel::metaText() const {
    QStringList parts;
    for (const ElidedLabel* label : metaLabels_) {
        parts.append(label->fullText());
    }
    return parts.join(QLatin1Char('\n'));
}

// The search covers all levels below the panel, since the images sit deep inside the scroll area.
// It depends on the object name set in thumbnail(), and gives an empty list when there are no
// images.
QList<CommonCachedImage*> KnowledgeDetailPanel::thumbnails() const {
    return findChildren<CommonCachedImage*>(QStringLiteral("knowledgeAttachmentThumbnail"));
}

QStringList KnowledgeDetailPanel::attachmentSizes() const {
    QStringList sizes;
    for (const QLabel* label : sizeLabels_) {
        sizes.append(label->text());
    }
    return sizes;
}

QStringList KnowledgeDetailPanel::footerLines() const {
    QStringList lines;
    for (const QLabel* label : footer_) {
        lines.append(label->text());
    }
    return lines;
}

void KnowledgeDetailPanel::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1-pixel border on the outermost pixels; on the bare edge
    // half of it would be clipped. At width 200 the path runs from 0.5 to 199.5 and the stroke
    // covers 0 to 200.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, theme.colorScheme.surfaceContainerLowest());
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    painter.drawPath(path);
}
