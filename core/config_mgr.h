// The configuration store: typed settings and input bindings kept in "trconfig.ini" in the
// working directory, and the input devices that turn newly pressed inputs into command ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/input_devices.h"

enum ConfigType : int {
    config_type_none = 0,
    config_type_bool = 1,
    config_type_int = 2,
    config_type_float = 3,
    config_type_level = 4,
    config_type_string = 5,
};

// Values of a level setting.
enum ConfigLevel : int { level_none = 0, level_low = 1, level_medium = 2, level_high = 3 };

inline constexpr size_t config_text_size = 256;  // buffer of a value or binding text
inline constexpr size_t config_name_limit = 255;  // longest setting or section name

struct ConfigSetting {
    int type = config_type_none;
    bool has_value = false;
    int32_t int_value = 0;  // bool (0 or 1), int and level
    double float_value = 0.0;
    std::string text_value;
    std::string default_text;
    std::string name = "UNNAMED";
    std::string section;
};

// One row of the default settings table.
struct SettingDefault {
    const char* section;
    int type;
    const char* name;
    const char* default_text;
};

struct ConfigBinding {
    const char* section;
    const char* key;
    char text[config_text_size];
    int command;
};

// Modifier flags and key name of a binding text.
struct BindingKey {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    char name[config_text_size] = {};
};

inline constexpr int key_modifier_combinations = 8;
inline constexpr int button_table_size = 128;
inline constexpr int mouse_table_size = 8;
inline constexpr int pad_table_size = 16;

class ConfigMgr {
public:
    ConfigMgr();
    ConfigMgr(const ConfigMgr&) = delete;
    ConfigMgr& operator=(const ConfigMgr&) = delete;

    // Writes a comment header listing the key names a binding may use; false without a file.
    virtual bool writeHeader(FILE* file) const;
    virtual ~ConfigMgr();
    virtual bool init(const char* file_name, const ConfigBinding* bindings, int binding_count,
        const SettingDefault* defaults, int default_count, bool parse_modifiers);
    virtual bool save();
    virtual bool load();

    // Builds the default tables and loads (or first writes) "trconfig.ini".
    bool setupDefaults();

    const std::string& path() const { return path_; }
    bool dirty() const { return dirty_; }

    // Settings; look-ups ignore case, and a missing name reads as false, 0, 0.0 or none.
    const ConfigSetting* findSetting(const char* name) const;
    int getType(const char* name) const;
    bool getBool(const char* name) const;
    int getInt(const char* name) const;
    double getFloat(const char* name) const;
    int getLevel(const char* name) const;
    const char* getString(const char* name) const;
    void setBool(const char* name, bool value);
    void setInt(const char* name, int value);
    void setFloat(const char* name, double value);
    void setLevel(const char* name, int value);
    void setString(const char* name, const char* value);

    void setSettingTable(const SettingDefault* defaults, int count);
    void setBindingTable(const ConfigBinding* bindings, int count);
    int bindingCount() const { return static_cast<int>(bindings_.size()); }
    const ConfigBinding& binding(int index) const { return bindings_[static_cast<size_t>(index)]; }

    // Bindings.
    void parseBinding(int command, const char* text);
    static BindingKey splitBindingText(const char* text);
    // The binding text that produces the command (at most size - 1 characters), or null.
    const char* bindingText(int command, char* out, size_t size) const;

