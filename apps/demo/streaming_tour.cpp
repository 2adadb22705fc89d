// The demo's first part: a designed form goes through the streaming system. The form text below is
// read into components, the tree is printed with every published property, and the tree is
// written back and read again to show that the round trip keeps it whole.
#include "apps/demo/streaming_tour.h"

#include "apps/demo/demo_components.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"

#include <cstdio>
#include <string>

namespace {

// The text starts right after the opening parenthesis because RunStreamingTour compares it
// character by character with what the writer produces; a change of spacing changes the printed
// verdict. Grid names CustomerSource before that object appears, so the reader cannot settle the
// reference until later.
const char* const SampleForm = R"(object CustomerForm: TDemoForm
  Caption = 'Customer''s accounts'
  object Customers: TDemoTable
    TableName = 'customer.dbf'
    Active = True
    AfterOpen = CustomersAfterOpen
  end
  object Toolbar: TDemoPanel
    Height = 40
    Align = alTop
    Caption = 'Find a customer'
    object Countries: TDemoListBox
      Left = 8
      Top = 8
      Items.Strings = (
        'Belgium'
        'Canada'
        'Japan')
    end
    object OkButton: TDemoButton
      Left = 120
      Top = 8
      Caption = 'OK'
      Default = True
      OnClick = OkButtonClick
    end
  end
  object Grid: TDemoGrid
    Align = alClient
    DataSource = CustomerSource
    Columns = <
      item
        FieldName = 'NAME'
        Width = 120
      end
      item
        FieldName = 'BALANCE'
        Alignment = taRightJustify
      end>
  end
  object CustomerSource: TDemoDataSource
    DataSet = Customers
  end
end
)";

// Walks the published properties by recursion. Prefix carries the path so far, so the first column
// of the grid prints its field name as Columns[0].FieldName, at the same indentation as the simple
// properties.
void PrintProperties(const fw::TPersistent* Instance, const std::string& Prefix, const std::string& Indent) {
    for (const fw::TPropInfo* p : fw::GetPropList(Instance->ClassType())) {
        if (p->Name() == "Name") continue; // shown in the heading
        const std::string name = Prefix + p->Name();
        if (p->Kind() != fw::tkClass) {
            std::printf("%s%s = %s\n", Indent.c_str(), name.c_str(), p->GetText(Instance).c_str());
            continue;
        }
        // An unset object property gives a null pointer here, fails the three tests below and
        // prints nothing.
        auto* object = dynamic_cast<const fw::TPersistent*>(std::get<fw::TObject*>(p->GetValue(Instance)));
        // String lists and collections are tested before the general case, which would accept them
        // too and list their properties instead of their contents.
        if (auto* strings = dynamic_cast<const fw::TStrings*>(object)) {
            std::printf("%s%s = %s\n", Indent.c_str(), name.c_str(), strings->CommaText().c_str());
        } else if (auto* collection = dynamic_cast<const fw::TCollection*>(object)) {
            for (int i = 0; i < collection->Count(); ++i)
                PrintProperties(collection->Items(i), name + "[" + std::to_string(i) + "].", Indent);
        } else if (object)
            PrintProperties(object, name + ".", Indent);
    }
}

// Prints the heading and properties of a component, then its children two spaces further in. Root
// is handed down unchanged, because GetChildren needs the root of the whole tree at each level.
void PrintTree(fw::TComponent* Component, fw::TComponent* Root, const std::string& Indent) {
    std::printf("%s%s: %s\n", Indent.c_str(), Component->Name().c_str(), Component->ClassName().c_str());
    PrintProperties(Component, "", Indent + "    ");
    Component->GetChildren([&](fw::TComponent* Child) { PrintTree(Child, Root, Indent + "  "); }, Root);
}

} // namespace

namespace demo {

// The result depends on the two written texts being equal. Whether the first also matches
// SampleForm is printed but does not affect it.
bool RunStreamingTour() {
    // Comes before the first read, which has to find the classes by the names in the text.
    RegisterDemoClasses();
    try {
        // The cast relies on the first line of SampleForm naming TDemoForm as the root's class.
        auto* form = static_cast<demo::TDemoForm*>(fw::ReadComponentFromText(SampleForm, nullptr));
        std::printf("DB Vantic demo: the sample form, read through the streaming system\n\n");
        PrintTree(form, form, "");

        std::printf("\nBound while reading: OkButton field %s, Customers field %s\n",
                    form->OkButton ? "set" : "missing", form->Customers ? "set" : "missing");
        // Calls the handler through the event property, as a click would, which shows that the
        // name OkButtonClick was bound to a method. The log is printed afterwards to include its
        // entry.
        form->OkButton->OnClick(form->OkButton);
        std::printf("Handlers run:\n%s", form->Log.c_str());

        const std::string written = fw::WriteComponentToText(form);
        // The copy is built from the written text, not from SampleForm, so a value lost in reading
        // or changed in writing shows up as a difference.
        auto* copy = fw::ReadComponentFromText(written, nullptr);
        const bool equal = fw::WriteComponentToText(copy) == written;
        std::printf("\nWritten back (%s the embedded text):\n%s\nRound trip: %s\n",
                    written == SampleForm ? "the same as" : "differs from", written.c_str(),
                    equal ? "the reread tree writes the same text" : "DIFFERENT");
        copy->Free();
        form->Free();
        return equal;
    } catch (const fw::Exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return false;
    }
}

} // namespace demo
