// The component palette: the classes a library offers the designer, on named pages. Each page
// keeps its classes in registration order, and the pages keep the order they first appeared in.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

#include <initializer_list>
#include <vector>

namespace fw {

// Registers the classes for streaming (RegisterClass) and puts each on Page after those already
// there. Page names compare without case; a class already on the palette stays where it is. A
// class that is not a component the designer can create (one with a virtual constructor) raises
// EComponentError before anything is registered.
void RegisterComponents(const String& Page, std::initializer_list<TClass> Classes);

std::vector<String> PalettePages();
// The classes of Page in registration order; none for an unknown page.
std::vector<TClass> PaletteClasses(const String& Page);

} // namespace fw
