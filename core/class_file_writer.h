// Writes the class registry file in the layout class_load reads. The demo-data tool builds
// objclass.dat with it; tests build their fixtures with it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Values are written in the order they are given; a list or structure is announced with its
// element count and its elements follow as further values. Counts and lengths must fit an int16:
// texts longer than 32767 characters are cut to that length.
class ClassFileWriter {
public:
    explicit ClassFileWriter(int16_t class_count);

    // Starts the next class. Parents are file positions counted from 1; variables follow.
    void begin_class(std::string_view name, int16_t id, int16_t concrete_index, std::span<const int16_t> parents);
    // The negative tag that ends the current class's variables.
    void end_class();

    // Starts a variable; exactly one value follows.
    void variable(int16_t tag);

    void int16_value(int16_t value);
    void int32_value(int32_t value);
    void text_value(std::string_view text);
    void class_ref_value(int16_t position);
    void enum_value(std::span<const int16_t> values);
    void list_value(int16_t count);
    void struct_value(int16_t count);

    // Raw pieces, for images that the typed calls cannot express.
    void put_int16(int16_t value);
    void put_text(std::string_view text);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
