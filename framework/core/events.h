// Method types: events are std::function members, fired only when assigned. Parameters the
// framework passes by reference ("var") are C++ references, so a handler can change them.
#pragma once

#include "framework/core/set.h"
#include "framework/core/types.h"

#include <functional>

namespace fw {

class TObject;

enum TShiftStateMember : Byte {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble, // the press is the second of a double click
};
using TShiftState = TSet<TShiftStateMember>;

enum TMouseButton : Byte {
    mbLeft,
    mbRight,
    mbMiddle,
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, Char& Key)>;

} // namespace fw
