/*
 * Moves finished record images between memory and a stream as raw bytes; the templates in the
 * header do the field encoding.
 */
#include "ship/person_codec.h"

#include <istream>
#include <ostream>

void person_write_image(std::ostream& out, const uint8_t* image, size_t size)
{
    out.write(reinterpret_cast<const char*>(image), static_cast<std::streamsize>(size));
}

bool person_read_image(std::istream& in, uint8_t* image, size_t size)
{
    in.read(reinterpret_cast<char*>(image), static_cast<std::streamsize>(size));
    // On a short count person_load_as() skips decoding, so no half-read record reaches a person.
    return static_cast<size_t>(in.gcount()) == size;
}
