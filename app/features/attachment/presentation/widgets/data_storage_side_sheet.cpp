/*
 * Builds the sheet with a check box for each kind of automatic download. A click goes from the box
 * to a toggle of the notifier, and the changed state comes back through the container's listener
 * into render, which sets the boxes. Texts take a separate path: the labels are built empty and
 * retranslate fills them, once in the constructor and again on a language change. Boxes and row
 * labels are found by the row's number, headers by the order in which they were added.
 */
#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_svg.h"
#include "common_widget/overlays/common_rich_tooltip.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/providers/auto_download_settings_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/attachment_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The position of an entry in the table has to equal the number of its row. The constructor adds
// boxes and labels in table order, and later code finds them by int(row): the audio entry is
// third, so Row::audio must be 2.
struct DataStorageRowSpec {
    DataStoragePage::Row row;
    const char* icon;
};

// The Photos row carries the folder icon named for videos, and the Videos
// row the one named for images: that is the product's look.
constexpr DataStorageRowSpec kDataStorageRows[] = {
    {DataStoragePage::Row::photos, "assets/svgs/video_folder_icon.svg"},
    {DataStoragePage::Row::videos, "assets/svgs/image_folder_icon.svg"},
    {DataStoragePage::Row::audio, "assets/svgs/microphone_icon.svg"},
    {DataStoragePage::Row::documentsAndFiles, "assets/svgs/document_folder_icon.svg"},
};

bool dataStorageFlag(const AutoDownloadSettings& settings, DataStoragePage::Row row) {
    switch (row) {
    case DataStoragePage::Row::photos:
        return settings.photos;
    case DataStoragePage::Row::videos:
        return settings.videos;
    case DataStoragePage::Row::audio:
        return settings.audio;
    case DataStoragePage::Row::documentsAndFiles:
        return settings.documentsAndFiles;
    }
    // Reached only by a value outside the named rows, which counts as switched off.
    return false;
}

QString dataStorageRowLabel(const AppLocalizations& texts, DataStoragePage::Row row) {
    switch (row) {
    case DataStoragePage::Row::photos:
        return texts.attachmentTexts().data_storage_photos();
    case DataStoragePage::Row::videos:
        return texts.attachmentTexts().data_storage_videos();
    case DataStoragePage::Row::audio:
        return texts.attachmentTexts().data_storage_audio();
    case DataStoragePage::Row::documentsAndFiles:
        return texts.attachmentTexts().data_storage_documents();
    }
    return {};
}

QLabel* dataStorageText(int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(parent);
    AppFonts::apply(*label, pixelSize, weight);
    return label;
}

} // namespace

DataStoragePage::DataStoragePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("dataStoragePage"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // Headers are collected in call order. retranslate pairs them with its titles and tips by
    // index, so the media header has to be added first and the files header second.
    const auto addHeader = [&] {
        auto* header = new QWidget(body);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        QLabel* title = dataStorageText(16, QFont::Medium, header);
        title->setObjectName(QStringLiteral("dataStorageSectionTitle"));
        row->addWidget(title);
        auto* info = new CommonSvg(QStringLiteral("assets/svgs/info_icon.svg"), 16, 16);
        info->setUseThemeColor(true);
        info->setCursor(Qt::PointingHandCursor);
        // The object name matters: retranslate finds this label by it, beneath the tooltip widget,
        // to change the text.
        QLabel* tip = dataStorageText(12, QFont::Normal, nullptr);
        tip->setObjectName(QStringLiteral("dataStorageTooltipText"));
        tip->setAlignment(Qt::AlignCenter);
        row->addWidget(new CommonRichTooltip(tip, info, {}, header));
        row->addStretch();
        headers_.append(header);
        column->addWidget(header);
    };
    const auto addRow = [&](const DataStorageRowSpec& spec) {
        auto* label = new QWidget();
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* iconBox = new QWidget(label);
        iconBox->setFixedSize(24, 24);
        auto* icon = new CommonSvg(QString::fromLatin1(spec.icon), 20, 20, QColor(), iconBox);
        icon->setObjectName(QStringLiteral("dataStorageRowIcon"));
        icon->setUseThemeColor(true);
        // Centres the 20 pixel icon in its 24 pixel box: (24 - 20) / 2 = 2 on each side.
        icon->move(2, 2);
        line->addWidget(iconBox);
        line->addWidget(dataStorageText(16, QFont::Medium, label));
        line->addStretch();
        const Row row = spec.row;
        // The false is a placeholder until render sets the real value. A click asks the notifier
        // to flip its own flag instead of passing the box's value, so the state decides what is
        // shown. The row is captured by value because addRow has returned long before a click
        // comes.
        auto* box = new CommonCheckBox(
            false,
            [this, row] {
                AutoDownloadSettingsNotifier& notifier =
                    container_.read(autoDownloadSettingsProvider);
                // The toggle's task is not awaited: a refused save comes back as a state change
                // and is handled in render.
                switch (row) {
                case Row::photos:
                    notifier.togglePhotos();
                    break;
                case Row::videos:
                    notifier.toggleVideos();
                    break;
                case Row::audio:
                    notifier.toggleAudio();
                    break;
                case Row::documentsAndFiles:
                    notifier.toggleDocumentsAndFiles();
                    break;
                }
            },
            label, body);
        box->setObjectName(QStringLiteral("dataStorageRow"));
        boxes_.append(box);
        labels_.append(label);
        column->addWidget(box);
    };
    addHeader();
    addRow(kDataStorageRows[0]);
    addRow(kDataStorageRows[1]);
    addRow(kDataStorageRows[2]);
    // The column's spacing of 8 is still added between the widgets around this spacer, so 30 here
    // gives a gap of 38 between the two sections.
    column->addSpacing(38 - 8);
    addHeader();
    addRow(kDataStorageRows[3]);
    column->addStretch();
    // Done once the body has its layout, which QScrollArea needs in place at this point. The
    // scroll area also takes ownership of the body, which had no parent until now.
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    retranslate();
    // The error of a save made before the sheet opened was shown then.
    shownError_ = container_.read(autoDownloadSettingsProvider).state().error;
    container_.listen(autoDownloadSettingsProvider, this, [this] { render(); });
    // The boxes were built unchecked, so the current settings are drawn once without waiting for a
    // change.
    render();
}

