#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// Where the keyboard's focus ring shows, the focus moved there by key presses as a keyboard
// user moves it: a message of the chat page and one of its actions, the message's More menu
// with its highlight, the chat list's keyboard row, a cell of the composer's emoji picker, and
// the sign-in address field and its button; light and dark, English and Myanmar
// ("keyboard_focus_<screen>_<look>"). Starts on the sample team chat and closes what it opens.
bool saveKeyboardFocusShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save);
