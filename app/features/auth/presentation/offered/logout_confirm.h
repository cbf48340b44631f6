#pragma once

#include <QCoroTask>

#include <QString>

class AppLocalizations;
class ProviderContainer;
class QWidget;
struct UnsavedWork;

// Asks the user to confirm a logout, first warning of unsaved local work that the logout
// would delete. True only when the user chose "Logout"; a dismissal or a screen that went
// away while the work was being gathered gives false. The caller then shows its progress
// dialog and runs AuthController::logout().
QCoro::Task<bool> showLogoutConfirm(QWidget* context, ProviderContainer& container);

// What the confirmation says: a plain confirmation, or the list of unsaved work to be lost.
QString logoutConfirmMessage(const AppLocalizations& texts, const UnsavedWork& work);
