#pragma once

#include <QString>

#include <optional>

class ProviderContainer;
class QWidget;
struct Attachment;

// A click on a file, video or audio attachment: a saved copy opens in the application
// the system gives its type ("Could not open the file" when none does); without one the
// download starts through the download queue where downloads are allowed.
void openOrDownloadAttachment(QWidget* context, ProviderContainer& container,
                              const Attachment& attachment, const std::optional<QString>& slug);
