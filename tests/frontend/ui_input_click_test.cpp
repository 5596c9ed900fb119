// A click read as a key when the window's messages that press and release the button are taken in
// by two different readings within one call.
#include "frontend/ui_input.h"

#include "render/host_services.h"
#include "ui_fixture.h"

namespace frontend_test {
namespace {

using InputClickTest = UiTest;

// Reading the keys takes in the window's messages, as the game's window does.
int keys_after_intake()
{
    host_services.pump_messages();
    return 0;
}

TEST_F(InputClickTest, APressTakenInWithTheKeysIsAClickThoughTheNextIntakeReleasesIt)
{
    window.hold(10, 10, 0);
    read_key_with_modifiers();
    ui_host.next_key = keys_after_intake;
    struct Case {
        const char* what;
        int button;
        int key;
    };
    const Case cases[] = {{"left", 1, 13}, {"right", 2, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Up until the keys are read, down until the position is read, up again after.
        window.script({{1, 10, 10, 0}, {1, 10, 10, c.button}, {1, 10, 10, 0}});
        EXPECT_EQ(read_key_with_modifiers(), c.key);
        EXPECT_EQ(read_key_with_modifiers(), 0) << "the release is no second click";
    }
}

}  // namespace
}  // namespace frontend_test
