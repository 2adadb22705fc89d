// The class registry: classes that streams create by name. A class registers once, before any
// stream that names it is read (typically from the initialisation code of its module).
#pragma once

#include "framework/core/object.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace fw {

void RegisterClass(TClass Class);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass Class);
// The registered class of that name (compared without case), or nullptr.
TClass GetClass(const std::string& ClassName);
// As GetClass, but a missing class raises EClassNotFound.
TClass FindClass(const std::string& ClassName);
// Every registered class, in the order of registration.
std::vector<TClass> GetRegisteredClasses();

} // namespace fw
