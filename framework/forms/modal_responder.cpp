/*
 * Keeps one process-wide callback in a function-local static, swapped by moves; while it is empty,
 * calling it does nothing.
 */
#include "framework/forms/modal_responder.h"

#include <utility>

namespace fw {

namespace {

TModalResponder& Responder() {
    static TModalResponder responder;
    return responder;
}

} // namespace

TModalResponder SetModalResponder(TModalResponder Value) {
    TModalResponder previous = std::move(Responder());
    Responder() = std::move(Value);
    return previous;
}

void CallModalResponder(TCustomForm* Form) {
    if (Responder()) Responder()(Form);
}

} // namespace fw
