/*
 * Shows storage users as a table on desktop widths, as a column of cards on narrower ones, or as a
 * notice when the list is empty. rebuild() picks one of the three and replaces the whole content;
 * it runs at construction, on theme and language changes and when a resize crosses the desktop
 * limit. Texts and colours are read while building, which is why those changes need a new build.
 * Both layouts offer the same three row actions and call the same callbacks.
 */
#include "features/storage/presentation/widgets/top_storage_users_table.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "common_widget/views/no_data_widget.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "features/storage/presentation/widgets/member_storage_bar.h"
#include "features/storage/presentation/widgets/storage_action_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/common/string_utils.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTopUsersActionsWidth = 132;

struct StorageRowAction {
    const char* icon;
    QRgb background;
    QRgb iconColor;
};

// The order is view, manage, delete. Callbacks and tooltips are matched to these entries by index
// in both the table and the cards, so a reordering or a new entry has to be made in all of those
// lists. Colours are ARGB with full alpha.
constexpr StorageRowAction kStorageRowActions[] = {
    {"assets/svgs/search.svg", 0xFFEBF5FF, 0xFF2196F3},
    {"assets/svgs/storage_manage_icon.svg", 0xFFEBEDFF, 0xFF1D2AA6},
    {"assets/svgs/trash_icon.svg", 0xFFFFDEDF, 0xFFF44336},
};

void paintTopUserAvatar(QPainter& painter, const QRectF& box, const QString& name) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(senderAvatarColor(name));
    painter.drawEllipse(box);
    painter.setFont(withTextStyle(painter.font(), appTextTheme().bodySmallSemiBold));
    // The pen has to be set again here: the circle was drawn with NoPen, which would leave the
    // initials invisible.
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, nameInitials(name));
    painter.restore();
}

QLabel* topUserText(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    return label;
}

} // namespace

