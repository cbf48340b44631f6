/*
 * Builds the scrolling options body of the behaviour sheet and handles taps on it. rebuildBody()
 * picks between the spinner and the options, and buildOptions() stacks the category sections, a
 * divider and one section per model provider. A tap writes to a selection provider and not to the
 * chip; onSelection() then brings the chips in line with the provider's state. In individual mode
 * the non-empty categories can all be chosen from, otherwise working style and tone appear only in
 * a read-only section. Sections and chips carry dynamic properties, and the later lookups depend
 * on these.
 */
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"

#include "common_widget/decor/common_divider.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/views/async_value_widget.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/behavior_chip.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

// The options body of the behaviour sheet: the category sections and the providers' models.
namespace ask {

namespace {

constexpr QRgb kSectionModelFillLight = 0xFFEBEDFF;

// Shows one model name and takes no taps. The size hint and the painting both use the font()
// below, so the fill always fits the text it was measured for.
class BehaviorModelChip : public QWidget {
public:
    BehaviorModelChip(QString model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
        setObjectName(QStringLiteral("behaviorModelChip"));
        setProperty("model", model_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Leaves 12 free on the left and right and 6 above and below: a name 80 wide in a font 17
        // high gives a chip of 104 × 29. The fixed size policy keeps the flow from stretching it.
        return {metrics.horizontalAdvance(model_) + 24, metrics.height() + 12};
    }

protected:
    // Hides QWidget::font(), which is not virtual. Only calls made through this class get the
    // theme's font; code holding a plain QWidget pointer still gets the widget's own.
    QFont font() const {
        return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 700, 1.2});
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                                        : QColor::fromRgba(kSectionModelFillLight));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
        painter.setPen(appColors(this).brandText);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, model_);
    }

private:
    QString model_;
};

} // namespace

void BotBehaviorSelectorSideSheet::rebuildBody() {
    const AsyncValue<std::optional<BotBehaviorResponse>>& response =
        container_.read(botBehaviorResponseProvider).state();
    // The spinner also covers a reload that still holds an old profile, as long as the first
    // values have not been taken over. After that a reload leaves the sections on screen, so the
    // list does not flicker. A profile that failed to load is no longer loading and goes on to the
    // options.
    if (response.isLoading() && (!response.hasValue() || !initialized_)) {
        spinner_->show();
        options_->hide();
        return;
    }
    spinner_->hide();
    options_->show();
    const AsyncValue<BotBehaviorOptionsResponse>& options =
        container_.read(botBehaviorOptionsProvider).state();
    // The builder ignores the value it is handed, because buildCategorySections() reads the same
    // provider again.
    options_->setValue<BotBehaviorOptionsResponse>(
        options, [this](const BotBehaviorOptionsResponse&) { return buildOptions(); });
}

QWidget* BotBehaviorSelectorSideSheet::buildOptions() {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("botBehaviorSections"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    buildCategorySections(column);
    column->addSpacing(20);
    auto* divider = new CommonDivider(content);
    divider->setThickness(1.5);
    // The colour is looked up from the sheet because the new content has no parent yet through
    // which a theme could be found.
    divider->setColor(appColors(this).divider);
    column->addWidget(divider);
    buildProvidersSection(column);
    // Takes up the spare height, so that a few short sections stay at the top and are not spread
    // over the viewport.
    column->addStretch(1);
    scroll->setWidget(content);
    // Remembered for onSelection() and the lookups by title, which search below this widget. It
    // has to be replaced with each build, or they would go on reading the chips of the previous
    // one.
    sections_ = content;
    return scroll;
}

QWidget* BotBehaviorSelectorSideSheet::buildSectionLabel(const QString& title) {
    QLabel* label = behaviorText(
        title, AppTextStyle{13, 500, 1.3},
        behaviorFaded(ThemeController::themeOf(this).colorScheme.onSurface, 0.8F), this);
    label->setWordWrap(true);
    return label;
}

namespace {

// A titled section whose chips wrap with 10 of space both ways.
QWidget* behaviorSection(const QString& title, QWidget* label, QWidget* parent, QWidget** wrapOut) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("behaviorSection"));
    section->setProperty("sectionTitle", title);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(10);
    // The label was created as a child of the sheet. Adding it here makes it a child of the
    // section, so it is deleted along with the section on the next rebuild.
    column->addWidget(label);
    auto* wrap = new QWidget(section);
    new QuillToolbarFlow(wrap, 10);
    column->addWidget(wrap);
    *wrapOut = wrap;
    return section;
}

} // namespace

