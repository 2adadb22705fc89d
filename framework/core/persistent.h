// TPersistent: objects that can be copied with Assign and streamed as nested properties.
#pragma once

#include "framework/core/object.h"

namespace fw {

class TFiler;

class TPersistent : public TObject {
    FW_CLASS(TPersistent, TObject)

public:
    // Copies Source into this object. A class that does not know Source asks Source to copy itself
    // (AssignTo); when neither knows the other, the framework's cannot-assign error is raised.
    virtual void Assign(TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest);
    // Extra streamed values that are not published properties.
    virtual void DefineProperties(TFiler* Filer) {}
    friend class TFiler;
    friend class TReader;
    friend class TWriter;
};

} // namespace fw
