// The SDL2 back end in a real X server: Xvfb is started for the test, xdotool clicks a button of a
// shown form, the button's OnClick runs, and the window's pixels (read back from the window
// system) show the button. Skipped with a message when Xvfb or xdotool is missing.
#include "framework/backends/backend.h"
#include "framework/backends/sound_device.h"
#include "framework/core/clock.h"
#include "framework/forms/forms.h"
#include "framework/stdctrls/button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// SDL's video, X11 and D-Bus drivers keep allocations past exit and some unload with them, so the
// leak checker cannot tell theirs from ours in this process; the other test programs check ours.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace fw {
namespace {

bool OnPath(const std::string& Program) {
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server on a free display number, for the life of the test.
class TXvfb {
public:
    TXvfb() {
        for (int n = 90 + getpid() % 50; n < 200 && !FPid; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            FDisplay = ":" + std::to_string(n);
            FPid = fork();
            if (FPid == 0) {
                execlp("Xvfb", "Xvfb", FDisplay.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) Stop();
        }
    }
    ~TXvfb() { Stop(); }
    bool Running() const { return FPid > 0; }
    const std::string& Display() const { return FDisplay; }

private:
    void Stop() {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
        FPid = 0;
    }
    pid_t FPid = 0;
    std::string FDisplay;
};

// Handles the loop on the real clock until Done says so or the time is up.
template <class F> bool RunUntil(F Done, int Milliseconds) {
    const Int64 end = Clock().Ticks() + Milliseconds;
    while (!Done() && Clock().Ticks() < end) {
        Application()->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Done();
}

TEST(RealWindow, XdotoolClicksAButtonAndTheWindowShowsIt) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    TXvfb server;
    if (!server.Running()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    std::unique_ptr<TBackend> sdl = CreateBackend("sdl");
    ASSERT_TRUE(sdl) << "the SDL back end did not start on " << server.Display();
    SetBackend(std::move(sdl));

    auto* form = new TForm(nullptr);
    form->SetName("RealForm");
    form->SetCaption("Vantic real window");
    form->SetBounds(100, 100, 240, 120);
    auto* button = new TButton(form);
    button->SetName("Press");
    button->SetParent(form);
    button->SetCaption("Press me");
    button->SetBounds(60, 40, 120, 30);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    RunUntil([] { return false; }, 300); // mapped and painted

    const TPoint centre = button->ClientToTopLevel({60, 15});
    const std::string command = "DISPLAY=" + server.Display() +
                                " xdotool search --sync --name 'Vantic real window' mousemove --window %1 " +
                                std::to_string(centre.X) + " " + std::to_string(centre.Y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(RunUntil([&] { return clicks > 0; }, 5000));
    EXPECT_EQ(clicks, 1);

    RunUntil([] { return false; }, 200);
    TSurface shown;
    ASSERT_TRUE(Backend().CaptureWindow(form->WindowId(), shown));
    const std::string png = (std::filesystem::temp_directory_path() / "vantic_real_window.png").string();
    shown.SaveToPNG(png);
    std::printf("screenshot: %s\n", png.c_str());
    ASSERT_EQ(shown.Width(), 240);
    // The button's face inside, its dark frame at its edge, the form's face outside.
    EXPECT_EQ(shown.Pixel(65, 45), ColorToARGB(clBtnFace));
    EXPECT_EQ(shown.Pixel(60 + 119 - 1, 40 + 29 - 1), ColorToARGB(cl3DDkShadow));
    bool textDrawn = false;
    for (int x = 70; x < 170; ++x) textDrawn |= shown.Pixel(x, 55) != ColorToARGB(clBtnFace);
    EXPECT_TRUE(textDrawn);

    form->Free();
    SetBackend(CreateBackend("headless"));
}

TEST(RealWindow, ABeepWithoutASoundDevicePrintsNothing) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (SoundDevicePresent()) GTEST_SKIP() << "this machine has a sound device";
    TXvfb server;
    if (!server.Running()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    std::unique_ptr<TBackend> sdl = CreateBackend("sdl");
    ASSERT_TRUE(sdl) << "the SDL back end did not start on " << server.Display();
    SetBackend(std::move(sdl));

    testing::internal::CaptureStderr();
    MessageBeep(0);
    MessageBeep(MB_ICONHAND_BEEP);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    SetBackend(CreateBackend("headless"));
}

} // namespace
} // namespace fw
