/*
 * Edits the PBX call flow: its number, its greeting and one row per key route. PbxCallRouting
 * listens to the flow, the sound list and the playback state, and refresh() passes their current
 * values to PbxIvrEditor::apply(). The editor matches rows to routes by id and gives each row its
 * route. Input travels the other way: the fields call the flow notifier, and the new state comes
 * back through apply(). The typed number and keys are the exception, because apply() does not
 * write them back into their fields. Saving runs as a coroutine started from the footer.
 */
#include "features/api_integration/presentation/widgets/pbx_call_routing.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "common_widget/views/async_value_widget.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/pbx_route_dropdown.h"
#include "features/api_integration/presentation/widgets/pbx_step_body.h"
#include "features/api_integration/presentation/widgets/pbx_step_footer.h"
#include "features/api_integration/presentation/widgets/pbx_step_header.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both limits are inclusive: a row of 600 px is laid out on one line, one of 599 px is stacked.
// They are compared with the width of the widget concerned, not of the window.
constexpr int kPbxRowOneLineFrom = 600;
constexpr int kPbxFieldsSideBySideFrom = 520;
constexpr int kPbxFieldHeight = 36;

// The first option carries no value and stands for choosing no sound. The others use the sound's
// name as both value and label, so two loaded sounds give three options and a list that has not
// loaded gives one.
QList<PbxRouteDropdown::Option> pbxSoundOptions(const QString& first,
                                                const AsyncValue<QList<CallSound>>& sounds) {
    QList<PbxRouteDropdown::Option> options{{std::nullopt, first}};
    // A failed list offers no sounds; a refresh keeps the loaded ones.
    if (sounds.hasValue() && !sounds.hasError()) {
        for (const CallSound& sound : sounds.value()) {
            options.append({sound.name, sound.name});
        }
    }
    return options;
}

// The label is created without a parent and gets one when a layout on a widget takes it in, so the
// caller has to place it.
QLabel* pbxSmallLabel(AppTextStyle style, AppTextColorRole role) {
    auto* label = new QLabel;
    applyTextStyle(label, style);
    applyTextColor(label, role);
    return label;
}

