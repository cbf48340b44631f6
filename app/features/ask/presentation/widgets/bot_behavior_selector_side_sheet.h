#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class BalanceAmountLabel;
class BehaviorChip;
class CommonButton;
class ElidedLabel;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
enum class BotProfileType;
struct AppTextStyle;
struct BotBehaviorResponse;
class QColor;
class QString;

namespace ask {

struct BotBehaviorSaveState;
class BehaviorBalanceBar;

// The sheet's labels: one text style in one colour.
QLabel* behaviorText(const QString& text, const AppTextStyle& style, const QColor& color,
                     QWidget* parent);
QColor behaviorFaded(QColor color, float alpha);

// The member's assistant profile: avatar, name, the AI token balance of the behaviour the
// company assigned, the personality choices and the models the behaviour may use. In
// individual key mode every option category can be changed; in company mode tone and
// working style come from the assigned behaviour and are shown read-only. Update saves the
// changes and closes the sheet.
class BotBehaviorSelectorSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char defaultAvatar[] = "assets/svgs/ai_avatar/default.svg";
    // The option categories the sheet treats by name.
    static constexpr char genderKey[] = "gender";
    static constexpr char toneKey[] = "tone";
    static constexpr char workingStyleKey[] = "working_style";

    explicit BotBehaviorSelectorSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~BotBehaviorSelectorSideSheet() override;

    using QWidget::show;
    // A right-hand sheet, 30 % of the window wide on desktop sizes and full width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    // What is shown, for tests and screenshots.
    bool isInitialized() const { return initialized_; }
    QString shownName() const;
    // The picture the avatar draws: its URL or path, or the default avatar's asset.
    QString avatarSource() const { return avatarSource_; }
    QWidget* avatarHeader() const { return avatarHeader_; }
    InkIconButton* editNameButton() const { return editName_; }
    CommonButton* updateButton() const { return update_; }
    // Null without an assigned behaviour.
    BalanceAmountLabel* balanceLabel() const;
    BehaviorBalanceBar* balanceBar() const;
    // "Usage reset on …" and "<quota> Tk"; empty when not shown.
    QString resetText() const;
    QString quotaText() const;
    bool showsFooter() const;
    bool showsBodySpinner() const;
    // Section titles in order, the providers' after the categories'.
    QStringList sectionTitles() const;
    // The chips under a section title.
    QList<BehaviorChip*> chipsOf(const QString& title) const;
    QStringList modelsOf(const QString& title) const;

    // As the avatar header's tap and the name row's edit icon do.
    QCoro::Task<void> onAvatarTap();
    QCoro::Task<void> onEditName();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool individualMode() const;
    const BotBehaviorResponse* profile() const;
    void onProfile();
    void applyInitial(const BotBehaviorResponse& profile, std::optional<QString> workingStyle,
                      QStringList tones);
    void onSaveState(const BotBehaviorSaveState& previous, const BotBehaviorSaveState& next);
    void rebuildAvatar();
    void rebuildName();
    void rebuildBalance();
    void rebuildBody();
    QWidget* buildOptions();
    void buildCategorySections(QVBoxLayout* column);
    void buildProvidersSection(QVBoxLayout* column);
    QWidget* buildSectionLabel(const QString& title);
    void refreshUpdateButton();
    void onUpdate();
    std::optional<QString> selectedValueOf(const QString& key) const;
    // The working style and tones the company-mode "Behavior" section shows.
    QStringList readOnlyValues() const;
    void onSelection();
    void onToneSelect(const QString& value);
    void onBehaviorSelect(const QString& key, const QString& value);
    void setName(const QString& name);

    ProviderContainer& container_;
    bool initialized_ = false;
    QHash<QString, std::optional<QString>> initialBehaviors_;
    QStringList initialTones_;
    QString initialName_;
    QString name_;
    std::optional<QString> avatarUrl_;
    std::optional<QString> profileId_;
    std::optional<BotProfileType> profileType_;
    std::optional<QString> initialProfileId_;
    // The one local file this sheet may draw: the upload the avatar sheet handed back here.
    std::optional<QString> pickedLocalPath_;
    QString avatarSource_;

    QWidget* avatarHeader_ = nullptr;
    QWidget* avatarSlot_ = nullptr;
    ElidedLabel* nameLabel_ = nullptr;
    InkIconButton* editName_ = nullptr;
    QWidget* balanceHost_ = nullptr;
    QPointer<BalanceAmountLabel> balanceLabel_;
    QPointer<BehaviorBalanceBar> balanceBar_;
    QPointer<QLabel> resetLabel_;
    QPointer<QLabel> quotaLabel_;
    QWidget* bodyHost_ = nullptr;
    AsyncValueWidget* options_ = nullptr;
    QWidget* spinner_ = nullptr;
    QPointer<QWidget> sections_;
    QStringList builtReadOnly_;
    CommonButton* update_ = nullptr;
};

// The balance bar: the used share of the quota on a track, or the full brand gradient
// when the behaviour is unlimited.
class BehaviorBalanceBar : public QWidget {
    Q_OBJECT
public:
    explicit BehaviorBalanceBar(QWidget* parent = nullptr);
    void setUnlimited(bool unlimited);
    void setProgress(double progress);
    bool isUnlimited() const { return unlimited_; }
    double progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool unlimited_ = false;
    double progress_ = 0;
};

} // namespace ask
