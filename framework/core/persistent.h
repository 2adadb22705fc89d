// TPersistent: objects that can be copied with Assign and streamed as nested properties.
#pragma once

#include "framework/core/object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class TFiler;

class TPersistent : public TObject {
    FW_CLASS(TPersistent, TObject)

public:
    TPersistent() = default;
    // Drops the stream references still waiting to be set into this object.
    ~TPersistent() override;

    // Copies Source into this object. A class that does not know Source asks Source to copy itself
    // (AssignTo); when neither knows the other, the framework's cannot-assign error is raised.
    virtual void Assign(TPersistent* Source);

    // The name of the handler bound to a published event (the reader records it, the writer
    // writes it while the event is assigned); empty when none.
    std::string EventHandlerName(const std::string& Event) const;
    void SetEventHandlerName(const std::string& Event, const std::string& Handler);

protected:
    virtual void AssignTo(TPersistent* Dest);
    // Extra streamed values that are not published properties.
    virtual void DefineProperties(TFiler* Filer) {}
    friend class TFiler;
    friend class TReader;
    friend class TWriter;

private:
    std::unique_ptr<std::vector<std::pair<std::string, std::string>>> FEventHandlers;
};

} // namespace fw
