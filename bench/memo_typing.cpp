// Typing into a memo of 10,000 wrapped lines, one key at a time through the headless back end: the
// key event, the edit, the incremental layout, the change event and the repaint of the window.
//   BM_MemoTypeInMiddle  characters typed in the middle of the text
//   BM_MemoEnterInMiddle line breaks typed there (each one moves every later line)
#include "framework/core/keys.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "framework/stdctrls/memo.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct TTypingFixture {
    fw::THeadlessDriver Driver;
    fw::TForm* Form;
    fw::TMemo* Memo;

    TTypingFixture() {
        Form = new fw::TForm(fw::Application());
        Form->SetBounds(0, 0, 640, 480);
        Memo = new fw::TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBounds(0, 0, 600, 440);
        Memo->SetScrollBars(fw::ssVertical);
        std::string text;
        for (int i = 0; i < 10'000; ++i)
            text += "Line " + std::to_string(i) + " of the memo, with some words to wrap and measure.\r\n";
        Memo->SetText(text);
        Memo->OnChange = [](fw::TObject*) {};
        Form->Show();
        Driver.ProcessMessages();
        Memo->SetFocus();
        Memo->SetSelStart(static_cast<int>(text.size() / 2));
        Driver.ProcessMessages();
    }
    ~TTypingFixture() {
        Form->Free();
        Driver.ProcessMessages();
    }
};

void BM_MemoTypeInMiddle(benchmark::State& State) {
    TTypingFixture f;
    for (auto _ : State) f.Driver.TypeText(f.Form, "x");
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_MemoTypeInMiddle)->Unit(benchmark::kMicrosecond);

void BM_MemoEnterInMiddle(benchmark::State& State) {
    TTypingFixture f;
    for (auto _ : State) f.Driver.PressKey(f.Form, fw::VK_RETURN);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_MemoEnterInMiddle)->Unit(benchmark::kMicrosecond);

} // namespace
