#pragma once

// The side of the target on which a tooltip's card is placed when there is room.
enum class TooltipDirection { up, down };