// The preview of a route's announcement: 22 × 22, a spinner while loading, pause while
// playing, play otherwise; disabled without an announcement.
class PbxSquarePlayButton final : public QAbstractButton {
public:
    PbxSquarePlayButton() {
        setObjectName(QStringLiteral("pbxRoutePlay"));
        setFixedSize(22, 22);
        setFocusPolicy(Qt::StrongFocus);
        spinner_ = new AppLoadingIndicator(12, 1.5, QColor(), this);
        // Centred by hand: 5 + 12 + 5 = 22. The 14 px icon in paintEvent() starts at 4 for the
        // same reason.
        spinner_->setGeometry(5, 5, 12, 12);
        spinner_->hide();
    }
    // The cursor is chosen from isEnabled(), so a caller that changes both sets the enabled state
    // first, as PbxRouteRow::apply() does.
    void setLook(bool playing, bool loading) {
        playing_ = playing;
        spinner_->setVisible(loading);
        loading_ = loading;
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    bool isPlaying() const { return playing_; }
    bool isLoading() const { return loading_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor accent = brandAccent(this);
        QColor fill = accent;
        fill.setAlphaF(0.12);
        painter.setPen(hasFocus() ? QPen(accent, 1) : Qt::NoPen);
        painter.setBrush(isEnabled() ? fill : theme.colorScheme.surfaceContainerHigh());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        // The spinner is a child widget in the same spot, so the icon is left out while it shows.
        // If a sound is both loading and playing, loading wins.
        if (!loading_) {
            CommonSvg::paint(painter, QRectF(4, 4, 14, 14),
                             playing_ ? QStringLiteral("assets/svgs/pause_solid_icon.svg")
                                      : QStringLiteral("assets/svgs/play_solid_icon.svg"),
                             isEnabled() ? accent : theme.disabledColor);
        }
    }
    void changeEvent(QEvent* event) override {
        // Keeps the cursor right when setEnabled() is called without a setLook() after it.
        if (event->type() == QEvent::EnabledChange) {
            setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        QAbstractButton::changeEvent(event);
    }

private:
    AppLoadingIndicator* spinner_;
    bool playing_ = false;
    bool loading_ = false;
};

// The route's delete button: a red trash on a light red square.
class PbxDeleteButton final : public QAbstractButton {
public:
    PbxDeleteButton() {
        setObjectName(QStringLiteral("pbxRouteDelete"));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor error = ThemeController::themeOf(this).colorScheme.error;
        QColor fill = error;
        // The fill depends on underMouse(), and this button does not repaint on hover by itself.
        // That is why enterEvent() and leaveEvent() both call update(); without them the darker
        // fill would appear or vanish only at some later repaint.
        fill.setAlphaF(underMouse() ? 0.18 : 0.1);
        painter.setPen(hasFocus() ? QPen(error, 1) : Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        CommonSvg::paint(painter, QRectF(8, 8, 16, 16),
                         QStringLiteral("assets/svgs/trash_icon.svg"), error);
    }
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// "Add New Route": 54 px, a dashed border (1, 3, 2, radius 4) over a light background.
class PbxAddRouteButton final : public QAbstractButton {
public:
    PbxAddRouteButton() {
        setObjectName(QStringLiteral("pbxAddRoute"));
        setFixedHeight(54);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The button has no layout to take a size from, so it names one. The height has to agree with
    // the fixed height set in the constructor; the width is a starting point that the expanding
    // policy stretches.
    QSize sizeHint() const override { return {200, 54}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor accent = brandAccent(this);
        QColor fill = accent;
        fill.setAlphaF(underMouse() ? 0.1 : 0.05);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 4, 4);
        DottedBorderPainter::paintOutline(painter, box, accent, 1, 4, 3, 2);
        if (hasFocus()) {
            painter.setPen(QPen(accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
        }
        // The font is worked out at each paint, so a changed theme needs no more than a repaint.
        const QFont font = AppTheme::font(theme, AppTextStyle{12, 500, 1.2});
        const QFontMetrics metrics(font);
        const int textWidth = metrics.horizontalAdvance(text());
        // Centres the icon, the 6 px gap and the text as one block. In a 300 px button with 78 px
        // of text the total is 100, so the icon starts at 100 and the text at 100 + 22 = 122. The
        // text box is 2 px wider than measured, which leaves room for rounding.
        const int total = 16 + 6 + textWidth;
        const qreal left = (width() - total) / 2.0;
        CommonSvg::paint(painter, QRectF(left, (height() - 16) / 2.0, 16, 16),
                         QStringLiteral("assets/svgs/add_circle_outline_icon.svg"), accent);
        painter.setFont(font);
        painter.setPen(accent);
        painter.drawText(QRectF(left + 22, 0, textWidth + 2, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

} // namespace

// One key route: key, announcement with its preview, members and delete; on one line from
// 600 px, stacked below.
class PbxRouteRow final : public QWidget {
public:
    // The route passed in gives the first values only. Later calls to the notifier go by id_,
    // which does not change, so a row belongs to one route for its whole life and must not be
    // reused for another.
    PbxRouteRow(ProviderContainer& container, const IvrRoute& route)
        : container_(container), id_(route.id) {
        setObjectName(QStringLiteral("pbxRoute_%1").arg(route.id));
        const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
        pressLabel_ = pbxSmallLabel(AppTextStyle{10, 400, 1.2}, AppTextColorRole::mutedText);
        key_ = new CommonTextField;
        key_->setObjectName(QStringLiteral("pbxRouteKey"));
        key_->setFieldWidth(46);
        key_->setFieldHeight(kPbxFieldHeight);
        key_->setFixedWidth(46);
        key_->setTextAlign(Qt::AlignCenter);
        key_->setFontSize(14);
        key_->setKeyboardType(KeyboardType::phone);
        // Taken in this order, a pasted "a1b23" becomes "123" and then "12". With the length limit
        // first it would be cut to "a1" and end up as "1".
        key_->setInputFormatters({std::make_shared<FilteringTextInputFormatter>(
                                      QRegularExpression(QStringLiteral("[0-9*#]"))),
                                  std::make_shared<LengthLimitingTextInputFormatter>(2)});
        // The only place that sets the key's text. apply() recolours the field but leaves the text
        // alone, so the cursor and a half-typed key survive the state change that each keystroke
        // causes.
        key_->setText(route.keyPress);
        QFont keyFont = key_->lineEdit()->font();
        keyFont.setWeight(QFont::DemiBold);
        key_->lineEdit()->setFont(keyFont);
        // Connected after the text is set, so filling in the route's key cannot be reported to the
        // notifier as an edit.
        QObject::connect(key_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(ivrFlowProvider).updateRouteKey(id_, text);
        });
        play_ = new PbxSquarePlayButton;
        QObject::connect(play_, &QAbstractButton::clicked, this, [this] {
            // audio_ holds the announcement from the latest apply(), so the preview follows the
            // state and not a value captured when the row was built.
            if (audio_) {
                QCoro::Task<void> toggling =
                    container_.read(pbxAudioPlaybackProvider).toggle(*audio_);
                Q_UNUSED(toggling);
            }
        });
        // The button is handed to the dropdown, which is why relayout() does not place play_
        // itself. The row keeps the pointer to set its look.
        sound_ = new PbxRouteDropdown(play_);
        sound_->setObjectName(QStringLiteral("pbxRouteAudio"));
        // An empty value comes from the first option and takes the announcement off the route.
        sound_->setOnChanged([this](const std::optional<QString>& value) {
            container_.read(ivrFlowProvider).updateRouteAudio(id_, value);
        });
        membersIcon_ = new CommonSvg(QStringLiteral("assets/svgs/copy_outline_icon.svg"), 14, 14,
                                     ThemeController::themeOf(this).hintColor);
        routeToLabel_ = pbxSmallLabel(AppTextStyle{10, 400, 1.2}, AppTextColorRole::mutedText);
        memberIds_ = route.memberIds;
        CompanyMemberTypeAhead::Options options;
        options.width = std::nullopt;
        options.adaptivePlacement = true;
        members_ = new CompanyMemberTypeAhead(
            container_, route.memberIds,
            [this](const QList<CompanyMember>& chosen) {
                QStringList ids;
                for (const CompanyMember& member : chosen) {
                    ids.append(member.id);
                }
                // Stored before the notifier is told. The state change that follows leads to
                // apply(), which then finds the same ids and leaves the picker alone while the
                // user is still working in it.
                memberIds_ = ids;
                container_.read(ivrFlowProvider).updateRouteMembers(id_, ids);
            },
            options);
        members_->setObjectName(QStringLiteral("pbxRouteMembers"));
        delete_ = new PbxDeleteButton;
        QObject::connect(delete_, &QAbstractButton::clicked, this,
                         [this] { container_.read(ivrFlowProvider).removeRoute(id_); });
        arrows_ = {new CommonSvg(QStringLiteral("assets/svgs/right_arrow_icon.svg"), 14, 14,
                                 ThemeController::themeOf(this).hintColor),
                   new CommonSvg(QStringLiteral("assets/svgs/right_arrow_icon.svg"), 14, 14,
                                 ThemeController::themeOf(this).hintColor)};
        retranslate(texts);
        // Forced, because oneLine_ starts as false: a narrow row would otherwise look already
        // arranged and get no layout at all. The width is still provisional here; resizeEvent()
        // corrects the choice once the row has its real size.
        relayout(true);
    }

    int id() const { return id_; }

    // Brings the row in line with the state. It runs on each refresh of the editor, playback
    // changes included, so it must not disturb a field that is being edited.
    void apply(const IvrRoute& route, bool duplicate,
               const QList<PbxRouteDropdown::Option>& options, const PbxPlaybackState& playback) {
        audio_ = route.audioId;
        // Options go in before the value, so the value is set against the current list of sounds.
        sound_->setOptions(options);
        sound_->setValue(route.audioId);
        // Two empty optionals compare equal. The leading test keeps a route without an
        // announcement from passing as the one being played or loaded when nothing is.
        const bool playing = route.audioId && playback.playingName == route.audioId;
        const bool loading = route.audioId && playback.loadingName == route.audioId;
        play_->setEnabled(route.audioId.has_value());
        play_->setLook(playing, loading);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // Both the idle and the focused border turn red, so the mark does not disappear when the
        // user clicks into the field to correct the key.
        key_->setBorderColor(duplicate ? theme.colorScheme.error : theme.dividerColor);
        key_->setFocusedBorderColor(duplicate ? theme.colorScheme.error : brandAccent(this));
        duplicate_ = duplicate;
        // The picker is set again only if the ids differ from those it last had. With "a, b"
        // stored and "a, b" in the state nothing happens; "a" in the state resets the selection.
        if (route.memberIds != memberIds_) {
            memberIds_ = route.memberIds;
            members_->setSelectedIds(route.memberIds);
        }
    }
    bool isDuplicate() const { return duplicate_; }

    void retranslate(const ApiIntegrationTexts& texts) {
        pressLabel_->setText(texts.pbx_press());
        key_->setAccessibleName(texts.pbx_press());
        key_->setHintText(texts.pbx_key_hint());
        sound_->setSmallLabel(texts.pbx_play());
        play_->setAccessibleName(texts.pbx_play());
        routeToLabel_->setText(texts.pbx_route_to());
        delete_->setAccessibleName(texts.pbx_remove());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(theme.dividerColor, 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Runs for each step of a resize, but returns at once unless the width has crossed the
        // limit.
        relayout(false);
    }

private:
    void relayout(bool force) {
        const bool oneLine = width() >= kPbxRowOneLineFrom;
        if (!force && oneLine == oneLine_) {
            return;
        }
        oneLine_ = oneLine;
        // A widget takes no second layout while it has one, so the old one goes first. Deleting it
        // also frees its nested layouts and spacers, but not the widgets: they stay children of
        // the row and are placed again below with their text intact.
        delete layout();
        auto* keyBox = new QHBoxLayout;
        keyBox->setSpacing(6);
        keyBox->addWidget(pressLabel_);
        keyBox->addWidget(key_);
        auto* membersBox = new QHBoxLayout;
        membersBox->setSpacing(0);
        membersBox->addWidget(membersIcon_);
        membersBox->addSpacing(4);
        membersBox->addWidget(routeToLabel_);
        membersBox->addSpacing(6);
        membersBox->addWidget(members_, 1);
        if (oneLine) {
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(10, 10, 10, 10);
            row->setSpacing(0);
            row->addLayout(keyBox);
            row->addSpacing(8);
            row->addWidget(arrows_[0]);
            row->addSpacing(8);
            // The 26 and 21 share the width left over by the fixed parts: of 470 px the
            // announcement gets 260 and the members get 210, unless one of them needs more as its
            // minimum.
            row->addWidget(sound_, 26);
            row->addSpacing(8);
            row->addWidget(arrows_[1]);
            row->addSpacing(8);
            row->addLayout(membersBox, 21);
            row->addSpacing(4);
            row->addWidget(delete_);
            // Shown only after being added, since the layout makes them children of the row.
            // Showing a widget that has no parent would open it as a window of its own.
            arrows_[0]->show();
            arrows_[1]->show();
        } else {
            auto* column = new QVBoxLayout(this);
            column->setContentsMargins(10, 10, 10, 10);
            column->setSpacing(8);
            auto* first = new QHBoxLayout;
            first->addLayout(keyBox);
            // The stretch pushes the delete button to the right edge, away from the key.
            first->addStretch(1);
            first->addWidget(delete_);
            column->addLayout(first);
            column->addWidget(sound_);
            column->addLayout(membersBox);
            // The stacked layout does not contain the arrows, so they are hidden; otherwise they
            // would stay painted at their old positions.
            arrows_[0]->hide();
            arrows_[1]->hide();
        }
    }

    ProviderContainer& container_;
    int id_;
    QLabel* pressLabel_;
    CommonTextField* key_;
    PbxSquarePlayButton* play_;
    PbxRouteDropdown* sound_;
    CommonSvg* membersIcon_;
    QLabel* routeToLabel_;
    CompanyMemberTypeAhead* members_;
    PbxDeleteButton* delete_;
    std::array<CommonSvg*, 2> arrows_;
    // The route's announcement as of the last apply(); empty when there is none.
    std::optional<QString> audio_;
    // The ids the picker was last given or last reported, kept to tell a change from outside from
    // the user's own choice.
    QStringList memberIds_;
    bool duplicate_ = false;
    bool oneLine_ = false;
};

// The loaded flow: header, the number fields, "Add New Route", the rows and the warning.
class PbxIvrEditor final : public QWidget {
public:
    // The seed fills the number field; the greeting and the rows stay empty until the first
    // apply(), so the creator has to call that next.
    PbxIvrEditor(ProviderContainer& container, const IvrFlowState& seed) : container_(container) {
        setObjectName(QStringLiteral("pbxIvrEditor"));
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget;
        column_ = new QVBoxLayout(content);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
        header_ = new PbxStepHeader;
        column_->addWidget(header_);
        column_->addSpacing(16);
        numbers_ = new QWidget;
        numbers_->setObjectName(QStringLiteral("pbxNumberFields"));
        // numbers_ is a plain QWidget, so its resizes are watched through eventFilter() instead of
        // an override.
        numbers_->installEventFilter(this);
        didLabel_ = pbxSmallLabel(AppTextStyle{14, 400, 1.3}, AppTextColorRole::onSurface);
        did_ = new CommonTextField;
        did_->setObjectName(QStringLiteral("pbxDidField"));
        did_->setFieldHeight(kPbxFieldHeight);
        did_->setKeyboardType(KeyboardType::phone);
        did_->setInputFormatters({std::make_shared<FilteringTextInputFormatter>(
            QRegularExpression(QStringLiteral("[0-9+ \\-]")))});
        // Seeded once; later state changes do not rewrite what is typed.
        did_->setText(seed.didNumber);
        QObject::connect(did_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(ivrFlowProvider).updateDidNumber(text);
        });
        greetingLabel_ = pbxSmallLabel(AppTextStyle{14, 400, 1.3}, AppTextColorRole::onSurface);
        greeting_ = new PbxRouteDropdown;
        greeting_->setObjectName(QStringLiteral("pbxGreeting"));
        greeting_->setOnChanged([this](const std::optional<QString>& value) {
            container_.read(ivrFlowProvider).updateGreeting(value);
        });
        didBox_ = labeled(didLabel_, did_);
        greetingBox_ = labeled(greetingLabel_, greeting_);
        // Needs both boxes to exist, and is forced because sideBySide_ starts as false and no
        // layout has been set yet.
        relayoutNumbers(true);
        column_->addWidget(numbers_);
        column_->addSpacing(16);
        add_ = new PbxAddRouteButton;
        QObject::connect(add_, &QAbstractButton::clicked, this,
                         [this] { container_.read(ivrFlowProvider).addRoute(); });
        column_->addWidget(add_);
        rows_ = new QVBoxLayout;
        rows_->setContentsMargins(0, 0, 0, 0);
        rows_->setSpacing(0);
        column_->addLayout(rows_);
        // A gap made with addSpacing() could not be hidden. As a widget it comes and goes with the
        // warning, so no empty 8 px remain below the rows.
        warningGap_ = new QWidget;
        warningGap_->setFixedHeight(8);
        column_->addWidget(warningGap_);
        warning_ = pbxSmallLabel(AppTextStyle{12, 400, 1.3}, AppTextColorRole::error);
        warning_->setObjectName(QStringLiteral("pbxDuplicateWarning"));
        warning_->setWordWrap(true);
        column_->addWidget(warning_);
        column_->addSpacing(16);
        column_->addStretch(1);
        scroll->setWidget(content);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        retranslate();
    }

    // Updates the greeting, matches the rows to the routes, puts them in order and then sets the
    // warning. Rows are reused and not rebuilt, which keeps focus and typed text.
    void apply(const IvrFlowState& flow, const AsyncValue<QList<CallSound>>& sounds,
               const PbxPlaybackState& playback) {
        const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
        greeting_->setOptions(pbxSoundOptions(texts.pbx_select_greeting(), sounds));
        greeting_->setValue(flow.greetingSound);
        const QList<PbxRouteDropdown::Option> announcements =
            pbxSoundOptions(texts.pbx_no_announcement(), sounds);
        // take() empties rowsById_ step by step, so what is left after the loop are the rows whose
        // route is gone. With rows 1, 2, 3 and routes 1, 3, 4, rows 1 and 3 are kept, 4 is created
        // and 2 is left over. Route ids must be unique within a flow, as a row can be taken only
        // once.
        QMap<int, PbxRouteRow*> kept;
        for (const IvrRoute& route : flow.routes) {
            PbxRouteRow* row = rowsById_.take(route.id);
            if (!row) {
                row = new PbxRouteRow(container_, route);
            }
            kept.insert(route.id, row);
        }
        for (PbxRouteRow* gone : std::as_const(rowsById_)) {
            // Hidden at once but deleted later: the removal may have started from a click on this
            // row's own delete button, and deleting the row now would destroy the button while its
            // signal is still being handled.
            gone->hide();
            gone->deleteLater();
        }
        rowsById_ = kept;
        // takeAt() hands over the layout item, so it has to be deleted here. That frees the item
        // and not the row inside it. The items of removed rows go the same way, so a row waiting
        // for deletion takes up no space.
        while (rows_->count() > 0) {
            QLayoutItem* item = rows_->takeAt(0);
            delete item;
        }
        // Fills the layout again in the order of the flow, with 8 px above each row. rowsById_ is
        // sorted by id and so cannot supply that order.
        for (const IvrRoute& route : flow.routes) {
            PbxRouteRow* row = rowsById_.value(route.id);
            rows_->addSpacing(8);
            rows_->addWidget(row);
            row->apply(route, flow.isDuplicateKey(route.keyPress), announcements, playback);
        }
        // One warning serves the whole list; the keys concerned are marked by their own rows.
        const bool duplicates = !flow.duplicateKeys().isEmpty();
        warning_->setVisible(duplicates);
        warningGap_->setVisible(duplicates);
    }

    // Null for an id that has no row.
    PbxRouteRow* row(int id) const { return rowsById_.value(id); }

    void retranslate() {
        const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
        header_->setTexts(texts.pbx_ivr_title(), texts.pbx_ivr_subtitle());
        didLabel_->setText(texts.pbx_did_label());
        did_->setAccessibleName(texts.pbx_did_label());
        did_->setHintText(texts.pbx_did_hint());
        greetingLabel_->setText(texts.pbx_greeting());
        add_->setText(texts.pbx_add_route());
        add_->setAccessibleName(texts.pbx_add_route());
        warning_->setText(texts.pbx_duplicate_keys());
        for (PbxRouteRow* row : std::as_const(rowsById_)) {
            row->retranslate(texts);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event is only observed: the base class's result is returned, so numbers_ still
        // handles its resize as usual.
        if (watched == numbers_ && event->type() == QEvent::Resize) {
            relayoutNumbers(false);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The new box becomes the parent of both the label and the input, so the pair moves as one
    // when the number fields are rearranged.
    static QWidget* labeled(QLabel* label, QWidget* input) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(label);
        column->addWidget(input);
        return box;
    }

    void relayoutNumbers(bool force) {
        const bool sideBySide = numbers_->width() >= kPbxFieldsSideBySideFrom;
        if (!force && sideBySide == sideBySide_) {
            return;
        }
        sideBySide_ = sideBySide;
        // The first time there is no layout, and deleting null does nothing. Later this frees the
        // old grid while the two boxes stay children of numbers_.
        delete numbers_->layout();
        auto* grid = new QGridLayout(numbers_);
        grid->setContentsMargins(0, 0, 0, 0);
        if (sideBySide) {
            // Equal stretch halves the rest: at 520 px each box gets (520 - 16) / 2 = 252 px.
            grid->setHorizontalSpacing(16);
            grid->addWidget(didBox_, 0, 0, Qt::AlignTop);
            grid->addWidget(greetingBox_, 0, 1, Qt::AlignTop);
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
        } else {
            grid->setVerticalSpacing(12);
            grid->addWidget(didBox_, 0, 0);
            grid->addWidget(greetingBox_, 1, 0);
        }
    }

    ProviderContainer& container_;
    QVBoxLayout* column_;
    PbxStepHeader* header_;
    QWidget* numbers_;
    QLabel* didLabel_;
    CommonTextField* did_;
    QLabel* greetingLabel_;
    PbxRouteDropdown* greeting_;
    QWidget* didBox_;
    QWidget* greetingBox_;
    PbxAddRouteButton* add_;
    QVBoxLayout* rows_;
    QWidget* warningGap_;
    QLabel* warning_;
    // Holds the rows on show by route id. The row widgets belong to the scrolled content, not to
    // this map, so dropping an entry does not delete its row.
    QMap<int, PbxRouteRow*> rowsById_;
    bool sideBySide_ = false;
};

PbxCallRouting::PbxCallRouting(ProviderContainer& container, bool inSetup, QWidget* parent)
    : QWidget(parent), container_(container), inSetup_(inSetup) {
    setObjectName(QStringLiteral("pbxCallRouting"));
    switch_ = new AsyncValueWidget;
    switch_->setObjectName(QStringLiteral("pbxFlowSwitch"));
    // The editor should outlive a refresh of the flow: once the switch stops showing it, it is
    // lost together with its scroll position and focus.
    switch_->setSkipLoadingOnRefresh(true);
    switch_->setOnRetry([this] { container_.invalidate(ivrFlowProvider); });
    // Skipping this step ends the setup; outside the setup the callback stays empty.
    std::function<void()> onSkip;
    if (inSetup_) {
        onSkip = [this] { container_.read(cloudPbxProvider).finishSetup(); };
    }
    footer_ = new PbxStepFooter(onSkip);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PbxStepBody(inSetup_, switch_), 1);
    outer->addWidget(new PbxStepBody(inSetup_, footer_));

    container_.listen(callSoundsProvider, this, [this] { refresh(); });
    container_.listenWithPrevious(
        pbxAudioPlaybackProvider, this,
        [this](const PbxPlaybackState& previous, const PbxPlaybackState& state) {
            refresh();
            if (state.error && state.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               {.isError = true});
                container_.read(pbxAudioPlaybackProvider).clearError();
            }
        });
    container_.listenWithPrevious(
        ivrFlowProvider, this,
        [this](const AsyncValue<IvrFlowState>& previous, const AsyncValue<IvrFlowState>& state) {
            // The view is brought up to date before any message is shown. While the flow has no
            // value there is nothing to report, hence the early return below.
            refresh();
            const IvrFlowState* before = previous.valueOrNull();
            const IvrFlowState* now = state.valueOrNull();
            if (!now) {
                return;
            }
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            // With no earlier value an error counts as new; otherwise it has to differ from the
            // one before. The save error goes first, and the else keeps a sync warning from adding
            // a second toast in the same pass. The warning is shown as it came, without being
            // resolved to a translated text.
            if (now->saveError && (!before || before->saveError != now->saveError)) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *now->saveError),
                               {.isError = true});
                container_.read(ivrFlowProvider).clearMessages();
            } else if (now->syncWarning && (!before || before->syncWarning != now->syncWarning)) {
                AppToast::show(*now->syncWarning, {.isError = true});
                container_.read(ivrFlowProvider).clearMessages();
            }
        });
    // Set after the last registration, so a callback that came earlier would have done nothing.
    // The call below draws the first state.
    listening_ = true;
    refresh();
}

QWidget* PbxCallRouting::editor() const {
    // Null until the flow has loaded, and again whenever the switch shows something other than the
    // data.
    return editor_.data();
}

void PbxCallRouting::refresh() {
    if (!listening_) {
        return;
    }
    const AsyncValue<IvrFlowState>& flow = container_.read(ivrFlowProvider).state();
    const AsyncValue<QList<CallSound>>& sounds = container_.read(callSoundsProvider).state();
    const PbxPlaybackState& playback = container_.read(pbxAudioPlaybackProvider).state();
    // The builder reuses the editor it made before, so only the first load, or a load after the
    // editor was dropped, creates one and seeds its number field.
    switch_->setValue<IvrFlowState>(flow, [this](const IvrFlowState& loaded) -> QWidget* {
        if (!editor_) {
            editor_ = new PbxIvrEditor(container_, loaded);
        }
        return editor_;
    });
    // shown() is read after setValue(), which decides the view. Testing it earlier would judge the
    // previous state.
    if (switch_->shown() != AsyncValueWidget::Shown::data) {
        // The switch deletes the editor it no longer shows; a later load makes a new one.
        editor_ = nullptr;
    } else if (editor_ && flow.hasValue()) {
        editor_->apply(flow.value(), sounds, playback);
    }
    // hasValue() comes first in both tests, because value() must not be read while the flow is
    // loading or has failed without data.
    const bool canSave = flow.hasValue() && flow.value().canSave();
    footer_->setLoading(flow.hasValue() && flow.value().isSaving);
    if (canSave) {
        // The task object is dropped at the end of the lambda, yet the coroutine runs on and
        // checks for itself whether the widget still exists.
        footer_->setPrimaryAction([this] {
            QCoro::Task<void> saving = save();
            Q_UNUSED(saving);
        });
    } else {
        footer_->setPrimaryAction({});
    }
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    // The footer is built without labels and gets them here on each pass, so the current language
    // is picked up at the next refresh.
    footer_->setLabels(texts.pbx_save_ivr(), texts.pbx_skip());
}

QCoro::Task<void> PbxCallRouting::save() {
    const QPointer<PbxCallRouting> self(this);
    // Copied before the wait, as members may be read afterwards only if the widget is still there.
    const bool inSetup = inSetup_;
    QCoro::Task<bool> saving = container_.read(ivrFlowProvider).save();
    const bool saved = co_await saving;
    // container_ is reached through this widget, so the check has to come before anything below. A
    // failed save also ends here; the listener on the flow reports its error.
    if (!saved || !self) {
        co_return;
    }
    // In the setup a successful save closes the step instead of showing a toast.
    if (inSetup) {
        container_.read(cloudPbxProvider).finishSetup();
    } else {
        AppToast::show(AppLocalizations::orEnglish(self).apiIntegrationTexts().pbx_ivr_saved(),
                       {.isSuccess = true});
    }
}
