#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonTextField;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
struct InviteMemberState;

// The three step indicator circles: circle n is filled once the current step is n or later.
class InviteStepIndicator : public QWidget {
    Q_OBJECT
public:
    explicit InviteStepIndicator(QWidget* parent = nullptr);
    void setStep(int step);
    int step() const { return step_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int step_ = 1;
};

// Invites people by e-mail: into the company (no conversation), into a conversation, or, as
// an external stepper, outside users into a conversation. Step 1 offers to create a role,
// step 2 picks the position and collects addresses, step 3 collects outside addresses.
// The shared invitation state is reset after the first frame.
class InviteMemberStepperSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 400;

    InviteMemberStepperSideSheet(ProviderContainer& container,
                                 std::optional<QString> conversationSlug, bool isExternal,
                                 QWidget* parent = nullptr);
    ~InviteMemberStepperSideSheet() override;

    // Opens the sheet from the right (400 wide on desktop sizes, the window's width otherwise)
    // and completes when it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<QString> conversationSlug, bool isExternal = false);

    int step() const { return step_; }
    InviteStepIndicator* indicator() const { return indicator_; }
    CommonTextField* emailField() const { return emailField_; }
    QWidget* illustration() const { return illustration_; }
    CommonButton* addButton() const { return addButton_; }
    CommonButton* inviteButton() const { return inviteButton_; }
    QWidget* createRoleTile() const { return createRoleTile_; }
    QWidget* skipButton() const { return skipButton_; }
    QLabel* errorLabel() const { return errorLabel_; }
    // The chips' addresses, in order.
    QStringList chipTexts() const;
    // Removes the chip of `email` as its cross does.
    void removeChip(const QString& email);

    // Moves on from step 1 as "Skip" does.
    void skip();
    // Adds the field's address after its checks; the returned task ends when it is done.
    QCoro::Task<void> addEmailFromField();
    // Runs the invitation as "Invite Sent" does.
    QCoro::Task<void> runInvitation();
    // Pushes the role form and moves to step 2 when it closes.
    QCoro::Task<void> createRole();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildBody();
    // Below desktop size the picture gives its room to the form while the user types.
    void refreshIllustration();
    void applyState(const InviteMemberState& state);
    void refreshAddButton();
    void close();

    ProviderContainer& container_;
    std::optional<QString> slug_;
    bool isExternal_;
    int step_;
    bool adding_ = false;
    bool resetDone_ = false;
    InviteStepIndicator* indicator_ = nullptr;
    QWidget* illustration_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* body_ = nullptr;
    CommonTextField* emailField_ = nullptr;
    CommonButton* addButton_ = nullptr;
    CommonButton* inviteButton_ = nullptr;
    QWidget* createRoleTile_ = nullptr;
    QWidget* skipButton_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* chips_ = nullptr;
};
