// TNotebook: a stack of pages (TPage), one shown at a time. Pages names the pages (adding a line
// adds a page, deleting one frees it); PageIndex and ActivePage choose the shown one, by number or
// by name, and OnPageChanged follows every change. The pages stream as the notebook's children,
// each with the controls placed on it.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/core/strings.h"

#include <vector>

namespace fw {

class TNotebook;

class TPage : public TCustomControl {
    FW_CLASS(TPage, TCustomControl)

public:
    explicit TPage(TComponent* AOwner);

    void SetParentComponent(TComponent* Value) override;
    static void Published(TPublisher<TPage>& P);

protected:
    void Paint() override;
};

class TNotebook : public TCustomControl {
    FW_CLASS(TNotebook, TCustomControl)

public:
    explicit TNotebook(TComponent* AOwner);

    TStrings* Pages() const { return FAccess; }
    void SetPages(TStrings* Value) { FAccess->Assign(Value); }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TPage* Page(int Index) const { return FPages.at(static_cast<std::size_t>(Index)); }
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int Value);
    std::string ActivePage() const;
    // Shows the page of that name (compared without case); an unknown name changes nothing.
    void SetActivePage(const std::string& Value);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    TComponent* GetChildOwner() override { return this; }
    void ReadState(TReader* Reader) override;

    static void Published(TPublisher<TNotebook>& P);

    TNotifyEvent OnPageChanged;

protected:
    ~TNotebook() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class TPageAccess;
    friend class TPageAccess;
    friend class TPage;

    void AdoptPage(TPage* Page);
    void ShowPage(int Index);

    std::vector<TPage*> FPages;
    TStrings* FAccess;
    int FPageIndex = -1;
};

} // namespace fw
