// TWriter: writes a component tree in the text form of a stream. Only values that differ from
// their declared default are written, honouring each property's stored rule; a component's
// children are the ones its GetChildren lists; sub-objects are written as nested properties
// (Font.Name), collections as < item ... end >, component references by name (relative to the
// root, or "Form2.DataSource1" for components of other roots), events by handler name, and each
// object's DefineProperties values after its published properties.
#pragma once

#include "framework/core/filer.h"
#include "framework/core/form_text.h"
#include "framework/core/types.h"

#include <string>
#include <vector>

namespace fw {

class TPersistent;
class TPropInfo;

class TWriter : public TFiler {
public:
    TWriter() = default;

    TFormObject WriteRootComponent(TComponent* Root);

    void DefineProperty(const std::string& Name, std::function<void(TReader*)> ReadData,
                        std::function<void(TWriter*)> WriteData, bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                              std::function<void(TStream*)> WriteData, bool HasData) override;

    // Value lists, for DefineProperties.
    void WriteListBegin();
    void WriteListEnd();
    void WriteString(const std::string& Value);
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);
    void WriteIdent(const std::string& Value);
    void WriteChar(Char Value);

    // Writes the properties and children of Instance into the current stream object
    // (TComponent::WriteState calls it).
    void WriteData(TComponent* Instance);

private:
    void WriteComponent(TComponent* Component, TFormObject& Object);
    // Published properties, then DefineProperties values, of Instance into FProperties.
    void WriteProperties(TPersistent* Instance, const std::string& Prefix);
    void WriteProperty(TPersistent* Instance, const TPropInfo& Prop, const std::string& Prefix);
    void WriteDefinedValue(const std::string& Name, TFormValue Value);
    void AddValue(TFormValue Value);
    std::string ReferenceName(const TComponent* Component) const;

    TFormObject* FObject = nullptr;
    std::vector<TFormProperty>* FProperties = nullptr;
    // The path of the sub-object whose DefineProperties runs now ("Items.").
    std::string FPrefix;
    // Where values written through the value-list operations go: the open lists, innermost last.
    std::vector<std::vector<TFormValue>*> FValues;
};

std::string WriteComponentToText(TComponent* Root);
// Writes the form text at the stream's position.
void WriteComponentToStream(TComponent* Root, TStream* Stream);

} // namespace fw
