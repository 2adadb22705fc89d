// The demo: first a designed form through the streaming system, then a form showing what the
// framework draws and does so far, a page of panels, a page over the sample parts table, the
// typed grid's page, a navigation page and a records page over copies of the parts table and the
// page of data-aware controls, opened in real windows until the main one is closed; without a
// display each form is rendered headless to a PNG and the demo says where it wrote it.
#include "apps/demo/controls_page.h"
#include "apps/demo/data_page.h"
#include "apps/demo/grid_page.h"
#include "apps/demo/navigation_page.h"
#include "apps/demo/panels_page.h"
#include "apps/demo/records_page.h"
#include "apps/demo/sample_parts.h"
#include "apps/demo/streaming_tour.h"
#include "framework/controls/controls.h"
#include "framework/core/datetime.h"
#include "framework/core/sysutils.h"
#include "framework/core/writer.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/forms.h"
#include "framework/graphics/graphics.h"
#include "framework/stdctrls/button.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace fw;

// A strip of colour bands with a title: fills, 3-D frames and text.
class TBanner : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // Draws the background as vertical lines one pixel wide, fading from left to right. At a width
    // of 440, x = 0 gives shade 255, and x = 220 gives 255 - 80 = 175 and so the colour (0, 87,
    // 175).
    void Paint() override {
        TCanvas* c = Canvas();
        const TRect r = ClientRect();
        for (int x = 0; x < r.Width(); ++x) {
            const int shade = 255 - x * 160 / std::max(1, r.Width());
            c->Pen()->SetColor(RGB(0, static_cast<Byte>(shade / 2), static_cast<Byte>(shade)));
            c->MoveTo(x, 0);
            c->LineTo(x, r.Height());
        }
        // A copy, because Frame3D shrinks the rectangle it is given as it draws.
        TRect frame = r;
        Frame3D(c, frame, clBtnHighlight, clBtnShadow, 2);
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-22);
        c->Font()->SetStyle({fsBold});
        c->Font()->SetColor(clWhite);
        // With a solid brush the text would be drawn on a filled box over the bands.
        c->Brush()->SetStyle(bsClear);
        TRect text = Rect(16, 0, r.Width(), r.Height());
        // Vertical centring works only together with the single-line flag.
        c->DrawText(Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
};

// Shapes, pens and fonts on a white card.
class TSampler : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    // Sets pen, brush and font before each group of shapes, since the canvas keeps whatever was
    // set last.
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(clWhite);
        c->Pen()->SetColor(clGray);
        c->Rectangle(ClientRect());
        const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
        // Shapes are 32 pixels square and 36 apart, with ellipses at the odd places: i = 1 is a
        // lime ellipse from 48 to 80.
        for (int i = 0; i < 6; ++i) {
            c->Brush()->SetColor(colours[i]);
            c->Pen()->SetColor(clBlack);
            if (i % 2)
                c->Ellipse(12 + i * 36, 12, 44 + i * 36, 44);
            else
                c->Rectangle(12 + i * 36, 12, 44 + i * 36, 44);
        }
        const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot};
        for (int i = 0; i < 4; ++i) {
            c->Pen()->SetStyle(styles[i]);
            c->Pen()->SetColor(clNavy);
            c->MoveTo(12, 56 + i * 8);
            c->LineTo(Width() - 12, 56 + i * 8);
        }
        // Ends the dash-dot style left by the last line, so that nothing drawn later on this
        // canvas inherits it.
        c->Pen()->SetStyle(psSolid);
        c->Brush()->SetStyle(bsClear);
        const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"};
        for (int i = 0; i < 4; ++i) {
            c->Font()->SetName(faces[i]);
            c->Font()->SetHeight(-13);
            c->Font()->SetColor(clWindowText);
            c->TextOut(12, 94 + i * 18, std::string(faces[i]) + ": The quick brown fox");
        }
    }
};

