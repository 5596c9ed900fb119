// The pictures of the on-foot weapon panel and the equipment line, with the panel's layout for
// each weapon kind.
#pragma once

struct fp_picture {
    const char* file;
    int width;
    int height;
    bool grenade_layout;
    bool round_digits;
    bool mode_digit;
};

// By weapon kind, 0 to 28; later kinds have no picture. The demo data draws each file.
inline constexpr fp_picture fp_pictures[] = {
    {"wristlaserico.tga", 128, 64, false, false, false},
    {"scat1ico.tga", 128, 64, false, true, false},
    {"scat2ico.tga", 128, 64, false, true, false},
    {"m310ico.tga", 128, 64, false, true, false},
    {"sp911ico.tga", 128, 64, false, true, false},
    {"zs10ico.tga", 128, 64, false, true, true},
    {"zs12ico.tga", 128, 64, false, true, true},
    {"fg45ico.tga", 128, 64, false, true, false},
    {"tl22ico.tga", 128, 64, false, true, true},
    {"xn32ico.tga", 128, 64, false, true, true},
    {"gpmgico.tga", 128, 64, false, true, false},
    {"px42ico.tga", 128, 64, false, true, false},
    {"bmp9ico.tga", 128, 64, false, true, false},
    {"dtr4aico.tga", 128, 64, false, true, false},
    {"pl12ico.tga", 128, 64, false, true, false},
    {"hd4sgico.tga", 128, 64, false, true, false},
    {"rt41ico.tga", 128, 64, false, true, false},
    {"hk900ico.tga", 128, 64, false, true, false},
    {"lr12ico.tga", 128, 64, false, true, false},
    {"hornetico.tga", 128, 64, false, true, false},
    {"klmpico.tga", 128, 64, false, true, false},
    {"gle22ico.tga", 128, 64, false, true, true},
    {"a9magico.tga", 128, 64, false, true, false},
    {"sabreico.tga", 128, 64, false, true, true},
    {"grenadeico.tga", 48, 48, true, false, false},
    {"grenadeico.tga", 48, 48, true, false, false},
    {"grenadeico.tga", 48, 48, true, false, false},
    {"grenadeico.tga", 48, 48, true, false, false},
    {"apmico.tga", 48, 48, true, false, false},
};

// The equipment line's pictures, 48 x 48 texels.
inline constexpr const char* fp_equipment_pictures[] = {"jetpackico.tga", "backpackico.tga", "armorico.tga"};
