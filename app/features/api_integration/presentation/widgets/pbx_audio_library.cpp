/*
 * Lets the user collect, preview, remove and upload call sounds. Files come in through the drop
 * zone or the picker and go straight to the cloud PBX notifier; the widget keeps no list of its
 * own. Changes in the sound list, the playback state or the PBX state lead to refresh(), which
 * rebuilds the tiles and the footer button from all three together. Clicks on tiles go back to the
 * notifiers, and the state they change redraws the grid. Playback, request and file errors also
 * arrive as state, are shown as a toast and are then cleared.
 */
#include "features/api_integration/presentation/widgets/pbx_audio_library.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/views/async_value_widget.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/pbx_audio_grid_view.h"
#include "features/api_integration/presentation/widgets/pbx_step_body.h"
#include "features/api_integration/presentation/widgets/pbx_step_footer.h"
#include "features/api_integration/presentation/widgets/pbx_step_header.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_file_size_formatter.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The area that takes dropped files and opens the picker on a click. Folders, links that
// are not local files and dropped text are ignored; the notifier checks type and size.
class PbxAudioDropZone final : public QAbstractButton {
public:
    static constexpr int kHeight = 134;

    // Dropped paths go out through onFiles, while a click goes out through the ordinary clicked()
    // signal, so the owner has to connect both.
    PbxAudioDropZone(std::function<void(QStringList)> onFiles, QWidget* parent = nullptr)
        : QAbstractButton(parent), onFiles_(std::move(onFiles)) {
        setObjectName(QStringLiteral("pbxAudioDropZone"));
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
        column->addStretch();
        // The tinted square behind the icon is painted by paintEvent() from this box's geometry.
        // The sizes add up to 6 + 20 + 6 = 32 px.
        icon_ = new QWidget;
        icon_->setFixedSize(32, 32);
        auto* iconBox = new QVBoxLayout(icon_);
        iconBox->setContentsMargins(6, 6, 6, 6);
        iconBox->addWidget(new CommonSvg(QStringLiteral("assets/svgs/file_upload_icon.svg"), 20, 20,
                                         brandAccent(this)));
        column->addWidget(icon_, 0, Qt::AlignHCenter);
        column->addSpacing(14);
        title_ = new QLabel;
        title_->setAlignment(Qt::AlignCenter);
        applyTextStyle(title_, AppTextStyle{11, 600, 1.3});
        column->addWidget(title_);
        column->addSpacing(6);
        line_ = new QLabel;
        line_->setAlignment(Qt::AlignCenter);
        line_->setWordWrap(true);
        line_->setTextFormat(Qt::RichText);
        applyTextStyle(line_, AppTextStyle{9, 400, 1.3});
        column->addWidget(line_);
        column->addStretch();
        // The icon and the labels cover much of the button. Letting mouse events pass through them
        // makes a click on the text count as a click on the button.
        for (QWidget* child : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(title_),
                               static_cast<QWidget*>(line_)}) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    void setTexts(const ApiIntegrationTexts& texts) {
        title_->setText(texts.pbx_drop_here());
        setText(texts.pbx_drop_here());
        setAccessibleName(texts.pbx_drop_here());
        // The line is rich text, so the translated parts are escaped and the span is the only
        // markup. The two-argument arg() fills both places in one pass, which keeps a percent sign
        // in a translation from being taken for a placeholder. The accent colour becomes part of
        // the text, so a changed accent shows here only after another setTexts().
        const QString accent = brandAccent(this).name();
        line_->setText(texts.pbx_or_click_to().toHtmlEscaped() +
                       QStringLiteral("<span style=\"color:%1\">%2</span>")
                           .arg(accent, texts.pbx_browse().toHtmlEscaped()) +
                       texts.pbx_drop_limits().toHtmlEscaped());
    }
    bool isDragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor accent = brandAccent(this);
        QColor fill = theme.colorScheme.surfaceContainerLow();
        QColor border = theme.isDark() ? theme.dividerColor.lighter(160) : QColor(0xFFB9BEE8);
        if (dragging_) {
            fill = accent;
            fill.setAlphaF(0.12);
            border = accent;
        }
        // Half a pixel in on each side puts a 1 px line on pixel centres: at a height of 134 the
        // box runs from 0.5 to 133.5, and the line is not cut at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 4, 4);
        DottedBorderPainter::paintOutline(painter, box, border, 1, 4, 5, 4);
        // Child widgets paint after their parent, so this square ends up behind the icon. The
        // geometry needs no mapping because icon_ is a direct child.
        QColor square = accent;
        square.setAlphaF(0.12);
        painter.setBrush(square);
        painter.drawRoundedRect(QRectF(icon_->geometry()), 6, 6);
        if (hasFocus()) {
            painter.setPen(QPen(accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Only the highlight depends on the drag carrying URLs. The drag is accepted either way,
        // and dropEvent() sorts out what can be used.
        setDragging(event->mimeData()->hasUrls());
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        setDragging(false);
        QAbstractButton::dragLeaveEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        // No leave event follows a drop, so the highlight has to be taken off here.
        setDragging(false);
        event->acceptProposedAction();
        QStringList paths;
        // A folder, a web link and one sound file dropped together yield a single path. If no path
        // is left, the callback is not called at all.
        for (const QUrl& url : event->mimeData()->urls()) {
            if (!url.isLocalFile()) {
                continue;
            }
            const QString path = url.toLocalFile();
            if (QFileInfo(path).isFile()) {
                paths.append(path);
            }
        }
        if (!paths.isEmpty() && onFiles_) {
            onFiles_(paths);
        }
    }

private:
    void setDragging(bool dragging) {
        if (dragging_ != dragging) {
            dragging_ = dragging;
            update();
        }
    }

    std::function<void(QStringList)> onFiles_;
    QWidget* icon_;
    QLabel* title_;
    QLabel* line_;
    bool dragging_ = false;
};

// The suffixes are joined to the file name with nothing in between, so the translations must bring
// any space they need. A read failure leaves the switch for the general text, which does not name
// the file. There is no default branch, so a compiler can warn when a new error kind is not
// handled.
QString pbxAudioErrorText(const ApiIntegrationTexts& texts, PbxAudioError error,
                          const QString& fileName) {
    switch (error) {
    case PbxAudioError::invalidType:
        return fileName + texts.pbx_not_audio_suffix();
    case PbxAudioError::tooLarge:
        return fileName + texts.pbx_too_large_suffix();
    case PbxAudioError::readFailed:
        break;
    }
    return texts.pbx_unexpected_error();
}

} // namespace

PbxAudioLibrary::PbxAudioLibrary(ProviderContainer& container, bool inSetup, QWidget* parent)
    : QWidget(parent), container_(container), inSetup_(inSetup) {
    setObjectName(QStringLiteral("pbxAudioLibrary"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the tiles are laid out again when the page
    // narrows and no horizontal bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new PbxStepHeader;
    column->addWidget(header_);
    column->addSpacing(12);
    attachLabel_ = new QLabel;
    applyTextStyle(attachLabel_, AppTextStyle{14, 500, 1.3});
    column->addWidget(attachLabel_);
    column->addSpacing(12);
    // QCoro lets a coroutine run on after its Task object is destroyed, so the tasks dropped in
    // these callbacks still finish. Nothing here waits for them; what they change shows up through
    // the listeners below.
    dropZone_ = new PbxAudioDropZone([this](QStringList paths) {
        QCoro::Task<void> adding = container_.read(cloudPbxProvider).addAudioFiles(paths);
        Q_UNUSED(adding);
    });
    // The header knows the drop zone only as a QWidget, because its class is local to this source
    // file. The casts here and in retranslate() hold as long as the constructor stores a
    // PbxAudioDropZone in dropZone_.
    connect(static_cast<QAbstractButton*>(dropZone_), &QAbstractButton::clicked, this, [this] {
        QCoro::Task<void> picking = container_.read(cloudPbxProvider).pickAudioFiles();
        Q_UNUSED(picking);
    });
    column->addWidget(dropZone_);
    sounds_ = new AsyncValueWidget;
    sounds_->setObjectName(QStringLiteral("pbxSoundsSwitch"));
    sounds_->setSkipLoadingOnRefresh(true);
    sounds_->setOnRetry([this] { container_.invalidate(callSoundsProvider); });
    column->addWidget(sounds_);
    column->addSpacing(8);
    grid_ = new PbxAudioGridView;
    // For an uploaded sound the key is its name and the path is empty; a pending file passes its
    // path as both.
    grid_->setOnPlay([this](const PbxAudioCard& card) {
        QCoro::Task<void> toggling =
            container_.read(pbxAudioPlaybackProvider).toggle(card.key, card.localPath);
        Q_UNUSED(toggling);
    });
    grid_->setOnRemove([this](const PbxAudioCard& card) {
        // The local path tells the two kinds of tile apart. A pending file is removed by its path
        // in a plain call; an uploaded sound is removed by name in a task that may outlast the
        // click.
        if (card.localPath) {
            container_.read(cloudPbxProvider).removeAudio(*card.localPath);
            return;
        }
        QCoro::Task<void> removing = container_.read(cloudPbxProvider).removeSound(card.key);
        Q_UNUSED(removing);
    });
    column->addWidget(grid_);
    column->addSpacing(16);
    column->addStretch(1);
    scroll->setWidget(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The footer is added outside the scroll area, so it stays in view however long the list gets.
    outer->addWidget(new PbxStepBody(inSetup_, scroll), 1);
    // Stays empty outside the setup, so the footer gets no skip action there.
    std::function<void()> onSkip;
    if (inSetup_) {
        onSkip = [this] { container_.read(cloudPbxProvider).skipAudio(); };
    }
    footer_ = new PbxStepFooter(onSkip);
    outer->addWidget(new PbxStepBody(inSetup_, footer_));

    // The previews and the sound list first: the setup state's listener reads both.
    container_.listen(
        callSoundsProvider, this,
        [this](const AsyncValue<QList<CallSound>>& sounds) {
            // The builder returns no widget for a loaded list because grid_ shows the tiles.
            sounds_->setValue<QList<CallSound>>(
                sounds, [](const QList<CallSound>&) { return static_cast<QWidget*>(nullptr); });
            refresh();
        },
        true);
    container_.listenWithPrevious(
        pbxAudioPlaybackProvider, this,
        [this](const PbxPlaybackState& previous, const PbxPlaybackState& state) {
            refresh();
            // Playback state can change often during one preview, so an error must differ from the
            // previous one to be shown: none followed by X gives a toast, X followed by X does
            // not.
            if (state.error && state.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               {.isError = true});
                container_.read(pbxAudioPlaybackProvider).clearError();
            }
        },
        true);
    container_.listenWithPrevious(
        cloudPbxProvider, this,
        [this](const CloudPbxState& previous, const CloudPbxState& state) {
            refresh();
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            // The two errors are tested one after the other and not as alternatives, so a single
            // state change can show two toasts.
            if (state.audioApiError && state.audioApiError != previous.audioApiError) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.audioApiError),
                               {.isError = true});
                container_.read(cloudPbxProvider).clearAudioApiError();
            }
            if (state.audioError && state.audioError != previous.audioError) {
                AppToast::show(pbxAudioErrorText(texts.apiIntegrationTexts(), *state.audioError,
                                                 state.audioErrorFileName),
                               {.isError = true});
                container_.read(cloudPbxProvider).clearAudioError();
            }
        },
        true);
    // A callback that runs during the registrations above returns early from refresh(). The
    // explicit call below then makes the first full pass.
    listening_ = true;
    refresh();
    retranslate();
}

