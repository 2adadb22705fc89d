/*
 * Shows one of a set of pages at a time. FPages holds the pages in order and FPageIndex the shown
 * one, -1 for none. The Pages list is a TStrings face over them, where adding a line creates a
 * page and deleting one frees it. Pages enter through AdoptPage, from the list or from a stream,
 * and leave through Notification when they are freed; Insert, Move and Notification adjust the
 * index to match.
 */
#include "framework/stdctrls/notebook.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TPage)
FW_IMPLEMENT_CLASS(TNotebook)

namespace {
const bool Registered = (RegisterClasses({TNotebook::StaticClass(), TPage::StaticClass()}), true);
} // namespace

// The Pages list: each line is a page's caption; the lines are the pages themselves.
class TNotebook::TPageAccess : public TStrings {
public:
    explicit TPageAccess(TNotebook* Notebook) : FNotebook(Notebook) {}

    void Insert(int Index, const String& S) override {
        auto* page = new TPage(FNotebook);
        page->SetCaption(S);
        FNotebook->AdoptPage(page);
        auto& pages = FNotebook->FPages;
        // AdoptPage appended the page; the rotation brings it to Index and shifts the rest, so A B
        // C N with Index 1 becomes A N B C. Index must lie between 0 and the old count.
        std::rotate(pages.begin() + Index, pages.end() - 1, pages.end());
        page->SetZOrder(false);
        if (FNotebook->FPageIndex >= Index) ++FNotebook->FPageIndex;
        // A notebook without a shown page shows the first one it gets.
        if (FNotebook->FPageIndex < 0) FNotebook->SetPageIndex(Index);
    }
    // Freeing the page is enough, because the notebook's Notification takes it out of FPages.
    void Delete(int Index) override { FNotebook->Page(Index)->Free(); }
    // The loop ends only because each Free removes the page from FPages through Notification.
    void Clear() override {
        while (!FNotebook->FPages.empty()) FNotebook->FPages.back()->Free();
    }
    void Move(int CurIndex, int NewIndex) override {
        auto& pages = FNotebook->FPages;
        TPage* page = pages.at(static_cast<std::size_t>(CurIndex));
        // The shown page is remembered by pointer, as its index may change: moving A from 0 to 2
        // in A B C gives B C A, and a shown B goes from 1 to 0.
        TPage* active = FNotebook->FPageIndex >= 0 ? FNotebook->Page(FNotebook->FPageIndex) : nullptr;
        pages.erase(pages.begin() + CurIndex);
        pages.insert(pages.begin() + NewIndex, page);
        if (active)
            FNotebook->FPageIndex =
                static_cast<int>(std::find(pages.begin(), pages.end(), active) - pages.begin());
    }

protected:
    String Get(int Index) const override { return FNotebook->Page(Index)->Caption(); }
    int GetCount() const override { return FNotebook->PageCount(); }
    void Put(int Index, const String& S) override { FNotebook->Page(Index)->SetCaption(S); }

private:
    TNotebook* FNotebook;
};

// ---- TPage --------------------------------------------------------------------------------------

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetAlign(alClient);
    SetVisible(false);
    SetParentColor(true);
}

void TPage::SetParentComponent(TComponent* Value) {
    // A page given a notebook as parent must join FPages too; setting the parent alone would leave
    // it out.
    if (auto* notebook = dynamic_cast<TNotebook*>(Value))
        notebook->AdoptPage(this);
    else
        inherited::SetParentComponent(Value);
}

void TPage::Paint() {
    // Pages are drawn as a frame only while designing, to be told apart from the notebook.
    if (!ComponentState().Contains(csDesigning)) return;
    TCanvas* c = Canvas();
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(ClientRect());
}

void TPage::Published(TPublisher<TPage>& P) {
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
}

// ---- TNotebook ----------------------------------------------------------------------------------

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner), FAccess(new TPageAccess(this)) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 150, 150);
    SetColor(clBtnFace);
    SetParentColor(true);
    FAccess->Add("Default");
}