    // Named settings.
    int getController() const { return getInt("Controller"); }
    void setController(int value) { setInt("Controller", value); }
    bool getSoundFX() const { return getBool("SoundFX"); }
    const char* getNpcCraftGunSounds() const { return getString("NpcCraftGunSounds"); }
    bool getMusic() const { return getBool("Music"); }
    int getMusicVolume() const { return getInt("MusicVolume"); }
    bool getCommsChatter() const { return getBool("CommsChatter"); }
    int getSoundFXVolume() const { return getInt("SoundFXVolume"); }
    const char* getLightingQuality() const { return getString("LightingQuality"); }
    const char* getWeatherQuality() const { return getString("WeatherQuality"); }
    const char* getResolution() const { return getString("Resolution"); }
    void setResolution(const char* value) { setString("Resolution", value); }
    const char* getTextureFiltering() const { return getString("TextureFiltering"); }
    const char* getFullScreenAA() const { return getString("FullScreenAA"); }
    bool getHyperspaceFX() const { return getBool("HyperspaceFX"); }
    bool getHDRLighting() const { return getBool("HDRLighting"); }
    const char* getTerrainVisibility() const { return getString("TerrainVisibility"); }
    const char* getPteCloudQuality() const { return getString("PteCloudQuality"); }
    const char* getWaterReflection() const { return getString("WaterReflection"); }
    const char* getGamma() const { return getString("Gamma"); }
    int getThrottle() const { return getInt("Throttle"); }
    int getPrimaryHatMode() const { return getInt("PrimaryHatMode"); }
    int getMouseInvertY() const { return getInt("MouseInvertY"); }
    bool getPteGrass() const { return getBool("PteGrass"); }
    bool getPteTrees() const { return getBool("PteTrees"); }
    bool getPteFlocks() const { return getBool("PteFlocks"); }
    bool getPteCloudPlane() const { return getBool("PteCloudPlane"); }
    bool getExtPlanetCloudMap() const { return getBool("ExtPlanetCloudMap"); }
    bool getDefaultRollYaw() const { return getBool("DefaultRollYaw"); }
    bool getJoystickSwapRollYaw() const { return getBool("JoystickSwapRollYaw"); }
    int getPlayerProfile() const { return getInt("PlayerProfile"); }
    void setPlayerProfile(int value) { setInt("PlayerProfile", value); }
    int getExitOption() const { return getInt("ExitOption"); }
    void setExitOption(int value) { setInt("ExitOption", value); }
    void setName(const char* value) { setString("Name", value); }
    void setSex(const char* value) { setString("Sex", value); }
    void setAge(int value) { setInt("Age", value); }
    void setRace(const char* value) { setString("Race", value); }
    void setRank(const char* value) { setString("Rank", value); }
    void setStatus(const char* value) { setString("Status", value); }
    void setCaste(const char* value) { setString("Caste", value); }
    void setCareer(const char* value) { setString("Career", value); }
    void setSelfModel(const char* value) { setString("SelfModel", value); }
    void setAssetClass(const char* value) { setString("AssetClass", value); }
    void setAssetModel(const char* value) { setString("AssetModel", value); }
    void setAssetName(const char* value) { setString("AssetName", value); }
    void setPrimaryLaunchBase(const char* value) { setString("PrimaryLaunchBase", value); }
    void setPrimaryLaunchZone(const char* value) { setString("PrimaryLaunchZone", value); }
    void setPrimaryLaunchScene(const char* value) { setString("PrimaryLaunchScene", value); }
    void setAssignment(const char* value) { setString("Assignment", value); }
    void setScenarioFile(const char* value) { setString("ScenarioFile", value); }
    void setDockLocation(const char* value) { setString("DockLocation", value); }
    void setStartRegion(const char* value) { setString("StartRegion", value); }
    void setCurrentloc(const char* value) { setString("Currentloc", value); }
    void setSetnavpoint(const char* value) { setString("Setnavpoint", value); }
    void setSethsdnavpoint(const char* value) { setString("Sethsdnavpoint", value); }

    // Input devices (input_devices.cpp).
    bool initInput(platform::WindowHandle window, std::unique_ptr<platform::InputSystem> input);
    void openJoystick();
    bool pollDevices();
    bool refreshDevices();
    int pollCommand();
    int nextCommand();
    // Names the input held now in binding-text form (at most size - 1 characters), or null.
    const char* pressedInputText(char* out, size_t size);
    bool isButtonDown(int i) const;
    bool isCommandButtonDown(int command) const;
    int getAxis(int i) const;
    int povAngle(int i) const;
    float hatTurn();
    int mouseWheel() const;
    int joystickAxisCount() const;
    int joystickPovCount() const;
    // Vibration of the pad (XInput controller 0) on both motors, 0..65535 each; kept until changed.
    void setPadRumble(uint16_t low, uint16_t high);

private:
    ConfigSetting* findSetting(const char* name);
    ConfigSetting* typedEntry(const char* name, int type);
    void storeFromText(ConfigSetting& setting, const char* text);
    std::string valueText(const ConfigSetting& setting) const;
    bool fileExists() const;
    void readJoystick();
    int nextMouseCommand(int n);
    int nextButtonCommand(int k, int controller);
    int nextKeyCommand(int scan);
    void releaseInput();

    int key_commands_[256 * key_modifier_combinations];
    int joystick_buttons_[button_table_size];
    int gamepad_buttons_[button_table_size];
    int mouse_buttons_[mouse_table_size];
    int pad_buttons_[pad_table_size];
    bool initialised_ = false;
    bool parse_modifiers_ = true;
    std::vector<ConfigBinding> bindings_;
    std::string path_;
    std::vector<ConfigSetting> settings_;
    bool dirty_ = false;
    ConfigInput input_;
};

// The store the game uses; it differs from ConfigMgr only in its destructor.
class CustomizedConfig : public ConfigMgr {
public:
    ~CustomizedConfig() override;
};

extern CustomizedConfig config_mgr;

// Key names by system key code ("" for a key without a name).
const char* key_name(int scan_code);
// The key code of a name (ignoring case), searching codes 0 to 254; -1 when not found.
int key_by_name(const char* name);

// Index of a key's entry in the key command table.
inline constexpr int key_command_index(int scan, bool shift, bool ctrl, bool alt)
{
    return scan * key_modifier_combinations + (shift ? 4 : 0) + (ctrl ? 2 : 0) + (alt ? 1 : 0);
}
