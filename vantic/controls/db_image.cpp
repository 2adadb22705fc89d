/*
 * Draws a field's picture, or a text in its place until the picture is loaded, and writes the
 * picture back to the field. Paint takes the target rectangle from DrawnRect, which builds on
 * PictureArea, so border, centring and stretching are worked out in one path. In the designer, the
 * constructor sets the data source first, because the search for a picture field starts from it.
 */
#include "vantic/controls/db_image.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/streams.h"
#include "framework/data/field_kinds.h"
#include "framework/forms/form.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/controls/design_binding.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBImage)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBImage::StaticClass()}), true);
}

const TxkLayoutOptions TxkDBImage::LayoutOptions{.HasAvoidance = false, .IniExtension = ieWhenNoDot};

void TxkDBImage::Published(fw::TPublisher<TxkDBImage>& P) {
    // Avoidance is off here and in LayoutOptions; the two have to agree.
    PublishLayout(P, {.FlagsAlwaysStored = true, .DragAlwaysStored = true, .Avoidance = false});
    fw::PublishDragEvents(P);
    P.Event("OnComponentResizing", &TxkDBImage::OnComponentResizing);
    P.Event("OnComponentSizeChanged", &TxkDBImage::OnComponentSizeChanged);
}

TxkDBImage::TxkDBImage(fw::TComponent* AOwner)
    : TxkFieldCarrier(AOwner, LayoutOptions, &OnComponentResizing, &OnComponentSizeChanged) {
    SetParentColor(false);
    if (ComponentState().Contains(fw::csDesigning)) {
        SetDataSource(xkUnusedDataSource(AOwner, this));
        BindPictureField();
    }
}

void TxkDBImage::BindPictureField() {
    fw::TField* field = xkFirstFieldOfType(DataSource(), {fw::ftGraphic});
    // Only tried when there is no graphic field at all, so a graphic field wins even if a blob
    // field stands before it.
    if (!field) field = xkFirstFieldOfType(DataSource(), {fw::ftBlob, fw::ftTypedBinary});
    if (field) SetDataField(field->FieldName());
}

// Written whole in the graphic's own format, so that an error of the write reaches the caller.
void TxkDBImage::UpdateData() {
    // The cast gives null both for no field and for a field that is no blob; nothing is written
    // then. An empty picture does get written, as an empty string.
    auto* blob = dynamic_cast<fw::TBlobField*>(Field());
    if (!blob) return;
    fw::TStringStream stream;
    if (fw::TGraphic* graphic = Picture()->Graphic(); graphic && !graphic->Empty())
        graphic->SaveToStream(&stream);
    blob->SetAsString(stream.DataString());
}

fw::TRect TxkDBImage::PictureArea() const {
    const int border = BorderStyle() == fw::bsSingle ? fw::GetSystemMetrics(fw::SM_CXBORDER) : 0;
    return fw::InflateRect(ClientRect(), -border, -border);
}

fw::TRect TxkDBImage::DrawnRect() const {
    const fw::TRect area = PictureArea();
    if (Stretch()) return area;
    const int w = Picture()->Width();
    const int h = Picture()->Height();
    if (!Center()) return fw::Bounds(area.Left, area.Top, w, h);
    // A 40 x 20 picture in a 100 x 80 area is moved in by 30 and 30. One 120 wide gets -10, so it
    // overhangs equally on both sides.
    return fw::Bounds(area.Left + (area.Width() - w) / 2, area.Top + (area.Height() - h) / 2, w, h);
}

std::string TxkDBImage::PlaceholderText() const {
    const fw::TField* field = Field();
    return "(" + (field ? field->DisplayLabel() : Name()) + ")";
}

void TxkDBImage::Paint() {
    fw::TCanvas* canvas = Canvas();
    fw::TRect client = ClientRect();
    if (BorderStyle() == fw::bsSingle)
        fw::Frame3D(canvas, client, fw::clWindowFrame, fw::clWindowFrame,
                    fw::GetSystemMetrics(fw::SM_CXBORDER));
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(fw::bsSolid);
    canvas->FillRect(client);
    if (ContentLoaded()) {
        // A loaded but empty picture shows just the background, without the placeholder.
        if (fw::TGraphic* graphic = Picture()->Graphic(); graphic && !graphic->Empty())
            canvas->StretchDraw(DrawnRect(), graphic);
    } else {
        canvas->Font()->Assign(Font());
        fw::TRect text = client;
        canvas->DrawText(PlaceholderText(), text, fw::DT_CENTER | fw::DT_VCENTER | fw::DT_SINGLELINE);
    }
    const fw::TCustomForm* form = fw::GetParentForm(this);
    // Marks the form's active control, at run time only; drawn last so that the picture cannot
    // cover the frame.
    if (form && form->ActiveControl() == this && !ComponentState().Contains(fw::csDesigning)) {
        fw::TRect frame = client;
        fw::Frame3D(canvas, frame, fw::clWindowFrame, fw::clWindowFrame, 1);
    }
}

} // namespace vantic
