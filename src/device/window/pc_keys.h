// The PC keyboard's keys as the phone takes them: the virtual-key code of a
// Qt key, which the window sends as "Key %d".
#pragma once

#include <QtCore/qnamespace.h>
#include <optional>

namespace zephyra::device {

// The virtual-key code of a pressed key, as a German keyboard reports it
// (the code of the key, whatever the shift state: "%" is the key 5, code
// 53). None for the keys the window leaves alone (Enter, Delete, the arrow
// keys, Shift, Ctrl, Alt) and for keys that have no code.
std::optional<int> VirtualKeyFor(int qt_key, Qt::KeyboardModifiers modifiers);

}  // namespace zephyra::device