CommonCheckBox* DataStoragePage::checkBox(Row row) const {
    return boxes_.value(int(row));
}

QString DataStoragePage::rowIcon(Row row) const {
    const QWidget* label = labels_.value(int(row));
    const auto* icon =
        label ? label->findChild<CommonSvg*>(QStringLiteral("dataStorageRowIcon")) : nullptr;
    return icon ? icon->iconPath() : QString();
}

void DataStoragePage::render() {
    const AutoDownloadState& state = container_.read(autoDownloadSettingsProvider).state();
    for (const DataStorageRowSpec& spec : kDataStorageRows) {
        boxes_.at(int(spec.row))->setValue(dataStorageFlag(state.settings, spec.row));
    }
    // The last error is remembered so that later renders do not repeat its toast. A refusal with
    // message X brings a toast; the next toggle clears the error, which resets `shownError_`
    // silently; a second refusal with X then differs from it and brings a toast again.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           {.isError = true});
        }
    }
}

void DataStoragePage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QStringList titles{texts.attachmentTexts().data_storage_media_auto_download(),
                             texts.attachmentTexts().data_storage_files_auto_download()};
    const QStringList tips{texts.attachmentTexts().data_storage_media_tooltip(),
                           texts.attachmentTexts().data_storage_files_tooltip()};
    // Both lists need an entry for each header, as at() does not accept an index past the end.
    for (int index = 0; index < headers_.size(); ++index) {
        headers_.at(index)
            ->findChild<QLabel*>(QStringLiteral("dataStorageSectionTitle"))
            ->setText(titles.at(index));
        if (auto* tip = headers_.at(index)->findChild<CommonRichTooltip*>()) {
            if (auto* text = tip->findChild<QLabel*>(QStringLiteral("dataStorageTooltipText"))) {
                text->setText(tips.at(index));
            }
        }
    }
    for (const DataStorageRowSpec& spec : kDataStorageRows) {
        // No name is given, so the first QLabel below the row is taken; a second one in the row
        // would need names to tell them apart.
        labels_.at(int(spec.row))
            ->findChild<QLabel*>()
            ->setText(dataStorageRowLabel(texts, spec.row));
    }
}

void DataStoragePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The title is looked up through `parent` because the sheet itself is still being built. The
// header and the page start without a parent; adding them to the layout makes the sheet their
// owner.
DataStorageSideSheet::DataStorageSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent),
      header_(new SideSheetBackHeader(AppLocalizations::orEnglish(parent).data_storage_title())),
      page_(new DataStoragePage(container)) {
    setObjectName(QStringLiteral("dataStorageSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(page_, 1);
}

void DataStorageSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Only the header is renewed here; Qt passes the language change on to the page, which
        // handles its own texts.
        header_->setTitle(AppLocalizations::orEnglish(this).data_storage_title());
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> showDataStorageSideSheet(QWidget* context, ProviderContainer& container) {
    // On a desktop-sized screen the sheet takes 30% of the width, for example 432 of 1440;
    // otherwise it takes the full width.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.3
                             : ScreenSizeUtil::getScreenWidth(context);
    auto* sheet = new DataStorageSideSheet(container);
    auto shown = AppSideSheet::right(context, sheet, width);
    co_await std::move(shown);
}
