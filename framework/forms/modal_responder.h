// The one seam through which tests answer modal forms: the modal responder, called with the form
// as soon as it is shown, before its loop runs. It may click the form's buttons through the back
// end (THeadlessDriver does that by name) or set the form's ModalResult.
#pragma once

#include <functional>

namespace fw {

class TCustomForm;

using TModalResponder = std::function<void(TCustomForm* Form)>;
// Installs the responder for modal forms; answers the one it replaces.
TModalResponder SetModalResponder(TModalResponder Responder);
// What ShowModal calls once the form is shown.
void CallModalResponder(TCustomForm* Form);

} // namespace fw
