#pragma once
// The help panel's text, shown until the first tile is loaded.

#include <QString>

namespace tintora {

// The 34 lines of the help text, each ended by CR LF, the last one included.
QString helpText();

}  // namespace tintora
