// Key names of binding texts, by system key code.
#include "core/config_mgr.h"

#include <array>
#include <strings.h>

namespace {

// One pairing of a code with its text. Codes must lie in 0-255, because they index the 256-entry
// table built below.
struct KeyNameEntry {
    int code;
    const char* name;
};

// Only codes with a name are listed, and their order here has no effect on the lookup. Several
// keys pair up by adding 0x80: 0x1C is RETURN and 0x9C is NUMENTER, 0x1D is LCONTROL and 0x9D is
// RCONTROL.
constexpr KeyNameEntry named_keys[] = {
    {0x01, "ESC"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"},
    {0x05, "4"}, {0x06, "5"}, {0x07, "6"}, {0x08, "7"},
    {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "MINUS"},
    {0x0D, "EQUAL"}, {0x0E, "BACK"}, {0x0F, "TAB"}, {0x10, "Q"},
    {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"},
    {0x15, "Y"}, {0x16, "U"}, {0x17, "I"}, {0x18, "O"},
    {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "RETURN"},
    {0x1D, "LCONTROL"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"},
    {0x21, "F"}, {0x22, "G"}, {0x23, "H"}, {0x24, "J"},
    {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"},
    {0x29, "`"}, {0x2A, "LSHIFT"}, {0x2B, "\\"}, {0x2C, "Z"},
    {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"},
    {0x31, "N"}, {0x32, "M"}, {0x33, ","}, {0x34, "."},
    {0x35, "/"}, {0x36, "RSHIFT"}, {0x37, "NUM*"}, {0x38, "LALT"},
    {0x39, "SPACE"}, {0x3A, "CAPS"}, {0x3B, "F1"}, {0x3C, "F2"},
    {0x3D, "F3"}, {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"},
    {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
    {0x45, "NUM"}, {0x46, "SCROLL"}, {0x47, "NUM7"}, {0x48, "NUM8"},
    {0x49, "NUM9"}, {0x4A, "NUM-"}, {0x4B, "NUM4"}, {0x4C, "NUM5"},
    {0x4D, "NUM6"}, {0x4E, "NUM+"}, {0x4F, "NUM1"}, {0x50, "NUM2"},
    {0x51, "NUM3"}, {0x52, "NUM0"}, {0x53, "NUM."}, {0x57, "F11"},
    {0x58, "F12"}, {0x64, "F13"}, {0x65, "F14"}, {0x66, "F15"},
    {0x9C, "NUMENTER"}, {0x9D, "RCONTROL"}, {0xB5, "NUM/"}, {0xB7, "SYSRQ"},
    {0xB8, "RALT"}, {0xC5, "PAUSE"}, {0xC7, "HOME"}, {0xC8, "UP"},
    {0xC9, "PGUP"}, {0xCB, "LEFT"}, {0xCD, "RIGHT"}, {0xCF, "END"},
    {0xD0, "DOWN"}, {0xD1, "PGDN"}, {0xD2, "INS"}, {0xD3, "DEL"},
    {0xDB, "LWIN"}, {0xDC, "RWIN"},
};

constexpr std::array<const char*, 256> make_key_names()
{
    std::array<const char*, 256> names{};
    // Codes without an entry get an empty text instead of a null pointer, which strcasecmp in
    // key_by_name could not take.
    names.fill("");
    // Evaluated at compile time for key_names, so a code outside the array stops the build.
    for (const KeyNameEntry& entry : named_keys)
        names[static_cast<size_t>(entry.code)] = entry.name;
    return names;
}

constexpr std::array<const char*, 256> key_names = make_key_names();

}  // namespace

const char* key_name(int scan_code)
{
    // Tested before the cast, which would turn a negative code into a huge index.
    if (scan_code < 0 || scan_code > 255)
        return "";
    return key_names[static_cast<size_t>(scan_code)];
}

int key_by_name(const char* name)
{
    // Linear search in code order that ignores letter case: "rshift" gives 0x36, that is 54. The
    // name must not be null.
    for (int code = 0; code < 255; ++code) {
        if (strcasecmp(key_names[static_cast<size_t>(code)], name) == 0)
            return code;
    }
    return -1;
}
