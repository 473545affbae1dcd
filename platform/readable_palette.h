#pragma once
// The style's palette with disabled text that can be read.

#include <QPalette>

namespace tintora {

// palette with every disabled text role in a grey of at least 4.5 : 1 against the disabled
// backgrounds; those backgrounds keep their colors, so read-only controls still look read-only.
QPalette withReadableDisabledText(QPalette palette);

}  // namespace tintora