// The layout and desktop_ must be in place before the first rebuild(), which adds its content to
// the one and chooses the view by the other.
TopStorageUsersTable::TopStorageUsersTable(ProviderContainer& container,
                                           QList<MemberStorageUsage> members, bool isSearching,
                                           MemberAction onView, MemberAction onManage,
                                           MemberAction onDelete, QWidget* parent)
    : QWidget(parent), container_(container), members_(std::move(members)),
      isSearching_(isSearching), onView_(std::move(onView)), onManage_(std::move(onManage)),
      onDelete_(std::move(onDelete)) {
    setObjectName(QStringLiteral("topStorageUsersTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { rebuild(); });
    rebuild();
}

// A missing department and an empty one both show as a dash, in the table as well as on the cards.
QString TopStorageUsersTable::departmentText(const MemberStorageUsage& member) {
    return member.department && !member.department->isEmpty() ? *member.department
                                                              : QStringLiteral("-");
}

// Replaces the content as a whole. The old widget is deleted only once control returns to the
// event loop, so code of its own that is still running can finish; hiding it takes it out of view
// and out of the layout's space until then.
void TopStorageUsersTable::rebuild() {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // These point into the content that is about to be deleted, so they are reset first. table_
    // stays null unless buildTable() runs, which rowTexts() relies on.
    table_ = nullptr;
    cards_.clear();
    if (members_.isEmpty()) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        content_ = new NoDataWidget(isSearching_ ? texts.storage_no_results()
                                                 : texts.storageTexts().storage_no_members());
    } else {
        content_ = desktop_ ? buildTable() : buildCards();
    }
    layout()->addWidget(content_);
}

// Builds the desktop view. The lambdas handed to the table capture members, colours and texts by
// value and never this, so they don't depend on later changes to members_; new data or colours
// reach the table only through another build.
QWidget* TopStorageUsersTable::buildTable() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor text = theme.colorScheme.onSurface;
    const QColor track = storageTrackColor(theme);
    const QList<MemberStorageUsage> members = members_;
    auto* table = new CommonDataTable(
        {{texts.storageTexts().storage_column_rank(), 8},
         {texts.storageTexts().storage_column_staff_name(), 26},
         {texts.storageTexts().storage_column_department(), 20},
         {texts.storageTexts().storage_column_role(), 20},
         {texts.storageTexts().storage_column_storage_used(), 30}},
        members.size(), [members, text, track](int row) -> QList<TableCell> {
            const MemberStorageUsage& member = members.at(row);
            const auto centred = [&](const QString& value) {
                TableCell cell = TableCell::ofText(value);
                cell.alignment = Qt::AlignCenter;
                cell.textColor = text;
                return cell;
            };
            // Painted cells carry no text: the table would draw it over the painting.
            TableCell name;
            // The avatar is 32 px wide and centred on the row's middle, so a row 48 high places it
            // from 8 to 40. The name starts 8 px after it, hence the offset of 40, and is elided
            // to the width that is left.
            name.paint = [member, text](QPainter& painter, const QRectF& rect) {
                const QRectF avatar(rect.left(), rect.center().y() - 16, 32, 32);
                paintTopUserAvatar(painter, avatar, member.name);
                painter.setFont(withTextStyle(painter.font(), appTextTheme().bodySmall));
                painter.setPen(text);
                const QRectF label = rect.adjusted(40, 0, 0, 0);
                painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(member.name, Qt::ElideRight,
                                                                  int(label.width())));
            };
            // Must use the same offset of 40 and the same text style as the painting above, or the
            // measured width would not fit what is drawn.
            name.measure = [member](const QFont& font) {
                const QFontMetricsF metrics(withTextStyle(font, appTextTheme().bodySmall));
                return 40 + metrics.horizontalAdvance(member.name);
            };
            TableCell usage;
            usage.paint = [member, track, text](QPainter& painter, const QRectF& rect) {
                painter.setFont(withTextStyle(painter.font(), appTextTheme().caption));
                const QString sizes = UtilFileSizeFormatter::format(member.usedBytes) +
                                      QStringLiteral(" / ") +
                                      UtilFileSizeFormatter::format(member.quotaBytes);
                // The sizes text is measured first and the track gets the rest: in a cell 200 wide
                // with a text of 90 the track is 200 - 90 - 8 = 102. When the text alone fills the
                // cell the track shrinks to 0 instead of turning negative.
                const double textWidth = painter.fontMetrics().horizontalAdvance(sizes);
                const double trackWidth = std::max(0.0, rect.width() - textWidth - 8);
                const QRectF bar(rect.left(), rect.center().y() - 3, trackWidth, 6);
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(track);
                painter.drawRoundedRect(bar, 3, 3);
                const double fill = MemberStorageBar::fillWidth(member, trackWidth);
                if (fill > 0) {
                    painter.setBrush(memberStorageBarColor(member.usedFraction()));
                    painter.drawRoundedRect(QRectF(bar.left(), bar.top(), fill, 6), 3, 3);
                }
                painter.restore();
                // The restore brought back the earlier pen, so the text colour is set after it.
                // The caption font was set before the save and therefore still applies, matching
                // the width measured above.
                painter.setPen(text);
                painter.drawText(QRectF(bar.right() + 8, rect.top(), textWidth + 1, rect.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, sizes);
            };
            // The cells must follow the order of the headers above. rowTexts() also counts on the
            // name at index 1 and the usage at index 4.
            return {centred(QString::number(member.rank)), name,
                    centred(TopStorageUsersTable::departmentText(member)), centred(member.role),
                    usage};
        });
    const QList<MemberAction> callbacks{onView_, onManage_, onDelete_};
    const QStringList tooltips{texts.storageTexts().storage_action_view(),
                               texts.storageTexts().storage_action_manage(),
                               texts.storageTexts().storage_action_delete()};
    table->setTrailing(
        kTopUsersActionsWidth,
        [members, callbacks, tooltips](int row) {
            QList<TableIconAction> actions;
            for (int index = 0; index < 3; ++index) {
                const StorageRowAction& look = kStorageRowActions[index];
                TableIconAction action;
                action.iconPath = QString::fromLatin1(look.icon);
                action.idleColor = QColor::fromRgba(look.background);
                action.accentColor = QColor::fromRgba(look.iconColor);
                action.tooltip = tooltips.at(index);
                const MemberStorageUsage member = members.at(row);
                const MemberAction callback = callbacks.at(index);
                // Captures copies, since the tap comes long after this builder has returned and
                // its locals are gone. With an empty callback the icon is still shown but a tap
                // does nothing.
                action.onTap = [callback, member] {
                    if (callback) {
                        callback(member);
                    }
                };
                actions.append(action);
            }
            TableCell cell = TableCell::ofActions(actions);
            cell.alignment = Qt::AlignCenter;
            return cell;
        },
        texts.storageTexts().storage_column_action());
    table->setHeaderColor(QColor::fromRgba(kStorageHeaderFill));
    table->setHeaderTextColor(QColor(Qt::white));
    table->setUppercaseHeaders(false);
    table->setDividerColor(theme.colors.divider);
    const QColor tint = theme.isDark() ? theme.colorScheme.surfaceContainerLow()
                                       : QColor::fromRgba(kStorageTintedRow);
    // Rows count from 0, so the second, fourth and so on are tinted; the others get an invalid
    // QColor, meaning no colour of their own.
    table->setRowColorBuilder([tint](int row) { return row % 2 == 1 ? tint : QColor(); });
    // The panel scrolls with the page; the table shows every row of the page.
    table->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the header plus one default section per row plus 2 px. A header of 40 and ten
    // rows of 48 would give 40 + 480 + 2 = 522. It is computed once per build, so a changed number
    // of rows needs a rebuild.
    table->setFixedHeight(table->header()->minimumHeight() +
                          table->view()->verticalHeader()->defaultSectionSize() * members.size() +
                          2);
    table_ = table;
    return table;
}

