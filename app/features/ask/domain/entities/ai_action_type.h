#pragma once

namespace ask {

// What a conversation made through the chat repository is for; no screen chooses one yet.
enum class AiActionType { none };

} // namespace ask
