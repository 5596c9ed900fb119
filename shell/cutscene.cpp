/*
 * Plays a video in a blocking loop that shows each decoded frame at its own time and answers
 * window messages while it waits. play_cutscene opens the decoder and the screen, then runs until
 * cutscene_playing turns false: at the end of the stream, on a quit message or through
 * stop_cutscene. The screen, the flags and the clock are shared by all the functions here, so one
 * video can play at a time.
 */
#include "shell/cutscene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/sys/timer.h"
#include "platform/video/video_decoder.h"
#include "platform/video/video_screen.h"

namespace {

constexpr int cutscene_width = 640;
constexpr int cutscene_height = 480;
// Escape and window messages are looked at this often while a frame waits for its time.
constexpr uint32_t cutscene_poll_ms = 10;

platform::VideoScreen cutscene_screen;
bool cutscene_playing = false;
bool cutscene_user_aborted = false;
CutsceneClock cutscene_clock{platform::system_time_ms, platform::sleep_ms};

// Dispatches the waiting window messages (Escape reaches `stop_cutscene` through the keyboard
// hook). A quit request ends the video and is put back for the caller's own message loop.
void cutscene_pump_messages()
{
    platform::WindowMessage message;
    while (platform::peek_message(message)) {
        if (message.message == platform::Message::quit) {
            cutscene_playing = false;
            platform::post_quit_message(static_cast<int>(message.wparam));
            // Leaving at once matters, because the loop would otherwise fetch the quit message it
            // has just put back, again and again. The abort flag stays unset, so play_cutscene
            // returns 0.
            return;
        }
        platform::dispatch_message(message);
    }
}

// Waits, answering messages, until the clock reaches `due_ms` or the video is stopped.
void cutscene_wait_until(uint32_t due_ms)
{
    for (;;) {
        cutscene_pump_messages();
        if (!cutscene_playing)
            return;
        // The signed difference survives the wrap of the 32-bit clock: due 5 at time 4294967290
        // leaves 11 ms.
        const int32_t left = static_cast<int32_t>(due_ms - cutscene_clock.now_ms());
        if (left <= 0)
            return;
        cutscene_clock.sleep_ms(std::min(static_cast<uint32_t>(left), cutscene_poll_ms));
    }
}

// Shows every frame at its time until the stream ends or the player stops it.
void cutscene_run(platform::VideoDecoder& decoder)
{
    const uint32_t start_ms = cutscene_clock.now_ms();
    cutscene_playing = true;
    platform::VideoFrame frame{};
    while (cutscene_playing) {
        if (!decoder.next_frame(frame)) {
            cutscene_playing = false;
            break;
        }
        // Due times count from the start, not from the previous frame, so delays do not add up: a
        // frame at 0.5 s is due at start + 500. Negative times are raised to 0, since converting
        // them to unsigned is undefined.
        cutscene_wait_until(start_ms + static_cast<uint32_t>(std::max(0.0, frame.time_s) * 1000.0));
        // The wait may have ended because the video was stopped, and then its frame is not shown.
        if (cutscene_playing)
            cutscene_screen.show(frame.rgba);
    }
}

}  // namespace

void cutscene_error(const char* format, ...)
{
    char text[1024];
    va_list values;
    va_start(values, format);
    // Longer text is cut to 1023 characters and the terminating zero.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    platform::message_box(nullptr, text, "PlayCutscene Error");
}

int play_cutscene(const char* file_name, platform::WindowHandle window)
{
    if (file_name == nullptr)
        return cutscene_invalid_pointer;
    // The flag outlives a video, so an earlier Escape would otherwise mark this one as stopped.
    cutscene_user_aborted = false;
    // The file is opened before the screen, so an unplayable one reports its error without a
    // window being made.
    platform::VideoDecoder decoder;
    switch (decoder.open(file_name, cutscene_width, cutscene_height)) {
    case platform::VideoOpen::ok:
        break;
    case platform::VideoOpen::no_video:
        // The inner cast keeps the code at eight hex digits where long has 64 bits; a direct cast
        // would extend the sign.
        cutscene_error("Failed(0x%08lx) to set message drain for %s.\r\n\r\nThis sample is designed to play videos, "
                       "but the file selected has no video component.",
            static_cast<unsigned long>(static_cast<uint32_t>(cutscene_no_video)), file_name);
        return cutscene_no_video;
    case platform::VideoOpen::unreadable:
    case platform::VideoOpen::no_decoder:
        cutscene_error("Failed(0x%08lx) in RenderFile(%s)!\r\n",
            static_cast<unsigned long>(static_cast<uint32_t>(cutscene_failure)), file_name);
        return cutscene_failure;
    }
    char title[290];
    std::snprintf(title, sizeof title, "%s: %s", "Cutscene Player Window", file_name);
    if (!cutscene_screen.open(window, title, cutscene_width, cutscene_height))
        return cutscene_failure;
    cutscene_run(decoder);
    cutscene_screen.close();
    return cutscene_user_aborted ? 1 : 0;
}

void stop_cutscene()
{
    // Escape pressed while no video is shown must not touch the flags.
    if (!cutscene_screen.is_open())
        return;
    cutscene_playing = false;
    cutscene_user_aborted = true;
}

void fit_video_window(platform::WindowHandle window, uintptr_t size_code)
{
    (void)size_code;
    if (cutscene_screen.is_open() && cutscene_screen.window() == window)
        cutscene_screen.fit();
}

void set_cutscene_clock(const CutsceneClock& clock)
{
    cutscene_clock = clock;
}