void BotBehaviorSelectorSideSheet::buildCategorySections(QVBoxLayout* column) {
    const AsyncValue<BotBehaviorOptionsResponse>& options =
        container_.read(botBehaviorOptionsProvider).state();
    if (!options.hasValue()) {
        return;
    }
    const bool individual = individualMode();
    // Kept as the record of what this build shows. onSelection() compares it with the current
    // values to tell whether marking chips is enough or the sections must be built again.
    builtReadOnly_ = readOnlyValues();
    const auto addSingleSelect = [&](const BotBehaviorCategory& category) {
        const bool isTone = category.key == QString::fromLatin1(toneKey);
        // With nothing chosen this is empty and equals no option, so the section starts without a
        // marked chip.
        const std::optional<QString> current = selectedValueOf(category.key);
        QWidget* wrap = nullptr;
        column->addWidget(behaviorSection(category.title, buildSectionLabel(category.title),
                                          column->parentWidget(), &wrap));
        for (const BotBehaviorOption& option : category.options) {
            // Key and value are copied because the chip's callback runs long after this loop and
            // its references are gone.
            const QString key = category.key;
            const QString value = option.value;
            auto* chip = new BehaviorChip(
                option.label, botBehaviorEmojiFor(option.value), current == option.value,
                [this, isTone, key, value] {
                    if (isTone) {
                        onToneSelect(value);
                    } else {
                        onBehaviorSelect(key, value);
                    }
                },
                BehaviorChipStyle::selector(), false, wrap);
            chip->setProperty("optionValue", value);
            // Only chips that can be chosen get a category key. onSelection() uses it to find them
            // and passes over the read-only ones, which must stay marked.
            chip->setProperty("categoryKey", key);
            wrap->layout()->addWidget(chip);
        }
    };
    const QList<BotBehaviorCategory>& categories = options.value().categories;
    for (const BotBehaviorCategory& category : categories) {
        if (category.options.isEmpty()) {
            continue;
        }
        // Outside individual mode these two categories cannot be chosen here; their current values
        // go into the read-only section below.
        if (!individual && (category.key == QString::fromLatin1(toneKey) ||
                            category.key == QString::fromLatin1(workingStyleKey))) {
            continue;
        }
        addSingleSelect(category);
    }
    if (individual) {
        return;
    }
    // Company mode: what the assigned behaviour sets, read-only.
    QList<BotBehaviorOption> candidates;
    // Looks the categories up by key so that working style comes before tone, whatever order the
    // options list them in.
    for (const QString& key :
         {QString::fromLatin1(workingStyleKey), QString::fromLatin1(toneKey)}) {
        for (const BotBehaviorCategory& category : categories) {
            if (category.key == key) {
                candidates += category.options;
            }
        }
    }
    const QStringList& shown = builtReadOnly_;
    if (candidates.isEmpty() || shown.isEmpty()) {
        return;
    }
    QList<BotBehaviorOption> matching;
    // Goes through the options and not the chosen values, because the label shown on a chip is
    // found only there. A chosen value that no option offers is left out.
    for (const BotBehaviorOption& option : candidates) {
        if (shown.contains(option.value)) {
            matching << option;
        }
    }
    if (matching.isEmpty()) {
        return;
    }
    const QString title = AppLocalizations::orEnglish(this).askTexts().ask_overflow_behavior();
    QWidget* wrap = nullptr;
    column->addWidget(
        behaviorSection(title, buildSectionLabel(title), column->parentWidget(), &wrap));
    for (const BotBehaviorOption& option : matching) {
        auto* chip = new BehaviorChip(option.label, botBehaviorEmojiFor(option.value), true, {},
                                      BehaviorChipStyle::selector(), true, wrap);
        chip->setProperty("optionValue", option.value);
        wrap->layout()->addWidget(chip);
    }
}

void BotBehaviorSelectorSideSheet::buildProvidersSection(QVBoxLayout* column) {
    const BotBehaviorResponse* response = profile();
    if (!response || response->providers.isEmpty()) {
        return;
    }
    // The hash has no fixed order, so the keys are also listed as they first appear. Entries (a,
    // m1), (b, m2), (a, m3) give section a with m1 and m3, then section b with m2.
    QStringList keys;
    QHash<QString, QStringList> models;
    for (const BotBehaviorProvider& provider : response->providers) {
        if (!models.contains(provider.provider)) {
            keys << provider.provider;
        }
        models[provider.provider] << provider.model;
    }
    for (const QString& key : keys) {
        const QString title = AiProvider::displayName(key);
        QWidget* wrap = nullptr;
        column->addWidget(
            behaviorSection(title, buildSectionLabel(title), column->parentWidget(), &wrap));
        for (const QString& model : models.value(key)) {
            wrap->layout()->addWidget(new BehaviorModelChip(model, wrap));
        }
    }
}

