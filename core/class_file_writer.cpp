/*
 * Appends class registry data to one byte buffer, so the order of the calls is the layout of the
 * file. The constructor puts the class count; each class is then a header, its tagged variables
 * and a negative end tag. Every typed value call puts the value's type number before its payload.
 * The caller has to keep the announced counts equal to the classes and elements that follow.
 */
#include "core/class_file_writer.h"

#include <algorithm>

#include "core/class_registry.h"
#include "core/table_codec.h"

namespace {

// The tag that ends a variable list; any negative number does.
constexpr int16_t end_of_variables = -1;

}  // namespace

ClassFileWriter::ClassFileWriter(int16_t class_count)
{
    put_int16(class_count);
}

void ClassFileWriter::begin_class(std::string_view name, int16_t id, int16_t concrete_index,
                                  std::span<const int16_t> parents)
{
    // The reader takes these fields in this same order, with the parent count ahead of the
    // concrete index and the parents last.
    put_text(name);
    put_int16(id);
    put_int16(static_cast<int16_t>(parents.size()));
    put_int16(concrete_index);
    for (const int16_t parent : parents)
        put_int16(parent);
}

void ClassFileWriter::end_class()
{
    put_int16(end_of_variables);
}

void ClassFileWriter::variable(int16_t tag)
{
    put_int16(tag);
}

void ClassFileWriter::int16_value(int16_t value)
{
    put_int16(CLASS_VALUE_INT16);
    put_int16(value);
}

void ClassFileWriter::int32_value(int32_t value)
{
    put_int16(CLASS_VALUE_INT32);
    write_i32(bytes_, value);
}

void ClassFileWriter::text_value(std::string_view text)
{
    put_int16(CLASS_VALUE_TEXT);
    put_text(text);
}

void ClassFileWriter::class_ref_value(int16_t position)
{
    put_int16(CLASS_VALUE_CLASS);
    put_int16(position);
}

void ClassFileWriter::enum_value(std::span<const int16_t> values)
{
    put_int16(CLASS_VALUE_ENUM);
    put_int16(static_cast<int16_t>(values.size()));
    for (const int16_t value : values)
        put_int16(value);
}

// A list of the numbers 8 and 9 is list_value(2) and two int16_value calls, stored as 2, 2, 1, 8,
// 1, 9.
void ClassFileWriter::list_value(int16_t count)
{
    put_int16(CLASS_VALUE_LIST);
    put_int16(count);
}

void ClassFileWriter::struct_value(int16_t count)
{
    put_int16(CLASS_VALUE_STRUCT);
    put_int16(count);
}

void ClassFileWriter::put_int16(int16_t value)
{
    write_i16(bytes_, value);
}

// A length, then the characters and a zero byte; an empty text is the length 0 alone.
void ClassFileWriter::put_text(std::string_view text)
{
    // The cut comes before the cast: a length of 40000 would otherwise be stored as -25536, which
    // the reader refuses as a negative count.
    const size_t length = std::min<size_t>(text.size(), INT16_MAX);
    put_int16(static_cast<int16_t>(length));
    if (length == 0)
        return;
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    bytes_.push_back(0);
}
