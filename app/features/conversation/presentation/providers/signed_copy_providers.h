#pragma once

#include "framework/state/provider.h"

#include <memory>

class ReplaceMessageAttachment;
class SendSignedAttachmentCopy;

// The signed-copy operations over the session's upload use case and the conversations'
// message notifiers (messageListProvider).
extern const Provider<std::shared_ptr<SendSignedAttachmentCopy>> sendSignedAttachmentCopyProvider;
extern const Provider<std::shared_ptr<ReplaceMessageAttachment>> replaceMessageAttachmentProvider;