// A line of text that follows its caption.
class TStatus : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        TRect r = ClientRect();
        // BF_ADJUST shrinks r to the inside of the border, so the fill below does not paint over
        // the edge.
        DrawEdge(c, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        c->Font()->Assign(Font());
        c->Brush()->SetStyle(bsClear);
        r.Left += 4;
        // DT_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next
        // letter.
        c->DrawText(Caption(), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
};

// Builds its controls in code. Each is created with the form as owner and is freed with it, so the
// handlers may capture the form's pointer and the class needs no cleanup of its own.
class TShowcaseForm : public TForm {
public:
    explicit TShowcaseForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("DemoForm");
        SetCaption("DB Vantic demo");
        SetPosition(poScreenCenter);
        SetClientSize(440, 300);
        Font()->SetName("MS Sans Serif");
        Font()->SetHeight(-11);

        auto* banner = new TBanner(this);
        banner->SetName("Banner");
        banner->SetParent(this);
        banner->SetHeight(44);
        banner->SetAlign(alTop);
        banner->SetCaption("DB Vantic");

        auto* status = new TStatus(this);
        status->SetName("Status");
        status->SetParent(this);
        status->SetHeight(20);
        status->SetAlign(alBottom);
        status->SetCaption("Press a button, or use Tab, Enter and Esc");
        FStatus = status;

        // Starts 8 pixels below the banner, which is 44 high, and ends at x = 328, clear of the
        // buttons at 340.
        auto* sampler = new TSampler(this);
        sampler->SetName("Sampler");
        sampler->SetParent(this);
        sampler->SetBounds(8, 52, 320, 170);

        FCount = AddButton("CountButton", "&Count", 340, 52);
        // Enter presses this button when no other button has the focus.
        FCount->SetDefault(true);
        // The count is raised before it is shown, so the first click reads "Clicked 1 time" and
        // the second "Clicked 2 times".
        FCount->OnClick = [this](TObject*) {
            ++FClicks;
            FStatus->SetCaption("Clicked " + IntToStr(FClicks) + (FClicks == 1 ? " time" : " times"));
        };
        TButton* ask = AddButton("AskButton", "&Ask...", 340, 84);
        ask->OnClick = [this](TObject*) {
            // The dialog is modal, so the handler waits here for the answer. Any result but mrYes,
            // closing the dialog included, leads to the second text.
            const int answer = MessageDlg("Do you like what you see?", mtConfirmation, {mbYes, mbNo}, 0);
            FStatus->SetCaption(answer == mrYes ? "Glad to hear it" : "It is early days");
        };
        TButton* close = AddButton("CloseButton", "Close", 340, 116);
        // Makes Esc press this button.
        close->SetCancel(true);
        close->OnClick = [this](TObject*) { Close(); };

        auto* timer = new TTimer(this);
        timer->SetName("Clock");
        timer->SetInterval(1000);
        // The first tick comes a second after the timer starts; until then the title stays as set
        // above.
        timer->OnTimer = [this](TObject*) { SetCaption("DB Vantic demo - " + TimeToStr(Now())); };
    }

private:
    // Owner and parent are both the form: the first frees the button, the second shows it. Buttons
    // are 25 high, so the callers' steps of 32 leave gaps of 7.
    TButton* AddButton(const char* Name, const char* Caption, int X, int Y) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetParent(this);
        b->SetCaption(Caption);
        b->SetBounds(X, Y, 90, 25);
        return b;
    }

    // Borrowed from the form's own controls. The constructor sets it before it attaches the
    // handlers that use it.
    TStatus* FStatus;
    TButton* FCount;
    int FClicks = 0;
};

// Shows Form headless, writes what it shows to FileName in the current folder and says where.
void RenderHeadless(TForm* Form, const char* FileName, const char* Saying) {
    Form->Show();
    // Showing a form only queues its painting; the messages have to be handled before the picture
    // is taken.
    Application()->ProcessMessages();
    const std::string file = (std::filesystem::current_path() / FileName).string();
    Form->SaveScreenshot(file);
    std::printf("%s %s\n", Saying, file.c_str());
}

} // namespace

// Returns 0 when the windows are closed or the pictures written, and 1 when the streaming tour
// fails or an exception reaches the handler below.
int main() {
    if (!demo::RunStreamingTour()) return 1;
    try {
        TShowcaseForm* form = nullptr;
        Application()->SetTitle("DB Vantic demo");
        // Fills in form. The first form created this way becomes the application's main form, the
        // one whose closing ends Run.
        Application()->CreateForm(form);
        std::printf("\nThe showcase form:\n%s\n", WriteComponentToText(form).c_str());
        // The pages get the application as owner and are not made with CreateForm, so none of them
        // takes the place of the main form.
        TForm* panels = demo::CreatePanelsPage(Application());
        const std::string dataDirectory = demo::DemoDataDirectory();
        TForm* data = demo::CreateDataPage(Application(), dataDirectory);
        TForm* grid = demo::CreateGridPage(Application(), dataDirectory);
        TForm* controls = demo::CreateControlsPage(Application(), dataDirectory);
        std::printf("The parts table is kept in %s; edits there stay for the next run.\n",
                    dataDirectory.c_str());
        // A folder of its own, as for the records page below, so what is changed on those pages
        // leaves the data page's table as it was.
        const std::string navigationDirectory = dataDirectory + "/navigation";
        TForm* navigation = demo::CreateNavigationPage(Application(), navigationDirectory);
        std::printf("The navigation page works on copies of it in %s.\n", navigationDirectory.c_str());
        const std::string recordsDirectory = dataDirectory + "/records";
        TForm* records = demo::CreateRecordsPage(Application(), recordsDirectory);
        std::printf("The records page works on a copy of it in %s.\n", recordsDirectory.c_str());
        if (!Backend().IsHeadless()) {
            std::printf("Showing the demo in windows (%s back end); close the main one to end.\n",
                        Backend().Name().c_str());
            // The showcase form is not shown here because Run shows the main form itself.
            panels->Show();
            data->Show();
            grid->Show();
            navigation->Show();
            controls->Show();
            records->Show();
            Application()->Run();
            // The application owns the pages, but freeing them here closes their tables before
            // main returns. The main form goes last.
            records->Free();
            controls->Free();
            navigation->Free();
            grid->Free();
            data->Free();
            panels->Free();
            form->Free();
            return 0;
        }
        // Each form is shown and saved in turn. No message loop runs on this path, so the program
        // ends by itself after the last picture.
        RenderHeadless(form, "vantic_demo.png", "No display: the demo form was rendered headless to");
        RenderHeadless(panels, "vantic_demo_panels.png", "The page of panels and 3-D text:");
        RenderHeadless(data, "vantic_demo_data.png", "The data page over the parts table:");
        RenderHeadless(grid, "vantic_demo_grid.png", "The typed grid over the gear table:");
        RenderHeadless(controls, "vantic_demo_controls.png", "The page of data-aware controls:");
        controls->Free();
        RenderHeadless(navigation, "vantic_demo_navigation.png", "The navigation page:");
        RenderHeadless(records, "vantic_demo_records.png", "The records page:");
        records->Free();
        navigation->Free();
        grid->Free();
        data->Free();
        panels->Free();
        form->Free();
        return 0;
    } catch (const std::exception& e) {
        // Failures while creating, filling or opening the tables end up here; the message goes to
        // the error stream, apart from the normal output.
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
}
