// TxkDBImage: the framework's picture control on one graphic or blob field, drawn by the library:
// a single line border with BorderStyle bsSingle, the picture centred or
// stretched, and until the picture is loaded the field's label (or the control's name) in
// parentheses, centred. Each picture is written back in its own format, never converted or
// dropped for it. It carries the run-time move, resize and INI mechanism of the text family's
// events, without avoidance, and binds by the library's rules (TxkFieldCarrier); dropped on a
// form in the designer, it binds to the first data source no other image there uses and to its first graphic
// (or else blob) field.
#pragma once

#include "framework/dbctrls/db_image.h"
#include "vantic/controls/field_carrier.h"

namespace vantic {

class TxkDBImage : public TxkFieldCarrier<fw::TDBImage> {
    FW_CLASS(TxkDBImage, TxkFieldCarrier<fw::TDBImage>)

public:
    // The image's differences in the run-time mechanism.
    static const TxkLayoutOptions LayoutOptions;

    explicit TxkDBImage(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBImage>& P);

    // Inside the border: the whole control, or one line less on each side with bsSingle.
    fw::TRect PictureArea() const;
    // Where the picture is drawn.
    fw::TRect DrawnRect() const;
    // What shows while no picture is loaded.
    std::string PlaceholderText() const;

    fw::TNotifyEvent OnComponentResizing;
    fw::TNotifyEvent OnComponentSizeChanged;

protected:
    ~TxkDBImage() override = default;
    void Paint() override;
    void UpdateData() override;

private:
    void BindPictureField();
};

} // namespace vantic
