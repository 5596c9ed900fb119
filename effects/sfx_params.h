// The effect parameter tree: named text settings of the particle systems, kept in memory in
// sections model / effect / mod and readable and writable as INI-like text.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class dvVector;

// Longest name, key or value a record holds; longer texts are cut to fit.
inline constexpr std::size_t sfx_name_limit = 63;
inline constexpr std::size_t sfx_value_limit = 255;

struct sfxNameData {
    // The name equals the text ignoring letter case, the text cut to the name's limit.
    bool matches(const char* text) const;

    std::string name;
};

struct sfxParamData : sfxNameData {
    std::string value;
};

struct sfxMod : sfxNameData {
    std::vector<sfxParamData> params;
};

struct sfxEffect : sfxNameData {
    std::vector<sfxMod> mods;
};

struct sfxModel : sfxNameData {
    std::vector<sfxEffect> effects;
};

// The one tree of the program, empty at start. Pointers into it last only until the next
// record is added to the same list.
extern std::vector<sfxModel> sfx_param_tree;

// Access to the tree for the particle systems, which inherit it; no operation uses the object.
// A null name, section or key finds nothing and stores nothing.
class dvSFXBase {
public:
    static sfxMod* findMod(const char* model, const char* effect, const char* mod);
    static bool hasMod(const char* model, const char* effect, const char* mod);
    // Finds the section, adding what is missing at each level.
    static sfxMod* createMod(const char* model, const char* effect, const char* mod);
    static const char* findParam(const sfxMod* mod, const char* key);

    // The readers return 0 and write out only when the key is there.
    static int getFloat(const sfxMod* mod, const char* key, float& out);
    static int getInt(const sfxMod* mod, const char* key, int& out);
    static int getInt(const sfxMod* mod, const char* key, uint32_t& out);
    // True for "yes", "on" and "true" in any letter case, false for anything else.
    static int getBool(const sfxMod* mod, const char* key, bool& out);
    // Up to three numbers "(x, y, z"; the components not read and w keep their values.
    static int getVector(const sfxMod* mod, const char* key, dvVector& out);

    // The writers return 0 when stored, -1 when the section or key is null or the trimmed key
    // or value is empty. The key keeps its letters and digits with whatever lies between them,
    // the value loses blanks and control characters at both ends; an existing key (any letter
    // case) keeps its place and spelling and takes the new value.
    static int setParam(sfxMod* mod, const char* key, const char* value);
    static int setFloat(sfxMod* mod, const char* key, float value);
    static int setInt(sfxMod* mod, const char* key, int value);
    static int setBool(sfxMod* mod, const char* key, bool value);
    static int setVector(sfxMod* mod, const char* key, const dvVector& value);

    // Replaces the whole tree by the text's sections "[model.effect.mod]" and their "key=value"
    // lines; malformed lines and the entries under a malformed section line are skipped.
    static int loadTree(std::istream& in);
    // Writes every section that has a mod; -1 and nothing written when the stream has failed.
    static int saveTree(std::ostream& out);
};

sfxMod* sfx_find_mod(const char* model, const char* effect, const char* mod);
const char* sfx_find_param(const sfxMod* mod, const char* key);
