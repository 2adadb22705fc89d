// TCustomOutline and TOutline: a tree of text items drawn with tree lines and +/- boxes. Items are
// numbered from 1 in tree order (a parent before its children); each has Text, Level (1 for the
// top) and Data. A click or the keys select an item (Up, Down, Home, End, the page keys), and
// Right/+ expands, Left/- collapses, a double click or Enter toggles. Every change of the
// selected item raises Click.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/scroll_bar_part.h"

#include <memory>
#include <vector>

namespace fw {

class TCustomOutline;

class TOutlineNode : public TPersistent {
    FW_CLASS(TOutlineNode, TPersistent)

public:
    TOutlineNode(TCustomOutline* Outline, const std::string& Text, void* Data, int Level);

    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int Level() const { return FLevel; }
    // The item's number, from 1.
    int Index() const;
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    void FullExpand();
    bool HasItems() const;
    // Every parent expanded.
    bool IsVisible() const;
    TOutlineNode* Parent() const;
    // The first and last child, and the next sibling; nullptr when there is none.
    TOutlineNode* GetFirstChild() const;
    TOutlineNode* GetLastChild() const;
    TOutlineNode* GetNextChild(TOutlineNode* Child) const;
    TCustomOutline* Outline() const { return FOutline; }

private:
    friend class TCustomOutline;
    TCustomOutline* FOutline;
    std::string FText;
    void* FData;
    int FLevel;
    bool FExpanded = false;
};

class TCustomOutline : public TCustomControl {
    FW_CLASS(TCustomOutline, TCustomControl)

public:
    explicit TCustomOutline(TComponent* AOwner);

    int ItemCount() const { return static_cast<int>(FNodes.size()); }
    // Index from 1; raises for any other.
    TOutlineNode* Items(int Index) const;
    // A sibling after the last of Index's siblings (Index 0: a top-level item); answers its number.
    int Add(int Index, const std::string& Text) { return AddObject(Index, Text, nullptr); }
    int AddObject(int Index, const std::string& Text, void* Data);
    // The last child of Index (0: a top-level item).
    int AddChild(int Index, const std::string& Text) { return AddChildObject(Index, Text, nullptr); }
    int AddChildObject(int Index, const std::string& Text, void* Data);
    // Removes the item with its children.
    void Delete(int Index);
    void Clear();
    void FullExpand();
    void FullCollapse();
    // 0 when none is selected.
    int SelectedItem() const { return FSelected; }
    void SetSelectedItem(int Value);
    // The item at a client point; 0 when none.
    int GetItem(int X, int Y);
    int ItemHeight();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // The row of a shown item in client coordinates; empty when the item is not shown.
    TRect ItemRect(int Index);
    int TopItem() const { return FTop; }
    void SetTopItem(int Value);

protected:
    void Paint() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    // A notch of the wheel selects the next or the previous shown item.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void WMGetDlgCode(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

private:
    friend class TOutlineNode;

    int NodeIndex(const TOutlineNode* Node) const;
    // One past the last item of Index's subtree (positions from 0).
    int SubtreeEnd(int Position) const;
    int Insert(int Position, const std::string& Text, void* Data, int Level);
    // The numbers of the items shown now, in order.
    const std::vector<int>& Shown();
    void Changed();
    int Rows();
    // The selected item's place among the shown ones; -1 when none is selected.
    int SelectedRow();
    TRect ScrollBarRect();
    void SelectShown(int Row);
    void MakeVisible(int Index);

    std::vector<std::unique_ptr<TOutlineNode>> FNodes;
    std::vector<int> FShown;
    bool FShownValid = false;
    int FSelected = 0;
    int FTop = 0; // first shown row
    int FUpdateCount = 0;
    TScrollBarPart FScrollBar{SB_VERT};
};

class TOutline : public TCustomOutline {
    FW_CLASS(TOutline, TCustomOutline)

public:
    explicit TOutline(TComponent* AOwner) : TCustomOutline(AOwner) {}
    static void Published(TPublisher<TOutline>& P);
};

} // namespace fw
