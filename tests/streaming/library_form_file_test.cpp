// A form file that sets the inherited properties of the library's panels and texts (caption,
// font, alignment, bevels, colour, state, events) loads, and writing the form gives the same file.
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/forms/headless_driver.h"
#include "tests/streaming/round_trip_form.h"

#include <gtest/gtest.h>

#include <string>

namespace vantic::test {
namespace {

const std::string FormHeader = "object RoundTripForm: TRoundTripForm\n"
                               "  Left = 0\n"
                               "  Top = 0\n"
                               "  Width = 320\n"
                               "  Height = 240\n"
                               "  Caption = 'RoundTripForm'\n"
                               "  ClientHeight = 240\n"
                               "  ClientWidth = 320\n"
                               "  Font.Charset = 1\n"
                               "  Font.Color = clWindowText\n"
                               "  Font.Height = -11\n"
                               "  Font.Name = 'MS Sans Serif'\n"
                               "  Font.Style = []\n";

const std::string Font = "    Font.Charset = 1\n"
                         "    Font.Color = clRed\n"
                         "    Font.Height = -16\n"
                         "    Font.Name = 'Arial'\n"
                         "    Font.Style = [fsBold]\n";

TEST(LibraryFormFile, InheritedPropertiesLoadAndWriteBackUnchanged) {
    const std::string panel = "    Left = 8\n    Top = 8\n    Width = 304\n    Height = 41\n"
                              "    Align = alTop\n    Color = clYellow\n    Enabled = False\n" +
                              Font +
                              "    ParentFont = False\n    Visible = False\n    OnClick = Notify\n"
                              "    TabOrder = 0\n    OnKeyDown = Key\n    OnDragDrop = DragDrop\n"
                              "    BevelInner = bvLowered\n    BevelOuter = bvNone\n    BevelWidth = 3\n"
                              "    Caption = 'Totals'\n    OnResize = Notify\n"
                              "    Alignment = ptaLowerRight\n";
    // Sized to its caption in the font.
    const std::string text = "    Left = 8\n    Top = 8\n    Width = 46\n    Height = 18\n"
                             "    Align = alBottom\n    Color = clYellow\n    Enabled = False\n" +
                             Font +
                             "    ParentColor = False\n    ParentFont = False\n    Visible = False\n"
                             "    OnClick = Notify\n    OnMouseDown = Mouse\n    OnStartDrag = StartDrag\n"
                             "    Alignment = taCenter\n    Caption = 'Totals'\n";
    struct Case {
        const char* ClassName;
        std::string Body;
    };
    const Case cases[] = {{"TxkPanel", panel}, {"TxkDBPanel", panel}, {"TxkText", text}, {"TxkDBText", text}};
    fw::THeadlessDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const std::string file =
            FormHeader + "  object Subject: " + c.ClassName + "\n" + c.Body + "  end\nend\n";
        fw::TComponent* form = nullptr;
        ASSERT_NO_THROW(form = fw::ReadComponentFromText(file, nullptr, fw::Application()));
        EXPECT_EQ(fw::WriteComponentToText(form), file);
        form->Free();
    }
}

} // namespace
} // namespace vantic::test