TNotebook::~TNotebook() {
    delete FAccess;
}

void TNotebook::AdoptPage(TPage* Page) {
    if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end()) return;
    FPages.push_back(Page);
    // Asks for the opRemove notice that Notification relies on, whoever owns the page.
    Page->FreeNotification(this);
    Page->TControl::SetParent(this);
    Page->SetVisible(static_cast<int>(FPages.size()) - 1 == FPageIndex);
}

void TNotebook::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto it = std::find(FPages.begin(), FPages.end(), AComponent);
    if (it == FPages.end()) return;
    const int index = static_cast<int>(it - FPages.begin());
    FPages.erase(it);
    if (ComponentState().Contains(csDestroying)) return;
    if (index < FPageIndex) {
        --FPageIndex;
    } else if (index == FPageIndex) {
        // Cleared first, because SetPageIndex ignores an unchanged value: when a shown B is freed
        // from A B C, index 1 now means C, which must still be made visible.
        FPageIndex = -1;
        if (!FPages.empty()) SetPageIndex(std::min(index, PageCount() - 1));
    }
}

void TNotebook::ShowPage(int Index) {
    for (int i = 0; i < PageCount(); ++i)
        if (i != Index) Page(i)->SetVisible(false);
    if (Index >= 0) {
        Page(Index)->SetVisible(true);
        Page(Index)->BringToFront();
    }
}

void TNotebook::SetPageIndex(int Value) {
    // PageIndex can arrive before the pages do, so it is stored unchecked; ReadState brings it
    // into range.
    if (ComponentState().Contains(csLoading)) {
        FPageIndex = Value;
        return;
    }
    if (Value < 0 || Value >= PageCount() || Value == FPageIndex) return;
    FPageIndex = Value;
    ShowPage(Value);
    if (OnPageChanged) OnPageChanged(this);
}

std::string TNotebook::ActivePage() const {
    return FPageIndex >= 0 ? Page(FPageIndex)->Caption() : std::string();
}

void TNotebook::SetActivePage(const std::string& Value) {
    // The first matching caption wins, and a name that no page has changes nothing.
    for (int i = 0; i < PageCount(); ++i)
        if (SameText(Page(i)->Caption(), Value)) {
            SetPageIndex(i);
            return;
        }
}

void TNotebook::GetChildren(TGetChildProc Proc, TComponent*) {
    // Goes by FPages, since BringToFront changes the stacking order of the child controls.
    for (TPage* page : FPages) Proc(page);
}

void TNotebook::ReadState(TReader* Reader) {
    // The stream brings its own pages.
    FAccess->Clear();
    FPageIndex = -1;
    inherited::ReadState(Reader);
    // The index from the stream, or -1 if it had none, is clamped to the pages that came: -1 gives
    // 0, and 5 with three pages gives 2. Visibility is set directly here, so this step does not
    // fire OnPageChanged.
    const int index = FPageIndex;
    FPageIndex = -1;
    if (!FPages.empty()) {
        FPageIndex = std::clamp(index, 0, PageCount() - 1);
        for (int i = 0; i < PageCount(); ++i) Page(i)->SetVisible(i == FPageIndex);
    }
}

void TNotebook::Paint() {
    if (!ComponentState().Contains(csDesigning)) return;
    TCanvas* c = Canvas();
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(ClientRect());
}

void TNotebook::Published(TPublisher<TNotebook>& P) {
    PublishWinControl(P, clBtnFace, false, true);
    // ActivePage and Pages are not stored, because GetChildren hands over the pages themselves and
    // PageIndex tells which one is shown.
    P.String("ActivePage", &TNotebook::ActivePage, &TNotebook::SetActivePage, "").NeverStored();
    P.Int("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex, 0);
    P.Object("Pages", &TNotebook::Pages, &TNotebook::SetPages).NeverStored();
    P.Event("OnPageChanged", &TNotebook::OnPageChanged);
}

} // namespace fw