// Builds the whole card list anew on each call instead of patching tiles. Uploaded sounds come
// first and pending files follow in the order of the state, so two sounds and one file give three
// tiles with the file last.
void PbxAudioLibrary::refresh() {
    if (!listening_) {
        return;
    }
    const CloudPbxState& pbx = container_.read(cloudPbxProvider).state();
    const AsyncValue<QList<CallSound>>& sounds = container_.read(callSoundsProvider).state();
    const PbxPlaybackState& playback = container_.read(pbxAudioPlaybackProvider).state();
    QList<PbxAudioCard> cards;
    // Playback is matched by key, so a card's key must be the same string that toggle() was given.
    // Progress goes to the playing tile alone; the others have it emptied.
    const auto withPlayback = [&playback](PbxAudioCard card) {
        card.playing = playback.playingName == card.key;
        card.loading = playback.loadingName == card.key;
        card.progress = card.playing ? playback.progress : std::nullopt;
        return card;
    };
    // Without a loaded list there are no sound tiles, but the pending files below still get
    // theirs.
    if (sounds.hasValue()) {
        for (const CallSound& sound : sounds.value()) {
            PbxAudioCard card;
            card.key = sound.name;
            card.title = sound.name;
            card.canRemove = !sound.inUse;
            card.removing = pbx.removingSoundName == sound.name;
            cards.append(withPlayback(card));
        }
    }
    for (const PbxAudioFile& file : pbx.audioFiles) {
        PbxAudioCard card;
        card.key = file.path;
        card.localPath = file.path;
        card.title = file.name;
        // Size and format are filled in for pending files only; the tiles of uploaded sounds leave
        // both empty.
        card.subtitle = UtilFileSizeFormatter::format(file.sizeBytes);
        card.format = file.format;
        card.canRemove = true;
        cards.append(withPlayback(card));
    }
    grid_->setCards(cards);
    grid_->setVisible(!cards.isEmpty());
    footer_->setLoading(pbx.isUploadingAudio);
    // The action is set or withdrawn on each pass, so the button follows the state. An empty
    // function means there is nothing to run for now.
    if (pbx.canUploadAudio()) {
        footer_->setPrimaryAction([this] {
            QCoro::Task<void> uploading = upload();
            Q_UNUSED(uploading);
        });
    } else {
        footer_->setPrimaryAction({});
    }
}

QCoro::Task<void> PbxAudioLibrary::upload() {
    // The widget can be deleted while the upload runs. No member may be touched after co_await
    // before self is checked, which is why inSetup_ is copied first. A failed upload shows nothing
    // here; its error reaches the user through the state listener.
    const QPointer<PbxAudioLibrary> self(this);
    const bool inSetup = inSetup_;
    QCoro::Task<bool> uploading = container_.read(cloudPbxProvider).uploadAudio(inSetup);
    const bool uploaded = co_await uploading;
    if (uploaded && self && !inSetup) {
        AppToast::show(AppLocalizations::orEnglish(self).apiIntegrationTexts().pbx_audio_uploaded(),
                       {.isSuccess = true});
    }
}

void PbxAudioLibrary::retranslate() {
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    header_->setTexts(texts.pbx_tab_audio_library(), texts.pbx_audio_subtitle());
    attachLabel_->setText(texts.pbx_attach_file());
    static_cast<PbxAudioDropZone*>(dropZone_)->setTexts(texts);
    footer_->setLabels(texts.pbx_upload_audio(), texts.pbx_skip());
    // The grid is handed no texts, just asked to paint again.
    grid_->update();
}

void PbxAudioLibrary::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
