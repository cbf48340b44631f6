#pragma once

#include "features/contact_book/domain/entities/contact.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class CommonButton;
class CommonOutlinedButton;
class PermissionWidgetRef;
class ProviderContainer;
class QVBoxLayout;

// One contact's or member's details, derived anew from the books whenever they change: the
// live row of its list (the contact it was opened with once the row is gone), the info rows,
// the chat and invite controls, the contact type, the business card and, with the rights,
// edit and archive. `isDesktop`: embedded in the page's panel; else inside the details sheet,
// which it closes before handing over to another screen.
class ContactDetailsView : public QWidget {
    Q_OBJECT
public:
    ContactDetailsView(ProviderContainer& container, Contact contact, bool isDesktop,
                       QWidget* parent = nullptr);
    ~ContactDetailsView() override;

    // What the view derives now.
    struct Look {
        Contact live;
        bool fromDirectory = false;
        bool archiving = false;
        bool canEdit = false;
        bool canArchive = false;
        bool showChat = false;

        bool operator==(const Look&) const = default;
    };
    Look look() const;
    const Look& shown() const { return shown_; }

    CommonButton* editButton() const { return edit_; }
    CommonOutlinedButton* archiveButton() const { return archive_; }
    QWidget* chatButton() const { return chat_; }
    QWidget* inviteButton() const { return invite_; }
    QStringList infoLines() const;

    void onEdit();
    QCoro::Task<void> onArchive();
    void onOpenChat();
    void openInviteSheet();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void rebuild();
    // Closes the sheet the view sits in; the embedded view closes nothing.
    void dismissForOverlay();
    QWidget* buildInfoRows(QWidget* parent);
    QWidget* buildContactType(QWidget* parent);
    QWidget* buildBusinessCard(QWidget* parent);
    QWidget* buildGlyph(QWidget* parent, bool mobile);

    ProviderContainer& container_;
    Contact contact_;
    bool isDesktop_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    Look shown_;
    bool built_ = false;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    CommonButton* edit_ = nullptr;
    CommonOutlinedButton* archive_ = nullptr;
    QWidget* chat_ = nullptr;
    QWidget* invite_ = nullptr;
};
