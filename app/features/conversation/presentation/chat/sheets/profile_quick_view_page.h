#pragma once

#include "features/conversation/presentation/chat/sheets/profile_quick_view_base.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

// The profile page pushed on layouts without hover: the photo as a 200 px header with a
// back button, name, position, presence and role pill beside the personal-chat button,
// the e-mail row and a decorative footer.
class ProfileQuickViewPage : public ProfileQuickViewBase {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 200;

    // Reads the session's container.
    explicit ProfileQuickViewPage(ProfileQuickViewArgs args, QWidget* parent = nullptr);
    ProfileQuickViewPage(ProviderContainer* container, ProfileQuickViewArgs args,
                         QWidget* parent = nullptr);

    QToolButton* backButton() const { return back_; }
    // The e-mail row's text; empty when the row is not shown.
    QString emailText() const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QToolButton* back_ = nullptr;
    QLabel* email_ = nullptr;
    QWidget* footerStart_ = nullptr;
};