QStringList BotBehaviorSelectorSideSheet::sectionTitles() const {
    QStringList titles;
    // Returns nothing while the spinner has taken the place of the options, even if sections from
    // an earlier build still exist.
    if (!sections_ || options_->isHidden()) {
        return titles;
    }
    for (QWidget* section : sections_->findChildren<QWidget*>(QStringLiteral("behaviorSection"),
                                                              Qt::FindDirectChildrenOnly)) {
        if (!section->isHidden()) {
            titles << section->property("sectionTitle").toString();
        }
    }
    return titles;
}

namespace {

// Returns the first section that is not hidden and has this title, or null. Only direct children
// are searched, which is where the build functions place their sections. If two sections share a
// title, the later one cannot be reached this way.
QWidget* behaviorSectionNamed(QWidget* sections, const QString& title) {
    if (!sections) {
        return nullptr;
    }
    for (QWidget* section : sections->findChildren<QWidget*>(QStringLiteral("behaviorSection"),
                                                             Qt::FindDirectChildrenOnly)) {
        if (!section->isHidden() && section->property("sectionTitle").toString() == title) {
            return section;
        }
    }
    return nullptr;
}

} // namespace

QList<BehaviorChip*> BotBehaviorSelectorSideSheet::chipsOf(const QString& title) const {
    QWidget* section = behaviorSectionNamed(sections_, title);
    // Selectable and read-only chips are both returned. An unknown title gives an empty list.
    return section ? section->findChildren<BehaviorChip*>() : QList<BehaviorChip*>();
}

QStringList BotBehaviorSelectorSideSheet::modelsOf(const QString& title) const {
    QStringList models;
    if (QWidget* section = behaviorSectionNamed(sections_, title)) {
        for (QWidget* chip : section->findChildren<QWidget*>(QStringLiteral("behaviorModelChip"))) {
            models << chip->property("model").toString();
        }
    }
    return models;
}

// Tones are kept in a list of their own, but a section marks a single chip, so only the first tone
// counts: with tones x and y the chip for x is marked. A key that was never set gives no value.
std::optional<QString> BotBehaviorSelectorSideSheet::selectedValueOf(const QString& key) const {
    if (key == QString::fromLatin1(toneKey)) {
        const QStringList& tones = container_.read(selectedTonesProvider).state();
        return tones.isEmpty() ? std::nullopt : std::optional<QString>(tones.first());
    }
    return container_.read(selectedBehaviorsProvider).state().value(key);
}

// The working style, if any, followed by the tones. In individual mode the list is always empty,
// so a tap there never looks like a change of the read-only section and the chips are marked in
// place.
QStringList BotBehaviorSelectorSideSheet::readOnlyValues() const {
    if (individualMode()) {
        return {};
    }
    QStringList shown;
    if (const std::optional<QString> style = container_.read(selectedBehaviorsProvider)
                                                 .state()
                                                 .value(QString::fromLatin1(workingStyleKey))) {
        shown << *style;
    }
    return shown + container_.read(selectedTonesProvider).state();
}

void BotBehaviorSelectorSideSheet::onSelection() {
    // A tap marks its chip in place, so the list keeps its scroll position; only a change of
    // what the read-only section shows rebuilds the sections.
    if (!sections_ || readOnlyValues() != builtReadOnly_) {
        rebuildBody();
    } else {
        for (BehaviorChip* chip : sections_->findChildren<BehaviorChip*>()) {
            const QVariant key = chip->property("categoryKey");
            if (key.isValid()) {
                chip->setSelected(selectedValueOf(key.toString()) ==
                                  chip->property("optionValue").toString());
            }
        }
    }
    // Needed on both paths, since a selection can make the sheet differ from its initial values or
    // match them again.
    refreshUpdateButton();
}

void BotBehaviorSelectorSideSheet::onToneSelect(const QString& value) {
    // Replaces the whole list, so several tones taken from the profile shrink to the tapped one.
    container_.read(selectedTonesProvider).set(QStringList{value});
}

void BotBehaviorSelectorSideSheet::onBehaviorSelect(const QString& key, const QString& value) {
    // Works on a copy and sets it as a whole: the choices in other categories are kept, and the
    // change goes through the provider that the sheet listens to.
    BehaviorSelection next = container_.read(selectedBehaviorsProvider).state();
    next.insert(key, value);
    container_.read(selectedBehaviorsProvider).set(std::move(next));
}

} // namespace ask
