// What the controls on a blob field (the memo and the image) share: loading the field's content
// can be put off. With AutoDisplay (the default) the content comes with every record; without it
// the control shows the field's label in parentheses until the user asks for the content with
// Enter or a double click, or code calls Load. Once loaded, the content follows the field while
// the record is being edited, and gives way to the label again when the record changes.
#pragma once

#include "framework/dbctrls/field_control.h"

namespace fw {

class TBlobFieldControl : public TFieldControl {
public:
    bool AutoDisplay() const { return FAutoDisplay; }
    // Turning it on loads the content at once.
    void SetAutoDisplay(bool Value);

protected:
    // The link's data changes go to DataChange, its update requests to UpdateData.
    explicit TBlobFieldControl(TComponent* Control);

    virtual void DataChange() { ShowField(); }
    virtual void UpdateData() = 0;
    // Puts the blob field's content into the control.
    virtual void LoadContent() = 0;
    // Drops the content and shows Placeholder().
    virtual void ShowPlaceholder() = 0;

    // Loads the content unless it is shown already or the field is no blob.
    void Load();
    // What a data change shows: the content when it is displayed automatically, or when the user
    // loaded it and the record is being edited; the placeholder otherwise.
    void ShowField();
    bool ContentLoaded() const { return FLoaded; }
    // A value the user put into the control counts as loaded content.
    void SetContentLoaded() { FLoaded = true; }
    // True while the control itself puts the field's content or the placeholder in: a change
    // made meanwhile is not the user's.
    bool ShowingField() const { return FShowingField; }
    // The field's label in parentheses; without a field, the control's name while designing.
    String Placeholder() const;

private:
    TComponent* FControl;
    bool FAutoDisplay = true;
    bool FLoaded = false;
    bool FShowingField = false;
};

} // namespace fw
