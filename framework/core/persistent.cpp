/*
 * Copies objects by double dispatch and keeps the handler names of their events. Assign hands over
 * to the source's AssignTo, whose base version throws, so a copy works only where one side
 * overrides its method.
 */
#include "framework/core/persistent.h"

#include "framework/core/class_impl.h"
#include "framework/core/global_roots.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPersistent)

TPersistent::~TPersistent() {
    RemovePendingReferences(this);
}

void TPersistent::Assign(TPersistent* Source) {
    if (!Source) throw EConvertError("Cannot assign a nil to a " + ClassName());
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    const std::string from = ClassName();
    const std::string to = Dest ? Dest->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + to);
}

std::string TPersistent::EventHandlerName(const std::string& Event) const {
    // The list exists only once a name has been set.
    if (FEventHandlers)
        for (const auto& [event, handler] : *FEventHandlers)
            if (event == Event) return handler;
    return {};
}

void TPersistent::SetEventHandlerName(const std::string& Event, const std::string& Handler) {
    if (!FEventHandlers)
        FEventHandlers = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
    for (auto& [event, handler] : *FEventHandlers)
        if (event == Event) {
            // An empty Handler overwrites the name but keeps the entry, which then reads like a
            // missing one.
            handler = Handler;
            return;
        }
    FEventHandlers->emplace_back(Event, Handler);
}

} // namespace fw