// The column is created without a parent; rebuild() adds it to the layout, which makes it a child
// of this widget. The cards get their parent from the inner layout in the same way.
QWidget* TopStorageUsersTable::buildCards() {
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const MemberStorageUsage& member : members_) {
        QWidget* card = buildCard(member);
        cards_.append(card);
        layout->addWidget(card);
    }
    return column;
}

QWidget* TopStorageUsersTable::buildCard(const MemberStorageUsage& member) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* card = new QFrame();
    card->setObjectName(QStringLiteral("topStorageUserCard"));
    // The selector names the card's object name because QLabel is a QFrame too: a plain QFrame
    // rule would also put the border and background on the labels inside. The name in the rule and
    // the one set above must stay equal.
    card->setStyleSheet(QStringLiteral("QFrame#topStorageUserCard { background: %1; border: 1px "
                                       "solid %2; border-radius: 8px; }")
                            .arg(theme.colorScheme.surface.name(QColor::HexArgb),
                                 theme.colors.divider.name(QColor::HexArgb)));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* head = new QHBoxLayout();
    head->setSpacing(10);
    head->addWidget(new CommonCachedAvatar(container_, member.profileUrl, 18, member.name, card));
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    names->addWidget(topUserText(member.name, 13, QFont::DemiBold, card));
    QLabel* line = topUserText(departmentText(member) + QStringLiteral(" · ") + member.role, 11,
                               QFont::Normal, card);
    line->setObjectName(QStringLiteral("topStorageUserLine"));
    applyTextColor(line, AppTextColorRole::mutedText);
    names->addWidget(line);
    // The stretch gives the two text lines all the width beside the avatar.
    head->addLayout(names, 1);
    layout->addLayout(head);
    layout->addWidget(new MemberStorageBar(member, card));
    layout->addWidget(rowActions(member, card));
    return card;
}

// The card's counterpart to the table's trailing cell, with the same icons, colours, tooltips and
// callbacks. Each button holds its own copy of the member and callback, because the loop's locals
// end with each pass. The stretches before and after the buttons centre them.
QWidget* TopStorageUsersTable::rowActions(const MemberStorageUsage& member, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QList<MemberAction> callbacks{onView_, onManage_, onDelete_};
    const QStringList tooltips{texts.storageTexts().storage_action_view(),
                               texts.storageTexts().storage_action_manage(),
                               texts.storageTexts().storage_action_delete()};
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch();
    for (int index = 0; index < 3; ++index) {
        const StorageRowAction& look = kStorageRowActions[index];
        const MemberAction callback = callbacks.at(index);
        layout->addWidget(new StorageActionButton(
            QString::fromLatin1(look.icon), tooltips.at(index), QColor::fromRgba(look.background),
            QColor::fromRgba(look.iconColor),
            [callback, member] {
                if (callback) {
                    callback(member);
                }
            },
            row));
    }
    layout->addStretch();
    return row;
}

// Returns what a table row shows as plain strings. The result is empty for a row out of range and
// also while cards or the empty notice are shown, as table_ is null then.
QStringList TopStorageUsersTable::rowTexts(int row) const {
    if (!table_ || row < 0 || row >= members_.size()) {
        return {};
    }
    const MemberStorageUsage& member = members_.at(row);
    TableRowsModel* rows = table_->view()->rows();
    QStringList texts;
    for (int column = 0; column < rows->columnCount(); ++column) {
        const TableCell* cell = rows->cell(row, column);
        texts << (cell ? cell->text : QString());
    }
    // The painted cells: the name beside the avatar, the sizes beside the bar.
    texts[1] = member.name;
    texts[4] = UtilFileSizeFormatter::format(member.usedBytes) + QStringLiteral(" / ") +
               UtilFileSizeFormatter::format(member.quotaBytes);
    return texts;
}

void TopStorageUsersTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Only a crossing of the desktop limit rebuilds; other resizes keep the content and leave it
    // to the layout. desktop_ is updated first because rebuild() reads it to choose the view.
    if (desktop != desktop_) {
        desktop_ = desktop;
        rebuild();
    }
}

void TopStorageUsersTable::changeEvent(QEvent* event) {
    // Headers, tooltips and the empty notice hold strings fetched while building, so a new
    // language takes a full rebuild.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
